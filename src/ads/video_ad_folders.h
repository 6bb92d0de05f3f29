#pragma once
// The video ads on disk: one folder per ad under "VideoAd" beside the program, holding the ad's video file and its
// adinfo.ini ([AdInfo] FileName, Company, Address). The ad's name is its folder's name.
#include <QList>
#include <QString>

namespace station {

class ListView;

namespace videoad {

struct AdRow {
    QString name;       // the folder's name
    QString company;    // [AdInfo] Company
    QString address;    // [AdInfo] Address
};

// The program's "VideoAd" folder (no closing "/").
QString adFolder();

// The ad folders below folder, by name without regard to case (plain files are skipped), each with its company and
// address read through IniVideoAd.
QList<AdRow> readAdFolders(const QString& folder);

// Why a name typed by the operator cannot be an ad's folder name, or "" when it can: it must be one file name
// (not empty, no "/" or backslash, no NUL, not "." or "..").
QString adNameProblem(const QString& name);

// The video file of an ad as [AdInfo] FileName names it, or "" when the ad has no usable file name (no adinfo.ini,
// an empty value, a value that is not one file name).
QString adVideoPath(const QString& name);

// Copies source to target through a temporary file beside target that is renamed at the end, so that target is
// either the whole copy or not there at all. False when anything failed (nothing is left behind then).
bool copyAdFile(const QString& source, const QString& target);

} // namespace videoad

// Fills list with one row per ad folder below path (text: the name; sub-items: company and address).
void LoadVideoAdList(const QString& path, ListView& list);

// True when the ad's folder already exists (nothing is created). Otherwise creates the folder with an empty
// adinfo.ini and returns False. A name that is not one file name creates nothing and returns True, as if taken.
bool CreateVideoAdFolder(const QString& name);

} // namespace station
