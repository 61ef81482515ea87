// The start page's news: the feed file, its starter copy and its renewal
// from an address, against a server on this computer that the test runs.
#include "fenutest.h"

#include "gui/news/globalnewsmanager.h"
#include "core/ini/settingswriter.h"
#include "gui/news/newsmanager.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray kOldFeed = "<steuernews><item><header>Alt</header></item></steuernews>";
const QByteArray kNewFeed = "<steuernews><item><header>Neu</header><text>T</text></item></steuernews>";

// Answers every request with one prepared response and closes.
class OneAnswerServer : public QTcpServer
{
public:
    explicit OneAnswerServer(const QByteArray& response) : m_response(response)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(m_response);
                socket->disconnectFromHost();
            });
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(serverPort()); }

private:
    QByteArray m_response;
};

QByteArray response(const QByteArray& body, int status = 200, qint64 declaredLength = -1)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml\r\nContent-Length: "
           + QByteArray::number(declaredLength < 0 ? body.size() : declaredLength) + "\r\nConnection: close\r\n\r\n" + body;
}

QString feedPath()
{
    return QDir(FenuTest::homeDir()).filePath(QStringLiteral("steuernewsfeed.xml"));
}

void writeFeed(const QByteArray& text)
{
    QFile file(feedPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray feedFile()
{
    QFile file(feedPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class NewsManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FenuTest::resetGlobalState();
        QFile::remove(feedPath());
    }

    // A missing feed starts as the starter feed; without an address nothing
    // is fetched.
    void starterFeedAndNoAddress()
    {
        KVO::NewsManager news(QString(), feedPath());
        QVERIFY(!feedFile().isEmpty());
        const QList<KVO::NewsData> items = news.getFromXml();
        QVERIFY(!items.isEmpty());
        QVERIFY(!news.hasError());
        QVERIFY(news.isAvailable());
        QVERIFY(!news.needsUpdate());
        QSignalSpy failed(&news, &KVO::NewsManager::updateFailed);
        news.updateNews();
        QVERIFY(!news.isLoading());
        QCOMPARE(failed.count(), 0);
    }

    // With the settings writer running, the starter feed is written behind
    // the window: its items are there at once, and it counts as fresh (no
    // download), before the file is written.
    void starterFeedWrittenBehindTheWindow()
    {
        SettingsWriter::start(QFileInfo(feedPath()).absolutePath());
        SettingsWriter::holdForTests(true);
        const KVO::NewsManager news(QStringLiteral("https://news.example/feed.xml"), feedPath());
        const int items = news.getFromXml().size();
        QVERIFY(items > 0);
        QVERIFY(!news.hasError());
        QVERIFY(!QFile::exists(feedPath()));
        QVERIFY(!news.needsUpdate());
        SettingsWriter::holdForTests(false);
        QVERIFY(SettingsWriter::stop());
        QCOMPARE(KVO::NewsManager(QString(), feedPath()).getFromXml().size(), items);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("items");
        QTest::newRow("feed") << kNewFeed << true << 1;
        QTest::newRow("empty feed") << QByteArray("<steuernews/>") << true << 0;
        QTest::newRow("unknown parts skipped") << QByteArray("<steuernews><x/><item><y>1</y></item></steuernews>") << true << 1;
        QTest::newRow("truncated") << kNewFeed.left(40) << false << 0;
        QTest::newRow("not XML") << QByteArray("Hallo") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("other root") << QByteArray("<rss><item/></rss>") << false << 0;
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QList<KVO::NewsData> items;
        QTEST(KVO::NewsManager::parse(text, &items), "valid");
        QTEST(int(items.size()), "items");
    }

    void unreadableFeedIsAnError()
    {
        writeFeed(kNewFeed.left(30));
        KVO::NewsManager news(QString(), feedPath());
        QVERIFY(news.getFromXml().isEmpty());
        QVERIFY(news.hasError());
    }

    void download_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("complete feed") << response(kNewFeed) << true;
        QTest::newRow("cut short") << response(kNewFeed.left(40), 200, kNewFeed.size()) << false;
        QTest::newRow("not XML") << response("<html>Fehler</html>") << false;
        QTest::newRow("server error") << response(kNewFeed, 500) << false;
        QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://example.org/\r\nContent-Length: 0\r\n\r\n")
                                  << false;
        QTest::newRow("too large") << response("<steuernews>" + QByteArray(KVO::NewsManager::kMaxFeedBytes, ' ')
                                               + "</steuernews>")
                                   << false;
    }
    void download()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, replaced);
        writeFeed(kOldFeed);
        OneAnswerServer server(answer);
        KVO::NewsManager news(server.address(), feedPath());
        // A fresh file needs no renewal; the update runs when asked all the same.
        QVERIFY(!news.needsUpdate());
        QSignalSpy finished(&news, &KVO::NewsManager::updateFinished);
        QSignalSpy failed(&news, &KVO::NewsManager::updateFailed);
        // Waits for the update's end itself, not in polling steps.
        QEventLoop ended;
        connect(&news, &KVO::NewsManager::updateFinished, &ended, &QEventLoop::quit);
        connect(&news, &KVO::NewsManager::updateFailed, &ended, &QEventLoop::quit);
        QTimer::singleShot(10000, &ended, &QEventLoop::quit);
        news.updateNews();
        QVERIFY(news.isLoading());
        ended.exec();
        QCOMPARE(finished.count() + failed.count(), 1);
        QCOMPARE(finished.count(), replaced ? 1 : 0);
        QCOMPARE(feedFile(), replaced ? kNewFeed : kOldFeed);
        QVERIFY(!news.isLoading());
    }

    // A link at the feed's place (dangling or not) is never followed: the
    // starter feed and a download make no file at its target, and the feed
    // counts as unreadable.
    void linkAtTheFeedIsNotFollowed()
    {
        const QString target = QDir(FenuTest::homeDir()).filePath(QStringLiteral("woanders.xml"));
        QFile::remove(target);
        QVERIFY(QFile::link(target, feedPath()));
        OneAnswerServer server(response(kNewFeed));
        KVO::NewsManager news(server.address(), feedPath());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(news.getFromXml().isEmpty());
        QVERIFY(news.hasError());

        QSignalSpy failed(&news, &KVO::NewsManager::updateFailed);
        news.updateNews();
        QVERIFY(failed.wait());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(feedPath()).isSymLink());
    }

    // Plain http only to this computer; other schemes never.
    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("http elsewhere") << "http://example.org/feed.xml";
        QTest::newRow("file") << "file:///etc/hosts";
        QTest::newRow("no address") << "steuernewsfeed";
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        writeFeed(kOldFeed);
        KVO::NewsManager news(address, feedPath());
        QSignalSpy failed(&news, &KVO::NewsManager::updateFailed);
        news.updateNews();
        QCOMPARE(failed.count(), 1);
        QVERIFY(!news.isLoading());
        QCOMPARE(feedFile(), kOldFeed);
    }

    // The registry deletes the manager it holds; a manager deleted by its
    // parent leaves it empty.
    void registry()
    {
        auto* news = new KVO::NewsManager(QString(), feedPath());
        QPointer<KVO::NewsManager> watch(news);
        KVO::GlobalNewsManager::setManager(news);
        QCOMPARE(KVO::GlobalNewsManager::instance(), news);
        KVO::GlobalNewsManager::destroy();
        QVERIFY(!watch);
        QVERIFY(!KVO::GlobalNewsManager::instance());
        {
            QObject parent;
            KVO::GlobalNewsManager::setManager(new KVO::NewsManager(QString(), feedPath(), &parent));
        }
        QVERIFY(!KVO::GlobalNewsManager::instance());
        KVO::GlobalNewsManager::destroy();
    }
};

FENU_TEST_MAIN(NewsManagerTest)
#include "tst_newsmanager.moc"
