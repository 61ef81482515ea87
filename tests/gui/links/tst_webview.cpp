#include "fenutest.h"

#include "gui/links/vnqwebkit.h"
#include "gui/links/webviewmodule.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Whether the web engine's libraries are mapped into this process.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5WebKit");
}

} // namespace

class WebViewTest : public QObject
{
    Q_OBJECT

private slots:
    // The engine comes with the first view: a program that shows no page
    // never loads it. The view shows our page, runs its script and follows
    // no address of elsewhere.
    void engineLoadsWithTheFirstView()
    {
        QVERIFY(!webEngineLoaded());
        VNQWebKit view;
        QVERIFY(view.canShowPages());
        QVERIFY(webEngineLoaded());
        QSignalSpy loaded(&view, &VNQWebKit::loadFinished);
        view.setResourceContext(QStringLiteral("FENUHTML_SELECTOR_"));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QVERIFY(view.evaluateJavaScript(QStringLiteral("document.links.length")).toInt() > 0);
        QTemporaryDir dir;
        QFile local(dir.filePath(QStringLiteral("seite.html")));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write("<html><body>fremd</body></html>");
        local.close();
        view.loadUrl(QUrl::fromLocalFile(local.fileName()));
        QVERIFY(!loaded.wait(300));
        QVERIFY(view.evaluateJavaScript(QStringLiteral("document.links.length")).toInt() > 0);
    }

    // Without the module the view says so, names the module and does
    // nothing else; the reason's folder names stay text.
    void missingModuleIsShown()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("<b>fett</b>"));
        QVERIFY(QDir().mkpath(empty));
        const WebViewModule module = WebViewModule::loadFrom({empty});
        QVERIFY(!module.engine);
        QVERIFY(module.problem.contains(WebViewModule::fileName()));
        VNQWebKit view(module, nullptr);
        QVERIFY(!view.canShowPages());
        const auto* missing = view.findChild<QLabel*>(QStringLiteral("webViewMissing"));
        QVERIFY(missing);
        QVERIFY(missing->text().contains(WebViewModule::fileName()));
        QVERIFY(missing->toolTip().contains(QStringLiteral("&lt;b&gt;fett&lt;/b&gt;")));
        QVERIFY(!missing->toolTip().contains(QStringLiteral("<b>")));
        QSignalSpy loaded(&view, &VNQWebKit::loadFinished);
        view.setResourceContext(QStringLiteral("FENUHTML_SELECTOR_"));
        QVERIFY(!view.evaluateJavaScript(QStringLiteral("1 + 1")).isValid());
        QCOMPARE(loaded.count(), 0);
    }
};

FENU_TEST_MAIN(WebViewTest)
#include "tst_webview.moc"
