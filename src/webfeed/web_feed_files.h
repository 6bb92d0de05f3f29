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

// A length or number as Page.ini and settings_page.ini keep it: the decimal text of a single-precision value.
QString pageNumberText(double v);

} // namespace station
