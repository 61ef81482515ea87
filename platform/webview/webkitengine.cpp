// The web engine module: VNQWebKit's views on QtWebKit.
#include "gui/links/webviewengine.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

class WebKitView : public QWebView, public WebViewPort
{
public:
    WebKitView(QWidget* parent, QNetworkAccessManager* access, Hooks hooks) : QWebView(parent), m_hooks(std::move(hooks))
    {
        access->setParent(page());
        page()->setNetworkAccessManager(access);
        page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
        page()->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
        page()->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(this, &QWebView::linkClicked, this, [this](const QUrl& url) {
            if (m_hooks.linkClicked)
                m_hooks.linkClicked(url);
        });
        connect(this, &QWebView::loadFinished, this, [this](bool ok) {
            if (m_hooks.loadFinished)
                m_hooks.loadFinished(ok);
        });
        connect(page(), &QWebPage::frameCreated, this, &WebKitView::watchFrame);
        watchFrame(page()->mainFrame());
    }

    // The page outlives this part of the view: what it still reports while
    // the view is destroyed reaches nothing.
    ~WebKitView() override { dropHooks(); }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebView::load(url); }
    QVariant evaluateJavaScript(const QString& script) override
    {
        return page()->mainFrame()->evaluateJavaScript(script);
    }
    void setScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy) override
    {
        page()->mainFrame()->setScrollBarPolicy(orientation, policy);
    }
    void dropHooks() override
    {
        m_hooks = Hooks();
        // Only the view's own connections: a wildcard receiver would also cut
        // what others hold on its signals (the style sheet's cache forgets
        // a widget on destroyed(); cut off, it keeps a dangling entry that
        // the next application style sheet polishes).
        disconnect(this, nullptr, this, nullptr);
        page()->disconnect(this);
        QList<QWebFrame*> frames{page()->mainFrame()};
        while (!frames.isEmpty()) {
            QWebFrame* frame = frames.takeFirst();
            frame->disconnect(this);
            frames.append(frame->childFrames());
        }
    }

private:
    void watchFrame(QWebFrame* frame)
    {
        connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, [this, frame] {
            if (!m_hooks.windowObjects)
                return;
            for (const auto& object : m_hooks.windowObjects(frame->requestedUrl(), frame->url()))
                frame->addToJavaScriptWindowObject(object.first, object.second);
        });
    }

    Hooks m_hooks;
};

class WebKitEngine : public QObject, public WebViewEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FENU_WEBVIEW_ENGINE_IID)
    Q_INTERFACES(WebViewEngine)

public:
    WebViewPort* createView(QWidget* parent, QNetworkAccessManager* access, WebViewPort::Hooks hooks) override
    {
        return new WebKitView(parent, access, std::move(hooks));
    }
};

} // namespace

#include "webkitengine.moc"
