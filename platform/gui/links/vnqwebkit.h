#pragma once

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QUrl;
class WebViewPort;
struct WebViewModule;

// The web view of the program's own pages. Pages are named "vnfile:///"
// plus a file name and come from the program's resources (":/pages/"); a
// picture named by a program icon key ("vnfile:///ICON_DUE") is drawn from
// the icon table (gui/style/vnicons.h); nothing is ever loaded from the
// network or the disk. Every link the user
// clicks is delegated: doNotLoadUrl decides, and by default only our own
// pages load while every other link goes to the link dispatcher. The
// script window objects (javaScriptWindowObjects) go only into frames
// that show one of our own pages.
// The web engine comes from its module (webviewmodule.h); without it the
// view says that the page cannot be shown and why.
class VNQWebKit : public QWidget
{
    Q_OBJECT

public:
    explicit VNQWebKit(QWidget* parent = nullptr);
    // A view on the engine of module (the program's own by default).
    VNQWebKit(const WebViewModule& module, QWidget* parent);
    ~VNQWebKit() override;

    // The page of a resource context: "vnfile:///" + the context in lower
    // case + "index.html" ("FENUHTML_SELECTOR_" shows
    // "fenuhtml_selector_index.html").
    void setResourceContext(const QString& context);
    // Loads one of our pages ("vnfile:///<name>"); any other address shows
    // nothing.
    void loadUrl(const QUrl& url);
    // The result of a script in the page; invalid without the engine.
    QVariant evaluateJavaScript(const QString& script);
    void setScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy);
    // False when the engine's module is missing: the view shows why.
    bool canShowPages() const { return m_port != nullptr; }

    // A page of our own: "vnfile:///" and a plain file name.
    static bool isOwnPage(const QUrl& url);
    // The resource of one of our pages, or of a picture of the program's
    // pictures a page names the same way; empty for any other address.
    static QString resourceOf(const QUrl& url);

signals:
    void loadFinished(bool ok);

protected:
    // True when the link is not loaded in the view. Here: our own pages
    // load; any other link goes to the link dispatcher and is not loaded.
    virtual bool doNotLoadUrl(const QUrl& url);
    // The objects (name, object) the script of our own pages sees; the
    // base has none.
    virtual QVector<QPair<QString, QObject*>> javaScriptWindowObjects();
    // Reports a link the view hands on (logged).
    void linkActivated(const QString& link);

private:
    void onLinkClicked(const QUrl& url);

    WebViewPort* m_port = nullptr;
};
