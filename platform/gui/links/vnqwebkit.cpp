#include "gui/links/vnqwebkit.h"

#include "base/log/vnlog.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/links/webviewengine.h"
#include "gui/links/webviewmodule.h"
#include "gui/style/vnicons.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kOwnScheme = QStringLiteral("vnfile");
const QString kResourceFolder = QStringLiteral(":/pages/");

// The size of a program icon a page shows ("vnfile:///ICON_DUE").
constexpr int kPageIconSize = 32;

// A finished reply that hands over bytes made in the program: a program
// icon, drawn as a PNG picture.
class PictureReply : public QNetworkReply
{
public:
    PictureReply(const QNetworkRequest& request, const QByteArray& bytes, QObject* parent)
        : QNetworkReply(parent), m_bytes(bytes)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
        setHeader(QNetworkRequest::ContentLengthHeader, m_bytes.size());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
        QMetaObject::invokeMethod(this, "metaDataChanged", Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, "readyRead", Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, "finished", Qt::QueuedConnection);
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 count = qMin(size, qint64(m_bytes.size()) - m_read);
        if (count <= 0)
            return -1;
        memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// The PNG bytes of the program icon a page names by its key; empty when the
// address names no icon key or a page of that name exists.
QByteArray iconPicture(const QUrl& url)
{
    const QString name = url.path().mid(1);
    if (!VNQWebKit::isOwnPage(url) || QFile::exists(kResourceFolder + name) || !vn_hasIconKey(name))
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kvo_getPixmap(name, kPageIconSize, 0).save(&buffer, "PNG");
    return bytes;
}

// Serves what our pages load from the resources only: the pages themselves
// (mapped to "qrc:"), what they embed from there and the program's icons
// by key. Every other request goes nowhere.
class OwnPagesAccess : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override
    {
        QNetworkRequest served(request);
        const QUrl url = request.url();
        if (url.scheme() == kOwnScheme && operation == GetOperation) {
            const QByteArray icon = iconPicture(url);
            if (!icon.isEmpty())
                return new PictureReply(request, icon, this);
        }
        if (url.scheme() == kOwnScheme)
            served.setUrl(QUrl(QStringLiteral("qrc") + VNQWebKit::resourceOf(url)));
        else if (url.scheme() != QLatin1String("qrc") && url.scheme() != QLatin1String("data"))
            served.setUrl(QUrl());
        return QNetworkAccessManager::createRequest(operation, served, data);
    }
};

} // namespace

VNQWebKit::VNQWebKit(QWidget* parent) : VNQWebKit(WebViewModule::ofProgram(), parent) {}

VNQWebKit::VNQWebKit(const WebViewModule& module, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!module.engine) {
        auto* missing = new QLabel(QStringLiteral("Diese Seite kann nicht angezeigt werden: die Anzeige von Webseiten "
                                                  "(%1) fehlt in der Installation. Bitte installieren Sie das "
                                                  "Programm neu.")
                                       .arg(WebViewModule::fileName()),
                                   this);
        missing->setObjectName(QStringLiteral("webViewMissing"));
        missing->setTextFormat(Qt::PlainText);
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        // The reason names folders and the loader's own words: shown as
        // written, never as markup.
        missing->setToolTip(QStringLiteral("<p>%1</p>").arg(module.problem.toHtmlEscaped()));
        layout->addWidget(missing);
        return;
    }
    WebViewPort::Hooks hooks;
    hooks.linkClicked = [this](const QUrl& url) { onLinkClicked(url); };
    hooks.loadFinished = [this](bool ok) { emit loadFinished(ok); };
    // The page asked for is what counts: the frame's address is still the
    // resource it was served from.
    hooks.windowObjects = [this](const QUrl& requested, const QUrl& shown) {
        return isOwnPage(requested) || shown.scheme() == QLatin1String("qrc") ? javaScriptWindowObjects()
                                                                                : QVector<QPair<QString, QObject*>>();
    };
    m_port = module.engine->createView(this, new OwnPagesAccess, std::move(hooks));
    setFocusProxy(m_port->widget());
    layout->addWidget(m_port->widget());
}

VNQWebKit::~VNQWebKit()
{
    // The engine's view outlives this part of the widget: it reports
    // nothing more, and goes first.
    if (m_port) {
        m_port->dropHooks();
        delete m_port->widget();
    }
}

void VNQWebKit::setResourceContext(const QString& context)
{
    loadUrl(QUrl(QStringLiteral("vnfile:///") + context.toLower() + QStringLiteral("index.html")));
}

void VNQWebKit::loadUrl(const QUrl& url)
{
    if (!isOwnPage(url))
        vn_logWarning(QStringLiteral("Seite nicht geladen: %1").arg(url.toString()));
    else if (m_port)
        m_port->load(url);
}

QVariant VNQWebKit::evaluateJavaScript(const QString& script)
{
    return m_port ? m_port->evaluateJavaScript(script) : QVariant();
}

void VNQWebKit::setScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy)
{
    if (m_port)
        m_port->setScrollBarPolicy(orientation, policy);
}

bool VNQWebKit::isOwnPage(const QUrl& url)
{
    static const QRegularExpression plainName(QStringLiteral("^/[A-Za-z0-9_.-]+$"));
    return url.scheme() == kOwnScheme && url.host().isEmpty() && plainName.match(url.path()).hasMatch()
        && !url.path().contains(QLatin1String(".."));
}

QString VNQWebKit::resourceOf(const QUrl& url)
{
    if (!isOwnPage(url))
        return QString();
    const QString page = kResourceFolder + url.path().mid(1);
    // A picture a page names ("vnfile:///sm_steuer.png") may be one of the
    // program's pictures.
    const QString picture = QStringLiteral(":/icons/") + url.path().mid(1);
    return !QFile::exists(page) && QFile::exists(picture) ? picture : page;
}

bool VNQWebKit::doNotLoadUrl(const QUrl& url)
{
    if (isOwnPage(url))
        return false;
    vnLinkDispatcher::dispatch(url, LinkOrigin::Program);
    return true;
}

QVector<QPair<QString, QObject*>> VNQWebKit::javaScriptWindowObjects()
{
    return {};
}

void VNQWebKit::linkActivated(const QString& link)
{
    vn_logInfo(QStringLiteral("Link: %1").arg(link));
}

void VNQWebKit::onLinkClicked(const QUrl& url)
{
    if (!doNotLoadUrl(url))
        loadUrl(url);
}
