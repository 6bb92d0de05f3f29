#pragma once
// The web feed's two files beside the program and the name of the page in the web-feed window.
//   Page.ini           one section per page: URL, PageTop, PageLeft (the page's offset under the window) and
//                      FrmHeight, FrmWidth, FrmTop, FrmLeft (the window's geometry), all lengths in twips
//   settings_page.ini  [StartUpPage] PageName, [Display] OnTop and Trans, [Settings] Refresh and Min
// Both go through the application-file store IniApp, bound with OpenAppFile immediately before each use.
#include <QString>

namespace station {

inline const QString kPageIni = QStringLiteral("Page.ini");
inline const QString kPageSettingsIni = QStringLiteral("settings_page.ini");

// The name of the page last given to FrmWeb::LoadPage; outlives the window.
QString& CurrentPageName();

// The address to open for a page's stored URL. A local page (a path, or a file: address) whose file is missing is
// looked for in this station after its folder was moved or copied: by the end of the stored path that starts at one
// of the station's own folders (movedStationPath), or, for a page that stood beside the program, by its file name
// beside the program when the folder the stored path names is not there any more. Its query and fragment are kept.
// Any other address (http, https, a file that is there, a file found nowhere) is given back as stored. Page.ini
// keeps the stored address: nothing is written.
QString pageAddress(const QString& stored);

// A length or number as Page.ini and settings_page.ini keep it: the decimal text of a single-precision value.
QString pageNumberText(double v);

} // namespace station
