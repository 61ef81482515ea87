// The help as the user reaches it from the main window: F1 on a form and on
// a topic page, the help commands, the manual, the legal sources and the
// videos.
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/commands/wmcommand.h"
#include "core/project/project.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/help/kvourteilflyout.h"
#include "gui/help/vnhelpbrowser.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/helpcommands.h"
#include "gui/links/progexec.h"
#include "gui/links/runfile.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using FenuTest::RecordingWindow;
using KvoServices::ScriptedUserInteraction;

namespace {

// Sends the command and delivers what it posted, as the event loop would.
void run(QWidget& window, unsigned id)
{
    SendQtWmCommand(window, id, 0);
    QCoreApplication::sendPostedEvents();
}

QString shownPage()
{
    vnHelpBrowser* browser = vnHelpBrowser::existing();
    return browser && browser->isVisible() ? browser->currentPage() : QString();
}

} // namespace

class HelpCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingWindow> m_window;

private slots:
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        m_window = std::make_unique<RecordingWindow>(RecordingWindow::RunsAsTheProgram);
    }

    void cleanup()
    {
        if (vnHelpBrowser* browser = vnHelpBrowser::existing())
            delete browser;
        m_window.reset();
        ModeFixture::cleanUp();
    }

    // F1 ("Hilfe zur Seite") on the wage form opens the form's help page;
    // on a spouse's form the same page.
    void formHelpOnF1_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("page");
        QTest::newRow("wage") << "N[M]\\N0001" << "formulare/n_n0001.html";
        QTest::newRow("spouse's wage") << "N[F]\\N0001" << "formulare/n_n0001.html";
        QTest::newRow("child") << "AA[M]\\KI0000\\KI0001{1}" << "formulare/aa_ki0000_ki0001.html";
    }

    void formHelpOnF1()
    {
        QFETCH(QString, form);
        QFETCH(QString, page);
        QVERIFY(vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(form));
        run(*m_window, CommandId::ContextHelp);
        QCOMPARE(shownPage(), page);
        QVERIFY(vnHelpBrowser::existing()->pageView()->toPlainText().contains(QStringLiteral("Rechtsgrundlage")));
    }

    // Without a form: the page of the topic on screen, else the specialist
    // help's start page.
    void contextHelpWithoutAForm()
    {
        GetFensterStack(1)->KillAll();
        run(*m_window, CommandId::ContextHelp);
        QCOMPARE(shownPage(), QStringLiteral("fach/index.html"));
    }

    // The help commands of the menu answer with their pages, none from the
    // ledger.
    void helpMenu_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("page");
        QTest::newRow("Hilfe: Inhalt") << 1601 << "start/inhalt_tech.html";
        QTest::newRow("Hilfe: Erste Schritte") << 1604 << "start/erste_schritte.html";
        QTest::newRow("Hilfe: Steuer-ABC") << 1616 << "fach/abc.html";
        QTest::newRow("Versionshinweise") << 1683 << "vers/index.html";
        QTest::newRow("ELSTER-Hilfeseite") << 3431 << "tech/elster.html";
    }

    void helpMenu()
    {
        QFETCH(int, id);
        QFETCH(QString, page);
        KvoServices::vn_resetNotAvailableLog();
        ScriptedUserInteraction script;
        run(*m_window, unsigned(id));
        QCOMPARE(shownPage(), page);
        QVERIFY(script.transcript().isEmpty());
    }

    // The manual's code by command and edition.
    void manualCodes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("code");
        QTest::newRow("1609 logbook") << 1609 << 1 << true << "" << "fabu";
        QTest::newRow("1609 reduction, any line") << 1609 << 3 << true << "" << "freib";
        QTest::newRow("1609 cash accounting") << 1609 << 18 << false << "" << "eur";
        QTest::newRow("1609 own line") << 1609 << 2 << false << "" << "hort";
        QTest::newRow("1609 second line, own manual") << 1609 << 17 << true << "NV_*_OMRA" << "handbuch";
        QTest::newRow("1609 second line") << 1609 << 17 << true << "" << "nuv";
        QTest::newRow("1610 always") << 1610 << 2 << true << "" << "eur";
        QTest::newRow("1611 own line") << 1611 << 2 << false << "" << "horqfb";
        QTest::newRow("1611 guide") << 1611 << 17 << true << "NV_STD_OMRA" << "steuerratgeber";
        QTest::newRow("1611 handbook") << 1611 << 17 << true << "*JEV*" << "Handbuch";
        QTest::newRow("1611 second line") << 1611 << 17 << true << "" << "nuvfb";
        QTest::newRow("no manual") << 1612 << 2 << false << "" << "";
    }

    void manualCodes()
    {
        QFETCH(int, id);
        QFETCH(int, kind);
        QFETCH(bool, secondLine);
        QFETCH(QString, edition);
        QFETCH(QString, code);
        QCOMPARE(HelpCommands::manualCode(id, kind, secondLine, [&edition](const QString& pattern) { return pattern == edition; }),
                 code);
        // The build makes a PDF of every code.
        QFile table(QStringLiteral(FENU_SOURCE_DIR "/resources/help/handbuch/handbuecher.tsv"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        QVERIFY(code.isEmpty() || QString::fromUtf8(table.readAll()).contains(QLatin1Char('\n') + code + QLatin1Char('\t')));
    }

    // "Handbuch" opens the edition's PDF of the manual folder beside the
    // program; a missing one is reported, nothing else opens.
    void manualOpensItsPdf_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("opened");
        QTest::newRow("1609") << 1609 << true << "handbuch/hort.pdf";
        QTest::newRow("1610") << 1610 << true << "handbuch/eur.pdf";
        QTest::newRow("missing") << 1609 << false << "";
    }

    void manualOpensItsPdf()
    {
        QFETCH(int, id);
        QFETCH(bool, present);
        QFETCH(QString, opened);
        QTemporaryDir install;
        QDir().mkpath(install.filePath(QStringLiteral("handbuch")));
        for (const char* name : {"hort.pdf", "eur.pdf"}) {
            QFile file(install.filePath(QStringLiteral("handbuch/") + QLatin1String(name)));
            if (present)
                QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString seen;
        setRunFileOpenerForTests([&seen](const QString& file) {
            seen = file;
            return true;
        });
        qputenv("FENU_INSTALL_DIR", install.path().toLocal8Bit());
        ScriptedUserInteraction script;
        run(*m_window, unsigned(id));
        qunsetenv("FENU_INSTALL_DIR");
        setRunFileOpenerForTests(nullptr);
        QCOMPARE(seen, opened.isEmpty() ? QString() : install.filePath(opened));
        QCOMPARE(script.transcript().size(), present ? 0 : 1);
        QCOMPARE(ProgExec::pathOf(QStringLiteral("../x.pdf"), QStringLiteral("handbuch")), QString());
        QCOMPARE(ProgExec::pathOf(QStringLiteral("hort.pdf"), QStringLiteral("bin")), QString());
    }

    // "Urteile und Gesetze" opens the fly-out of legal sources.
    void legalSources()
    {
        run(*m_window, CommandId::LegalSourcesFlyout);
        bool shown = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown = shown || (qobject_cast<kvoUrteilFlyout*>(widget) && widget->isVisible());
        QVERIFY(shown);
    }

    // "Videos": none ship; the user learns it in one sentence and may open
    // the first steps instead.
    void videos()
    {
        ScriptedUserInteraction script;
        script.answerNothing();
        m_window->callVideoBrowser();
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("keine Videos")));
        QVERIFY(shownPage().isEmpty());
        script.answerChoice(int(KVO::DialogButton::Yes));
        m_window->callVideoBrowser();
        QCOMPARE(shownPage(), QStringLiteral("start/erste_schritte.html"));
        for (const char* operation : {"vnFhoMainWindow::callVideoBrowser", "vnFhoMainWindow::vn_fenuHelp",
                                      "vnFhoMainWindow::showManual", "vnFhoMainWindow::kvoUrteilFlyout", "KVO::FenuHelp::find"})
            QVERIFY2(!KvoServices::findNotBuilt(QLatin1String(operation)), operation);
    }
};

FENU_TEST_MAIN(HelpCommandsTest)
#include "tst_helpcommands.moc"
