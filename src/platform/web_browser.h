#pragma once
// The web page control of the web feed.
#include <QString>
#include <functional>

class QWidget;

namespace station {

class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    virtual QWidget* view() = 0;
    virtual void navigate(const QString& url) = 0;
    virtual void refresh() = 0;
    virtual QString locationUrl() const = 0;
    virtual void setSilent(bool on) = 0;               // no script error or other dialogs from pages
    virtual void setOffline(bool on) = 0;
    virtual bool offline() const = 0;
    virtual void setZoom(int level) = 0;               // 0 (smallest) .. 4 (largest), 2 is normal
    virtual int zoom() const = 0;
    virtual void setBodyAttribute(const QString& name, const QString& value) = 0;  // e.g. "scroll" = "no"

    std::function<void(const QString& text)> onStatusTextChange;
    std::function<void(const QString& url)> onDocumentComplete;
    // Once after each navigate or refresh: ok when the page is there; not ok when there is no page to show (an
    // empty or refused address, a file that is missing, a server that cannot be reached...), with why in words
    // (empty for an empty address). The engine's own error page is never shown: a page that fails shows nothing.
    std::function<void(bool ok, const QString& why)> onLoadFinished;
};

} // namespace station
