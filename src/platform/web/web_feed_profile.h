#pragma once
// The browser profile of the web feed's pages. Those pages come from the internet and the browser engine is the
// distribution's, which gets no security updates: they get a profile of their own, off the record, apart from the
// movie page's (which reads local movie files), with no access from pages to local files, no permissions, no
// downloads, no popups and no dialogs.
class QWebEngineProfile;

namespace station {

// Created on first use, owned by the application object.
QWebEngineProfile* webFeedProfile();

} // namespace station
