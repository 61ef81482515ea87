#include "gui/news/newsmanager.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/ini/settingswriter.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/checkedreader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

namespace KVO {

using KvoPlatformApi::UserFile;

namespace {

const QString kStarterFeed = QStringLiteral(":/news/steuernewsfeed.xml");

NewsData readItem(QXmlStreamReader& xml)
{
    QString date, header, text, readMore, address;
    while (xml.readNextStartElement()) {
        const QStringRef name = xml.name();
        const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (name == QLatin1String("date"))
            date = value;
        else if (name == QLatin1String("header"))
            header = value;
        else if (name == QLatin1String("text"))
            text = value;
        else if (name == QLatin1String("readmore"))
            readMore = value;
        else if (name == QLatin1String("link"))
            address = value;
    }
    return NewsData(date, header, text, readMore, address);
}

} // namespace

NewsManager::NewsManager(const QString& url, const QString& file, QObject* parent)
    : QObject(parent), m_url(url.trimmed()), m_file(file)
{
    seed();
}

NewsManager::~NewsManager()
{
    if (m_reply)
        m_reply->abort();
}

// The feed file is one of the program's own files (UserFile): a link or pipe
// at its place is neither read nor written, nor followed to make its target.
void NewsManager::seed()
{
    if (m_file.isEmpty() || UserFile::inspect(m_file, -1) != UserFile::State::Missing)
        return;
    QFile starter(kStarterFeed);
    if (!starter.open(QIODevice::ReadOnly)) {
        vn_logWarning(QStringLiteral("Nachrichten: Startdatei nicht lesbar: %1").arg(kStarterFeed));
        return;
    }
    if (!SettingsWriter::write(m_file, starter.readAll()))
        vn_logWarning(QStringLiteral("Nachrichten: Startdatei nicht angelegt: %1").arg(m_file));
}

bool NewsManager::isAvailable() const
{
    return vnOptionsGlobal::isComponent(QString::fromLatin1(componentSwitch()));
}

bool NewsManager::isLoading() const
{
    return m_reply != nullptr;
}

bool NewsManager::hasError() const
{
    return m_error;
}

bool NewsManager::parse(const QByteArray& text, QList<NewsData>* items)
{
    if (!KvoPlatformApi::CheckedReader::checkXml(text, kMaxFeedBytes))
        return false;
    QList<NewsData> read;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("steuernews"))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("item"))
            read.append(readItem(xml));
        else
            xml.skipCurrentElement();
    }
    // Whatever follows the root must still be well-formed.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return false;
    if (items)
        *items = read;
    return true;
}

QList<NewsData> NewsManager::getFromXml() const
{
    QList<NewsData> items;
    // A feed whose write still waits is what the file will hold.
    QByteArray waiting;
    if (SettingsWriter::waiting(m_file, &waiting)) {
        m_error = !parse(waiting, &items);
        return items;
    }
    const UserFile::Content file = UserFile::read(m_file, kMaxFeedBytes);
    m_error = file.state != UserFile::State::Regular || !parse(file.bytes, &items);
    if (m_error)
        vn_logWarning(QStringLiteral("Nachrichten: %1 ist nicht lesbar (%2)").arg(m_file, UserFile::describe(file.state)));
    return items;
}

bool NewsManager::needsUpdate() const
{
    QByteArray waiting;
    if (m_url.isEmpty() || SettingsWriter::waiting(m_file, &waiting))
        return false;  // a feed written in this run is fresh
    const QFileInfo info(m_file);
    return !info.exists() || info.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 60 * 60;
}

bool NewsManager::isAllowedAddress() const
{
    const QUrl url(m_url, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http only to this computer (the tests' server).
    const QHostAddress host(url.host());
    return scheme == QLatin1String("http") && (host.isLoopback() || url.host() == QLatin1String("localhost"));
}

void NewsManager::updateNews()
{
    if (m_url.isEmpty() || m_reply)
        return;
    if (!isAllowedAddress()) {
        fail(QStringLiteral("Adresse nicht erlaubt: %1").arg(m_url));
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(m_url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_tooLarge = false;
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > kMaxFeedBytes || total > kMaxFeedBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    QTimer::singleShot(kTimeoutMs, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void NewsManager::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    m_reply.clear();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_tooLarge)
        return fail(QStringLiteral("mehr als %1 Bytes").arg(kMaxFeedBytes));
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    if (status != 200)
        return fail(QStringLiteral("Antwort %1").arg(status));
    const QByteArray body = reply->readAll();
    if (body.size() > kMaxFeedBytes)
        return fail(QStringLiteral("mehr als %1 Bytes").arg(kMaxFeedBytes));
    // A declared length that did not arrive is a cut download.
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && declared.toLongLong() != body.size())
        return fail(QStringLiteral("unvollständig"));
    if (!parse(body, nullptr))
        return fail(QStringLiteral("kein gültiger Nachrichten-Feed"));
    // Written behind the window, which reports a failed write.
    if (!SettingsWriter::write(m_file, body))
        return fail(QStringLiteral("%1 nicht geschrieben").arg(m_file));
    m_error = false;
    emit updateFinished();
}

void NewsManager::fail(const QString& reason)
{
    vn_logWarning(QStringLiteral("Nachrichten nicht geladen: %1").arg(reason));
    emit updateFailed();
}

} // namespace KVO
