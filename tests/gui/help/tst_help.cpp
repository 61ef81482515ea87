#include "fenutest.h"

#include "base/log/vnlog.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/helpcontents.h"
#include "gui/help/helpindex.h"
#include "gui/help/helppages.h"
#include "gui/help/helppagetexts.h"
#include "gui/help/kvourteilflyout.h"
#include "gui/help/vnhelpbrowser.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "interview/formcatalog.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

#include <functional>

using KVO::FenuHelp;
using KVO::HelpPages;

namespace {

const QString kSourceDir = QStringLiteral(FENU_SOURCE_DIR);

// Every node of every navigation tree.
void forEachNode(const std::function<void(const vnNaviBaseNode&)>& visit)
{
    const vnNaviDefinition& navigation = vnNaviDefinition::instance();
    const std::function<void(const vnNaviBaseNode&)> walk = [&](const vnNaviBaseNode& node) {
        for (int i = 0; i < node.childCount(); ++i) {
            visit(*node.childAt(i));
            walk(*node.childAt(i));
        }
    };
    for (unsigned long mask : navigation.modeMasks())
        walk(*navigation.treeForMode(mask & (~mask + 1)));
}

// A help link's target: the page and the anchor after "#".
struct HelpLink
{
    QString page;
    QString anchor;
};

HelpLink parseHelpLink(const QString& link)
{
    const QString target = link.mid(QStringLiteral("help:///").size());
    return {target.section(QLatin1Char('#'), 0, 0), target.section(QLatin1Char('#'), 1)};
}

// A problem with a link, or an empty text when it leads to a page (and its
// anchor, when it names one).
QString checkHelpLink(const QString& link)
{
    const HelpLink target = parseHelpLink(link);
    if (!FenuHelp::isHelpPage(target.page))
        return QStringLiteral("keine Hilfeseite: ") + link;
    if (!target.anchor.isEmpty()
        && !HelpPages::instance().html(target.page).contains(QStringLiteral("id=\"%1\"").arg(target.anchor)))
        return QStringLiteral("kein Anker: ") + link;
    return QString();
}

// The help's folders: those of the written pages and the made ones.
QStringList helpFolders()
{
    QStringList folders{QStringLiteral("formulare"), QStringLiteral("themen")};
    QDirIterator dirs(kSourceDir + QStringLiteral("/resources/help"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (dirs.hasNext())
        folders.append(QFileInfo(dirs.next()).fileName());
    return folders;
}

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }
    void cleanup()
    {
        if (vnHelpBrowser* browser = vnHelpBrowser::existing())
            delete browser;
    }

    // Every form of the catalogue and every node of the navigation has its
    // page, each its own; every form has its texts: where it stands on the
    // official form (or that it belongs to none) and, for the forms of a
    // return, the legal rule; no block of the table names a path that
    // nothing has.
    void everyFormHasItsPage()
    {
        const FormCatalog& catalog = FormCatalog::instance();
        QVERIFY(!catalog.forms().empty());
        QHash<QString, QString> pathByPage;
        for (const auto& form : catalog.forms()) {
            const QString page = HelpPages::pageOfDialogPath(form->dlgPath);
            const QByteArray what = form->dlgPath.toUtf8();
            QVERIFY2(page.startsWith(QLatin1String("formulare/")), what.constData());
            QVERIFY2(!pathByPage.contains(page), qPrintable(page + QStringLiteral(" doppelt: ") + pathByPage.value(page)));
            pathByPage.insert(page, form->dlgPath);
            QVERIFY2(HelpPages::instance().exists(page), what.constData());
            const KVO::HelpPageText* text = KVO::HelpPageTexts::instance().find(form->dlgPath);
            QVERIFY2(text, what.constData());
            QVERIFY2(!text->officialForm.isEmpty(), what.constData());
            if (text->officialForm != QLatin1String("-"))
                QVERIFY2(!text->law.isEmpty(), what.constData());
            const QString html = HelpPages::instance().html(page);
            QVERIFY2(html.contains(QStringLiteral("<h1>%1</h1>").arg(HelpPages::instance().title(page).toHtmlEscaped())),
                     what.constData());
        }
        forEachNode([](const vnNaviBaseNode& node) {
            const QString page = HelpPages::pageOfDialogPath(node.getDlgPath());
            QVERIFY2(HelpPages::instance().exists(page), qPrintable(node.getDlgPath()));
            QVERIFY2(!HelpPages::instance().html(page).isEmpty(), qPrintable(node.getDlgPath()));
        });
        for (const QString& path : KVO::HelpPageTexts::instance().paths())
            QVERIFY2(!HelpPages::pageOfDialogPath(path).isEmpty(), qPrintable(path));
    }

    // A form's page says what to enter from the catalogue (captions and
    // hints), where it stands on the official form and the rule, and names
    // its topic; a person's and an entry's path lead to the same page.
    void formPageContents()
    {
        const QString page = HelpPages::pageOfDialogPath(QStringLiteral("N[F]\\N0001"));
        QCOMPARE(page, QStringLiteral("formulare/n_n0001.html"));
        QCOMPARE(HelpPages::pageOfDialogPath(QStringLiteral("AA[M]\\KI0000\\KI0001{3}")),
                 QStringLiteral("formulare/aa_ki0000_ki0001.html"));
        QCOMPARE(HelpPages::pageOfDialogPath(QStringLiteral("AA[B]")), QStringLiteral("themen/aa.html"));
        QVERIFY(HelpPages::pageOfDialogPath(QStringLiteral("XY[M]\\NICHTS")).isEmpty());
        const QString html = HelpPages::instance().html(page);
        for (const char* expected : {"Was Sie eintragen", "Bruttoarbeitslohn (Zeile 3)", "Im amtlichen Vordruck 2017",
                                     "Anlage N 2017", "Rechtsgrundlage", "§ 19 EStG", "help:///themen/ea.html"})
            QVERIFY2(html.contains(QString::fromUtf8(expected)), expected);
        const QString topic = HelpPages::instance().html(QStringLiteral("themen/ea.html"));
        QVERIFY(topic.contains(QStringLiteral("help:///formulare/n_n0002.html")));
        QCOMPARE(HelpPages::instance().title(QStringLiteral("themen/ea.html")), QStringLiteral("Arbeitnehmer"));
        // A list form's page stands for every entry: titled without the
        // entry's placeholder, in the search's hits and on the page.
        const QString rental = HelpPages::pageOfDialogPath(QStringLiteral("V[M]\\V0000\\V0001{2}"));
        QCOMPARE(HelpPages::instance().title(rental), QStringLiteral("Vermietetes Objekt"));
        QVERIFY(HelpPages::instance().html(rental).contains(QStringLiteral("<title>Vermietetes Objekt</title>")));
        QCOMPARE(HelpPages::instance().title(HelpPages::pageOfDialogPath(QStringLiteral("AA[M]\\KI0000\\KI0001{1}"))),
                 QStringLiteral("Angaben zum Kind"));
        for (const QString& each : HelpPages::instance().pages())
            QVERIFY2(!HelpPages::instance().title(each).contains(QLatin1Char('{')), qPrintable(each));
    }

    // The help-link walk: every help link of the program's texts (code,
    // resources, help pages and the pages made from the catalogue) leads to
    // a page that ships, and to its anchor.
    void everyHelpLinkLeadsToAPage()
    {
        static const QRegularExpression helpLink(QStringLiteral("help:///[A-Za-z0-9_/.#-]+"));
        const QString folders = helpFolders().join(QLatin1Char('|'));
        const QRegularExpression pageLiteral(QStringLiteral("\"((?:%1)/[A-Za-z0-9_/-]+\\.html)\"").arg(folders));
        QStringList problems;
        int links = 0;
        for (const QString& top : {QStringLiteral("src"), QStringLiteral("platform"), QStringLiteral("resources")}) {
            QDirIterator files(kSourceDir + QLatin1Char('/') + top, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                if (!QRegularExpression(QStringLiteral("\\.(cpp|h|html|tsv|txt|json|forms|def)$")).match(path).hasMatch())
                    continue;
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                for (auto it = helpLink.globalMatch(text); it.hasNext(); ++links) {
                    const QString problem = checkHelpLink(it.next().captured(0));
                    if (!problem.isEmpty())
                        problems.append(path.mid(kSourceDir.size() + 1) + QStringLiteral(": ") + problem);
                }
                if (!path.endsWith(QLatin1String(".cpp")) && !path.endsWith(QLatin1String(".h")))
                    continue;
                for (auto it = pageLiteral.globalMatch(text); it.hasNext(); ++links) {
                    const QString page = it.next().captured(1);
                    if (!FenuHelp::isHelpPage(page))
                        problems.append(path.mid(kSourceDir.size() + 1) + QStringLiteral(": keine Hilfeseite: ") + page);
                }
            }
        }
        // The links of every page, the made ones too.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        for (const QString& page : HelpPages::instance().pages()) {
            for (auto it = href.globalMatch(HelpPages::instance().html(page)); it.hasNext(); ++links) {
                const QString target = it.next().captured(1);
                const QString problem = target.startsWith(QLatin1String("help:///"))
                                            ? checkHelpLink(target)
                                            : QStringLiteral("kein Link der Hilfe: ") + target;
                if (!problem.isEmpty())
                    problems.append(page + QStringLiteral(": ") + problem);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY2(links > 300, qPrintable(QString::number(links)));
    }

    // The walk finds a missing page and a missing anchor.
    void walkFindsAMissingPage()
    {
        QVERIFY(checkHelpLink(QStringLiteral("help:///gesetze/estg.html#p32a")).isEmpty());
        QVERIFY(!checkHelpLink(QStringLiteral("help:///gesetze/fehlt.html")).isEmpty());
        QVERIFY(!checkHelpLink(QStringLiteral("help:///gesetze/estg.html#p999")).isEmpty());
    }

    // Every help file opens at a start page that ships; the contents name
    // only pages that ship and hold the pages of the navigation and tools.
    void startPagesAndContents()
    {
        for (const char* file : {"fenuhilfe_est.xml", "fachhilfe.xml", "gesetze.xml", "urteile.xml",
                                 "verwaltungsanweisungen.xml", "bfh.xml", "fhelpvers18.xml", "anderes.xml", ""})
            QVERIFY2(HelpPages::instance().exists(FenuHelp::startPage(QString::fromLatin1(file))), file);
        QCOMPARE(FenuHelp::startPage(QStringLiteral("fhelpvers18.xml")), QStringLiteral("vers/index.html"));
        QStringList errors;
        std::unique_ptr<QStandardItemModel> model(KVO::HelpContents::makeModel(nullptr, &errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        for (const char* page : {"start/erste_schritte.html", "themen/ea.html", "formulare/n_n0001.html",
                                 "formulare/werkzeug_r9240.html", "bfh/vi_r_75_14.html"})
            QVERIFY2(KVO::HelpContents::findPage(model.get(), QString::fromLatin1(page)), page);

        const QByteArray broken("Eins | start/erste_schritte.html\n    Zu tief | start/erste_schritte.html\nZwei | fehlt.html\n");
        std::unique_ptr<QStandardItemModel> wrong(KVO::HelpContents::makeModel(nullptr, &errors, &broken));
        QCOMPARE(errors.size(), 2);
        QCOMPARE(wrong->rowCount(), 1);
    }

    // The table of texts: a doubled block and a line outside a block or of
    // an unknown key are reported; a concrete entry number finds "{n}".
    void textTable()
    {
        QStringList errors;
        const KVO::HelpPageTexts table = KVO::HelpPageTexts::read(
            "# Kommentar\nohne Block: x\n[A[M]\\B{n}]\nVordruck: Anlage X\nRecht: § 1\nUnbekannt: y\n[a[m]\\b{n}]\n", &errors);
        QCOMPARE(errors.size(), 3);
        QVERIFY(table.find(QStringLiteral("A[M]\\B{4}")));
        QCOMPARE(table.find(QStringLiteral("A[M]\\B{4}"))->officialForm, QStringLiteral("Anlage X"));
        QVERIFY(!table.find(QStringLiteral("A[M]\\C")));
    }

    // The search finds words by their beginning (or whole), ranks title hits
    // first, needs every word and leaves out one-letter words.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("first");
        QTest::newRow("a title") << "Entfernungspauschale" << false << "formulare/werkzeug_r9240.html";
        QTest::newRow("word beginning") << "zumutbare Belastung stufenweise" << false << "bfh/vi_r_75_14.html";
        QTest::newRow("letter case") << "ABFINDUNG" << false << "formulare/werkzeug_r9824.html";
        QTest::newRow("umlaut in capitals") << "HÄUSLICHES ARBEITSZIMMER" << false << "verwaltungsanweisungen/bmf_arbeitszimmer.html";
        QTest::newRow("whole word only") << "Entfernungspauschal" << true << "";
        QTest::newRow("every word") << "Entfernungspauschale Zahnersatz" << false << "";
        QTest::newRow("nothing") << "a" << false << "";
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, wholeWords);
        QFETCH(QString, first);
        const QVector<KVO::HelpIndex::Hit> hits = KVO::HelpIndex::instance().search(query, wholeWords);
        if (first.isEmpty())
            QVERIFY2(hits.isEmpty(), qPrintable(hits.value(0).page));
        else
            QCOMPARE(hits.value(0).page, first);
    }

    // The search of the help files: the program's help and the specialist
    // help apart, a narrowing text, the bar at the end.
    void findInTheHelpFiles()
    {
        QList<FenuHelp::Hit> hits;
        QProgressBar bar;
        const int all = FenuHelp::find(QStringLiteral("Planspielmodus"), &hits, true, true, false, &bar, QString());
        QVERIFY(all > 0);
        QCOMPARE(hits.size(), all);
        QCOMPARE(bar.value(), bar.maximum());
        QVERIFY(std::any_of(hits.begin(), hits.end(),
                            [](const FenuHelp::Hit& hit) { return hit.file == QLatin1String("tech/planspielmodus.html"); }));
        const int program = FenuHelp::find(QStringLiteral("Planspielmodus"), &hits, true, false, false, nullptr, QString());
        QVERIFY(std::all_of(hits.begin(), hits.end(),
                            [](const FenuHelp::Hit& hit) { return !hit.file.startsWith(QLatin1String("formulare/")); }));
        QVERIFY(program <= all);
        QCOMPARE(FenuHelp::find(QStringLiteral("Planspielmodus"), &hits, true, true, false, nullptr,
                                QStringLiteral("Zuduzuruzar")),
                 1);
        QCOMPARE(hits.value(0).file, QStringLiteral("tech/planspielmodus.html"));
    }

    // The help commands open their pages and panels; a page of another
    // folder or outside the help is refused and logged, an empty page is the
    // help file's start page.
    void helpCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("panel");
        QTest::newRow("contents") << 1601 << "start/inhalt_tech.html" << int(vnHelpCenter::Contents);
        QTest::newRow("index") << 1602 << "start/inhalt_tech.html" << int(vnHelpCenter::Index);
        QTest::newRow("search") << 1603 << "start/inhalt_tech.html" << int(vnHelpCenter::Search);
        QTest::newRow("first steps") << 1604 << "start/erste_schritte.html" << int(vnHelpCenter::Contents);
        QTest::newRow("specialist") << 1605 << "fach/index.html" << int(vnHelpCenter::Contents);
        QTest::newRow("law") << 1615 << "gesetze/index.html" << int(vnHelpCenter::Contents);
        QTest::newRow("glossary") << 1616 << "fach/abc.html" << int(vnHelpCenter::Index);
        QTest::newRow("elster") << 1679 << "tech/elster.html" << int(vnHelpCenter::Contents);
        QTest::newRow("cloud") << 1681 << "tech/tolmcloud_was_ist_fenutolmweb.html" << int(vnHelpCenter::Contents);
        QTest::newRow("support") << 1682 << "tech/support.html" << int(vnHelpCenter::Contents);
    }

    void helpCommands()
    {
        QFETCH(int, id);
        QFETCH(QString, page);
        QFETCH(int, panel);
        QVERIFY(vn_fenuHelp(nullptr, id, 1));
        vnHelpBrowser* browser = vnHelpBrowser::existing();
        QVERIFY(browser && browser->isVisible());
        QCOMPARE(browser->currentPage(), page);
        QCOMPARE(browser->helpCenter()->currentIndex(), panel);
        QVERIFY(browser->windowTitle().startsWith(QStringLiteral("Hilfe – ")));
        QVERIFY(!browser->pageView()->toPlainText().isEmpty());
    }

    void refusedPages()
    {
        KvoPlatformApi::LogCapture log;
        QVERIFY(!vn_fenuHelp(nullptr, 1606, 1));
        QVERIFY(!FenuHelp::call(QString(), 2, QStringLiteral("../etc/passwd.html")));
        QVERIFY(!FenuHelp::call(QString(), 2, QStringLiteral("tech/fehlt.html")));
        QVERIFY(!FenuHelp::call(QStringLiteral("../hilfe.xml"), 2, QStringLiteral("tech/index.html")));
        QCOMPARE(log.count(QStringLiteral("keine Hilfeseite")), 2);
        QVERIFY(!vnHelpBrowser::existing());
        QVERIFY(FenuHelp::call(QStringLiteral("gesetze.xml"), 2, QString()));
        QCOMPARE(vnHelpBrowser::existing()->currentPage(), QStringLiteral("gesetze/index.html"));
    }

    // The help window: the contents tree, the index and the search show
    // pages; a help link in a page opens the page in the window, its
    // history goes back; the page view reads nothing but help pages.
    void helpWindow()
    {
        QVERIFY(FenuHelp::call(QString(), 2, QStringLiteral("start/inhalt_tech.html")));
        vnHelpBrowser* browser = vnHelpBrowser::existing();
        vnHelpCenter* centre = browser->helpCenter();
        QCOMPARE(centre->objectName(), QStringLiteral("HelpCenter"));

        auto* contents = centre->findChild<QTreeView*>(QStringLiteral("helpContents"));
        const QStandardItem* first = KVO::HelpContents::findPage(centre->contentsModel(), QStringLiteral("start/erste_schritte.html"));
        QVERIFY(first);
        emit contents->clicked(first->index());
        QCOMPARE(browser->currentPage(), QStringLiteral("start/erste_schritte.html"));
        QCOMPARE(browser->windowTitle(), QStringLiteral("Hilfe – Erste Schritte"));

        centre->findChild<QLineEdit*>(QStringLiteral("helpSearchLine"))->setText(QStringLiteral("Abfindung"));
        centre->search(centre->searchLine()->text());
        QVERIFY(centre->resultModel()->rowCount() > 0);
        QVERIFY(centre->statusText().contains(QStringLiteral("gefunden")));
        auto* results = centre->findChild<QListView*>(QStringLiteral("helpResults"));
        emit results->clicked(centre->resultModel()->index(0, 0));
        QCOMPARE(browser->currentPage(), QStringLiteral("formulare/werkzeug_r9824.html"));
        centre->search(QStringLiteral("Quarkkeulchen"));
        QCOMPARE(centre->resultModel()->rowCount(), 0);
        QVERIFY(centre->statusText().contains(QStringLiteral("Keine Seite")));

        emit browser->pageView()->anchorClicked(QUrl(QStringLiteral("help:///gesetze/ao.html")));
        QCOMPARE(browser->currentPage(), QStringLiteral("gesetze/ao.html"));
        browser->pageView()->backward();
        QCOMPARE(browser->currentPage(), QStringLiteral("formulare/werkzeug_r9824.html"));

        QVERIFY(!browser->pageView()->showPage(QStringLiteral("fehlt/nichts.html")));
        QVERIFY(browser->pageView()->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("file:///etc/passwd"))).isNull());
        QVERIFY(browser->pageView()->loadResource(QTextDocument::ImageResource,
                                                  QUrl(QStringLiteral("qrc:/icons/ICON_HILFE.png"))).isNull());
        QCOMPARE(centre->refresh(), KVO::HelpIndex::instance().pageCount());
        QVERIFY(centre->statusText().contains(QStringLiteral("neu aufgebaut")));
    }

    // Help asked for in a modal dialog (a calculator's "Hilfe") is not
    // blocked by it: the window belongs to the dialog while it is shown and
    // stays open when it goes.
    void helpOverAModalDialog()
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        QVERIFY(FenuHelp::call(QString(), 2, QStringLiteral("start/erste_schritte.html")));
        vnHelpBrowser* browser = vnHelpBrowser::existing();
        QCOMPARE(browser->parentWidget(), &dialog);
        QVERIFY(browser->isWindow());
        dialog.hide();
        QVERIFY(vnHelpBrowser::existing());
        QVERIFY(browser->parentWidget() != &dialog);
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->currentPage(), QStringLiteral("start/erste_schritte.html"));
    }

    // The fly-out of legal sources lists pages that ship and opens them
    // through a help link.
    void legalSources()
    {
        QWidget anchor;
        auto* flyout = new kvoUrteilFlyout(&anchor);
        const QString text = flyout->findChild<QLabel*>(QStringLiteral("legalSources"))->text();
        for (const kvoUrteilFlyout::Topic& topic : kvoUrteilFlyout::topics()) {
            QVERIFY(text.contains(topic.title.toHtmlEscaped()));
            for (const QString& page : topic.pages) {
                QVERIFY2(HelpPages::instance().exists(page), qPrintable(page));
                QVERIFY(text.contains(QStringLiteral("help:///") + page));
            }
        }
        QVERIFY(text.contains(QStringLiteral("Zumutbare Belastung stufenweise berechnet")));
        flyout->close();
    }
};

FENU_TEST_MAIN(HelpTest)
#include "tst_help.moc"
