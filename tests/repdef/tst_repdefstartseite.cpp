#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/fallinfo.h"
#include "core/case/protokoll.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/recent/recentprojectlist.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/news/newsmanager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QString feedItem(const QString& header, const QString& text, const QString& link = QString(),
                 const QString& readMore = QString())
{
    return QStringLiteral("<item><date>01.02.2018</date><header>%1</header><text>%2</text><readmore>%3</readmore>"
                          "<link>%4</link></item>")
        .arg(header.toHtmlEscaped(), text.toHtmlEscaped(), readMore.toHtmlEscaped(), link.toHtmlEscaped());
}

// A news manager on a feed file of the test's.
class FeedFixture
{
public:
    explicit FeedFixture(const QString& items, bool available = true)
        : m_path(QDir(FenuTest::homeDir()).filePath(QStringLiteral("steuernewsfeed.xml"))), m_switchedOff(!available)
    {
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("<steuernews>%1</steuernews>").arg(items).toUtf8());
        file.close();
        if (!available)
            vnOptionsGlobal::updateOptionData(DatenTyp(0), QString::fromLatin1(KVO::NewsManager::componentSwitch()));
        m_news = std::make_unique<KVO::NewsManager>(QString(), m_path);
        KVO::GlobalNewsManager::setManager(m_news.get());
    }
    ~FeedFixture()
    {
        if (m_switchedOff)
            vnOptionsGlobal::updateOptionData(DatenTyp(1), QString::fromLatin1(KVO::NewsManager::componentSwitch()));
        KVO::GlobalNewsManager::setManager(nullptr);
        QFile::remove(m_path);
    }
    QString path() const { return m_path; }

private:
    QString m_path;
    bool m_switchedOff;
    std::unique_ptr<KVO::NewsManager> m_news;
};

// A case file of the program mode, saved with its last change.
QString makeCase(const QString& name, quint32 mode = 1)
{
    const QString path = QDir(FenuTest::homeDir()).filePath(name);
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(work);
    steuer->setProgramMode(mode);
    vn_setFallGeaendertAm(work, QDateTime(QDate(2018, 3, 4), QTime(9, 7, 30)));
    CaseStore::save(path, work);
    DeleteSteuerPtr(work);
    return path;
}

QString lastProjects(const QString& mode = QStringLiteral("1"))
{
    return vn_replaceMacroText(QStringLiteral("$GETLASTPROJECTLISTFORMODI(%1)").arg(mode));
}

} // namespace

class StartPageMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }
    void cleanup()
    {
        for (const QString& name : QDir(FenuTest::homeDir()).entryList({QStringLiteral("*.tolm2017")}, QDir::Files))
            QFile::remove(QDir(FenuTest::homeDir()).filePath(name));
        FenuTest::resetGlobalState();
    }

    void noManagerNoNews()
    {
        QCOMPARE(vn_replaceMacroText(QStringLiteral("[$GET_NEWSBLOCKWISE][$GET_NEWS_LISTED]")), QStringLiteral("[][]"));
    }

    // The frames without news: switched off, loading, unreadable feed.
    void hints_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("wording");
        QTest::newRow("switched off") << feedItem("a", "b") << false << "Die Nachrichten sind ausgeschaltet.";
        QTest::newRow("empty feed") << QString() << true << "Die Nachrichten werden geladen.";
        QTest::newRow("unreadable feed") << "<item><header>cut" << true << "Die Nachrichten konnten nicht geladen werden.";
    }
    void hints()
    {
        QFETCH(QString, feed);
        QFETCH(bool, available);
        QFETCH(QString, wording);
        const FeedFixture news(feed, available);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$GET_NEWSBLOCKWISE")),
                 QStringLiteral("<div class=\"news-no-news disable-fading fade-item\"><br /><p>%1</p></div>").arg(wording));
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$GET_NEWS_LISTED")),
                 QStringLiteral("<div class=\"news-no-news\"><p>%1</p></div>").arg(wording));
    }

    // A text longer than 203 characters is cut to 197 and "...".
    void blockTextLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        QTest::newRow("203") << 203 << QString(203, QLatin1Char('x'));
        QTest::newRow("204") << 204 << QString(197, QLatin1Char('x')) + QStringLiteral("...");
    }
    void blockTextLength()
    {
        QFETCH(int, length);
        QFETCH(QString, shown);
        const FeedFixture news(feedItem(QStringLiteral("Kopf"), QString(length, QLatin1Char('x'))));
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$GET_NEWSBLOCKWISE")),
                 QStringLiteral("<div class=\"news-entry fade-item\">\n<p class=\"news-date\">01.02.2018</p>\n"
                                "<p class=\"news-header\">Kopf</p>\n<p class=\"news-content\">%1</p>\n</div>\n")
                     .arg(shown));
    }

    // Feed texts are shown as written; only http and https addresses link.
    void feedTextIsText()
    {
        const FeedFixture news(feedItem(QStringLiteral("<script>x</script>"), QStringLiteral("$VAL(set(a,1)) {\\b}"),
                                        QStringLiteral("https://example.org/a?b=1&c=\"2\""), QStringLiteral("Mehr"))
                               + feedItem(QStringLiteral("Zwei"), QStringLiteral("t"), QStringLiteral("javascript:alert(1)"))
                               + feedItem(QStringLiteral("Drei"), QStringLiteral("t"),
                                          QStringLiteral("slot:///main/backstageAction(QString=x)")));
        const QString blocks = vn_replaceMacroText(QStringLiteral("$GET_NEWSBLOCKWISE"));
        QVERIFY(blocks.contains(QStringLiteral("<p class=\"news-header\">&lt;script&gt;x&lt;/script&gt;</p>")));
        QVERIFY(blocks.contains(QStringLiteral("<p class=\"news-content\">$VAL(set(a,1)) {\\b}</p>")));
        QVERIFY(blocks.contains(QStringLiteral("href=\"https://example.org/a?b=1&amp;c=&quot;2&quot;\">")));
        QVERIFY(blocks.contains(QStringLiteral("<p class=\"news-readmore\">Mehr</p>\n</a></div>")));
        QCOMPARE(blocks.count(QStringLiteral("<a ")), 1);
        QCOMPARE(blocks.count(QStringLiteral("</a>")), 1);
        QVERIFY(!blocks.contains(QStringLiteral("javascript")));
        QVERIFY(!blocks.contains(QStringLiteral("slot:")));
    }

    void listedCells_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("one") << 1 << QStringList{"overlaycellfirst"};
        QTest::newRow("two") << 2 << QStringList{"overlaycellfirst", "overlaycelllast"};
        QTest::newRow("three") << 3 << QStringList{"overlaycellfirst", "overlaycell", "overlaycelllast"};
    }
    void listedCells()
    {
        QFETCH(int, items);
        QString feed;
        for (int i = 0; i < items; ++i)
            feed += feedItem(QStringLiteral("K%1").arg(i), QString(300, QLatin1Char('y')));
        const FeedFixture news(feed);
        const QString table = vn_replaceMacroText(QStringLiteral("$GET_NEWS_LISTED"));
        QStringList cells;
        const QRegularExpression cell(QStringLiteral("<td class=\"(\\w+)\">"));
        for (auto it = cell.globalMatch(table); it.hasNext();)
            cells.append(it.next().captured(1));
        QTEST(cells, "cells");
        QVERIFY(table.startsWith(QStringLiteral("<table class=\"overlaytable\">\n<tbody>\n<tr>\n<td class=\"overlaycellfirst\">\n"
                                                "<div class=\"news-date\">01.02.2018</div>\n<div class=\"resulttitle\">K0</div>\n")));
        // The listed form shows the whole text.
        QVERIFY(table.contains(QString(300, QLatin1Char('y'))));
        QVERIFY(table.endsWith(QStringLiteral("</td>\n</tr>\n</tbody></table>\n")));
    }

    // Client management's own start pages (edition kind 11) have no news.
    void noNewsInEditionKind11()
    {
        const FeedFixture news(feedItem(QStringLiteral("Kopf"), QStringLiteral("t")));
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-edition=11")});
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$GET_NEWSBLOCKWISE")), QString());
        HortelParameter::release();
    }

    // Up to three cases of the mode; a listed file that is gone still counts.
    void recentCases()
    {
        const QString first = makeCase(QStringLiteral("eins.tolm2017"));
        const QString gone = makeCase(QStringLiteral("zwei.tolm2017"));
        const QString vat = makeCase(QStringLiteral("ust.tolm2017"), 0x80);
        const QString third = makeCase(QStringLiteral("drei.tolm2017"));
        const QString fourth = makeCase(QStringLiteral("vier.tolm2017"));
        for (const QString& path : {fourth, third, vat, gone, first})
            RecentProjectList::add(path, path == vat ? 0x80 : 1);
        QFile::remove(gone);
        const QString html = lastProjects();
        QVERIFY2(html.startsWith(QStringLiteral("<div class=\"recentfiles-container\">")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("eins.tolm2017")));
        QVERIFY(!html.contains(QStringLiteral("zwei.tolm2017")));
        QVERIFY(html.contains(QStringLiteral("drei.tolm2017")));
        QVERIFY(!html.contains(QStringLiteral("vier.tolm2017")));
        QVERIFY(!html.contains(QStringLiteral("ust.tolm2017")));
        QVERIFY(html.contains(QStringLiteral("href=\"vnaction:///Modi(1).OpenLastProject(1)\"")));
        QVERIFY(html.contains(QStringLiteral("href=\"vnaction:///Modi(1).OpenLastProject(4)\"")));
        QCOMPARE(html.count(QStringLiteral("<p class=\"recentfile-text\">04.03.2018 | 09:07</p>")), 2);
        // After the third counted case no separator.
        QVERIFY(html.endsWith(QStringLiteral("</p></a></div>")));
        QCOMPARE(lastProjects(QStringLiteral("128")).count(QStringLiteral("OpenLastProject(3)")), 1);
    }

    // One case: the separator stands before the end; the "NV_*" editions
    // link to the start-page command.
    void oneCaseAndTheEditions_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("link");
        QTest::newRow("other") << "HQ_STD" << "<a class=\"vnButton vnButton-normal\" href=\"vnaction:///Modi(1).OpenLastProject(1)\">";
        QTest::newRow("NV") << "NV_X"
                            << "<a class=\"vnButton vnButtonAktiv inline-list-file arrow-right\" "
                               "href=\"action:///Backstage.Modi(1).OpenLastProject(1)\">";
    }
    void oneCaseAndTheEditions()
    {
        QFETCH(QString, edition);
        QFETCH(QString, link);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + edition});
        RecentProjectList::add(makeCase(QStringLiteral("fall.tolm2017")), 1);
        const QString html = lastProjects();
        QCOMPARE(html, QStringLiteral("<div class=\"recentfiles-container\">") + link
                           + QStringLiteral("<p class=\"recentfile-headline\">fall.tolm2017</p><p class=\"recentfile-text\">"
                                            "04.03.2018 | 09:07</p></a><div class=\"recentfiles-fileseparator\"></div></div>"));
        HortelParameter::release();
    }

    // A file name from outside is one literal: shown as written, never an
    // argument or a link of its own; long names are elided in the middle.
    void fileNamesAreText()
    {
        const QString odd = makeCase(QStringLiteral("a,b')$X(<i>.tolm2017"));
        const QString longName = makeCase(QString(70, QLatin1Char('n')) + QStringLiteral(".tolm2017"));
        RecentProjectList::add(odd, 1);
        RecentProjectList::add(longName, 1);
        const QString html = lastProjects();
        QVERIFY2(html.contains(QStringLiteral("<p class=\"recentfile-headline\">a,b&#39;)$X(&lt;i&gt;.tolm2017</p>")),
                 qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("<p class=\"recentfile-headline\">%1...%2</p>")
                                  .arg(QString(29, QLatin1Char('n')), QString(19, QLatin1Char('n')) + QStringLiteral(".tolm2017"))));
        QCOMPARE(html.count(QStringLiteral("href=")), 2);
    }

    void badModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "x";
        QTest::newRow("negative") << "-1";
        QTest::newRow("unknown") << "2";
    }
    void badModes()
    {
        QFETCH(QString, mode);
        RecentProjectList::add(makeCase(QStringLiteral("fall.tolm2017")), 1);
        KvoPlatformApi::LogCapture log;
        QCOMPARE(lastProjects(mode), QString());
        QVERIFY(!log.contains(QStringLiteral("nicht behandelt")));
    }

    void emptyOnes()
    {
        RecentProjectList::add(makeCase(QStringLiteral("fall.tolm2017")), 1);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("[$GETLASTFILESHTML(1)][$GETDUEFILESHTML][$GETDUEPROJECTLISTFORMODI(1)]")),
                 QStringLiteral("[][][]"));
    }

    void afterTakeover()
    {
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$ISAFTERDUE")), QStringLiteral("0"));
        CaseFixture open;
        Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
        protocol->Add(Protokoll_::DatenGeaendert, 12000, QStringLiteral("KONT[M]"));
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$ISAFTERDUE")), QStringLiteral("0"));
        protocol->Add(Protokoll_::DatenuebernahmeFertig, 0);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$ISAFTERDUE")), QStringLiteral("1"));
    }
};

FENU_TEST_MAIN(StartPageMacrosTest)
#include "tst_repdefstartseite.moc"
