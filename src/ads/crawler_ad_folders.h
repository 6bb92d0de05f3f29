#pragma once
// The crawler ad folders: one folder per ad under "Ads" beside the program, described by its adinfo.ini, and the
// two shared procedures that list and create them. Also the two safety rules of the new-ad save: an ad's name must
// be one folder name, and a file is copied into an ad folder under a temporary name and renamed when complete.
#include <QList>
#include <QString>
#include <QStringList>

namespace station {

class ListView;

// One row of the ad list: the folder name and what its adinfo.ini [Info] says.
struct CrawlerAdRow {
    QString name, company, address, startDate, endDate;
    QString status;   // "Active", "Inactive" or "" (an Active value that is neither 0 nor 1)
};

// The sub-folders of path (a folder path ending in "/"), in listing order, each with its adinfo.ini values. Plain
// files are not listed. A missing adinfo.ini or Active key shows "Active" (the failed number test takes the first
// branch); the rotation, which reads the value as a number, skips such an ad.
QList<CrawlerAdRow> crawlerAdRows(const QString& path);

// Fills the list (the ad list's six columns) from crawlerAdRows(path).
void LoadAdList(const QString& path, ListView& list);

// <app>/Ads/<name>/ : true when that folder exists already (nothing is created); false when it has just created the
// folder with an empty adinfo.ini. The caller checks the name first (crawlerAdNameProblem).
bool CreateAdFolder(const QString& name);

// <app>/Ads/<name> without a closing "/".
QString crawlerAdFolder(const QString& name);

// True when name is one file name: not empty, neither "." nor "..", without "/", backslash or NUL. An ad's folder
// name and every file name its adinfo.ini records follow this one rule, so that neither can name anything outside
// the folder it belongs in (another advertiser's files, or anything else on the disk).
bool isOneFileName(const QString& name);
// The file an ad's adinfo.ini names: <folder>/<name> when name is one file name (isOneFileName), "" otherwise.
QString crawlerAdFile(const QString& folder, const QString& name);

// Why a name typed by the operator cannot become an ad folder ("" when it can): it must be one file name, neither
// "." nor "..", without "/", backslash or NUL (the rule the store's binders apply to the names they are given).
QString crawlerAdNameProblem(const QString& name);

// Copies source to target through a temporary file beside target that is renamed over it once complete, so a crash
// or a full disk never leaves a truncated file under the target's name. False with the reason in *error when
// anything fails (unreadable source, a write or the rename); the temporary file is gone then.
bool copyCrawlerAdFile(const QString& source, const QString& target, QString* error = nullptr);

// The last three characters of a file's name ("swf" of "/x/intro.swf"), as the ad's file names keep them.
QString crawlerAdExt(const QString& path);

} // namespace station
