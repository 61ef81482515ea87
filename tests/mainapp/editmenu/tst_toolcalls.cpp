#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/navigation/vnnavidefinition.h"
#include "interview/personenlist.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/auswahl.h"
#include "plausi/kvoplausilisten.h"
#include "plausi/kvoplausilistmodel.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPointer>

namespace {

using FenuTest::RecordingWindow;

const QString kPlausiDone = QStringLiteral("PlausiDoneInSession");

int send(QWidget& window, unsigned id, unsigned parameter = 0)
{
    return int(SendQtWmCommand(window, id, parameter));
}

// The tools of the test: a tool dialog, the paper notice, a printing dialog
// (opened by 9424 and 9632 alike) and their form.
const vnNaviDefinition& testTools()
{
    static const vnNaviDefinition definition = [] {
        QStringList errors;
        vnNaviDefinition read = vnNaviDefinition::fromJson(
            R"({"trees": [{"name": "Test", "modes": ["0x80000000"], "default": "KONT[M]\\STAMM001",
                         "topics": [{"id": 1, "key": "KONT[M]\\STAMM001", "title": "Stamm"}]}],
                "tools": [{"id": 9232, "key": "KONT[M]\\STAMM001"},
                                      {"id": 9736, "key": "NB[M]\\PAPIERBESCHEID1"},
                                      {"id": 9424, "key": "KONT_EUER[M]\\EUR0001"}]})",
            &errors);
        if (!errors.isEmpty())
            qFatal("%s", qPrintable(errors.join(QLatin1Char('\n'))));
        return read;
    }();
    return definition;
}

// The dialog path of the input dialog a frame holds.
QString framedPath(QDialog& frame)
{
    auto* dialog = frame.findChild<zWinDialog*>();
    return dialog ? dialog->getDlgPath() : QString();
}

} // namespace

class ToolCallsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        vnDialogFactory::getDialogFactory()->setNaviDefinition(&testTools());
    }

    void cleanup()
    {
        kvoPlausilistenFlyout::kill();
        kvoPlausilistenDialog::kill();
        vnDialogFactory::getDialogFactory()->setNaviDefinition(nullptr);
        GetFensterStack(1)->KillAll();
        ModeFixture::cleanUp();
    }

    // Aliases are posted as their target; 9304 is a tool of its own group,
    // never its alias row's.
    void aliases_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("posted");
        QTest::newRow("19720") << 19720 << QList<int>{19720, 9528};
        QTest::newRow("19560") << 19560 << QList<int>{19560, 9528};
        QTest::newRow("20040, the last row") << 20040 << QList<int>{20040, 9560};
        QTest::newRow("9304 in its group") << 9304 << QList<int>{9304};
    }

    void aliases()
    {
        QFETCH(int, id);
        QFETCH(QList<int>, posted);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, unsigned(id)), 1);
        QCOMPARE(window.postedCommands().mid(0, posted.size()), posted);
    }

    // An id of the tool range in no group goes on to the next handler.
    void idOfNoTool()
    {
        RecordingWindow window;
        vnCommandEvt evt(&window, 9999);
        QCOMPARE(ToolCalls(window).call(&evt), 0);
    }

    void plausiLists_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asDialog");
        QTest::addColumn<bool>("doneInSession");
        QTest::newRow("1330") << 1330 << QStringLiteral("Prüfung der Eingaben") << false << true;
        QTest::newRow("1331") << 1331 << QStringLiteral("Prüfung der Eingaben (Tipps und Hinweise)") << false << true;
        QTest::newRow("1332") << 1332 << QStringLiteral("Prüfung der Eingaben  (Fehler)") << false << false;
        QTest::newRow("1333") << 1333 << QStringLiteral("Prüfung der Eingaben (ELSTER)") << false << false;
        QTest::newRow("1390") << 1390 << QStringLiteral("Prüfung der Eingaben (ELSTER)") << false << false;
        QTest::newRow("1337") << 1337 << QStringLiteral("Hinweise zu abgerufenen Belegen") << true << false;
        QTest::newRow("1210") << 1210 << QStringLiteral("Übersicht der nicht markierten Themen") << false << true;
        QTest::newRow("1212") << 1212 << QStringLiteral("Übersicht der nicht bearbeiteten Themen") << true << true;
    }

    // Each list opens in its form with its text; four of them note that the
    // input check ran in this session.
    void plausiLists()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(bool, asDialog);
        QFETCH(bool, doneInSession);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, unsigned(id)), 1);
        QWidget* shown = asDialog ? static_cast<QWidget*>(kvoPlausilistenDialog::instance()) : kvoPlausilistenFlyout::instance();
        QVERIFY(shown);
        QCOMPARE(asDialog ? kvoPlausilistenFlyout::instance() : static_cast<QWidget*>(kvoPlausilistenDialog::instance()),
                 nullptr);
        QStringList labels;
        for (QLabel* label : shown->findChildren<QLabel*>())
            labels.append(label->text());
        QVERIFY2(labels.contains(text), qPrintable(labels.join(QLatin1Char('|'))));
        QCOMPARE(vnOptionsGlobal::getOptionData(kPlausiDone, OptionSection::Private).toInt(), doneInSession ? 1 : 0);
    }

    // "Prüfung der Eingaben" leaves the field it sends the user to in view:
    // the list moves off it; Escape in the list closes the list. The same for
    // a list in a window of its own.
    void inputCheckLeavesTheFieldInView_data()
    {
        QTest::addColumn<bool>("asWindow");
        QTest::newRow("fly-out") << false;
        QTest::newRow("window") << true;
    }

    void inputCheckLeavesTheFieldInView()
    {
        QFETCH(bool, asWindow);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.resize(1400, 900);
        window.show();
        QPointer<QWidget> shown;
        kvoPlausilistenView* list = nullptr;
        if (asWindow) {
            kvoPlausilistenDialog* dialog = kvoPlausilistenDialog::open(&window, QStringLiteral("Prüfung der Eingaben"),
                                                                        0x3e7801, 31, false, false, 3);
            shown = dialog;
            list = dialog->listView();
        } else {
            QCOMPARE(send(window, CommandId::InputCheck), 1);
            shown = kvoPlausilistenFlyout::instance();
            list = kvoPlausilistenFlyout::listView();
        }
        QVERIFY(shown && list && list->shown()->rowCount() > 0);
        int row = -1;
        for (int i = 0; i < list->shown()->rowCount() && row < 0; ++i) {
            if (!list->shown()->index(i, 0).data(kvoPlausiListModel::FieldRole).toString().isEmpty())
                row = i;
        }
        QVERIFY(row >= 0);
        QRect field;
        connect(list, &kvoPlausilistenView::formOpened, this, [&field](const QRect& place) { field = place; });
        list->openEntry(row);
        QVERIFY(!field.isNull());
        // The list stands over the field when the user chooses its entry.
        shown->move(field.topLeft() - QPoint(20, 20));
        QVERIFY(shown->frameGeometry().intersects(field));
        list->openEntry(row);
        QVERIFY(shown->isVisible());
        QVERIFY2(!shown->frameGeometry().intersects(field), "the list covers the field");

        list->view()->setFocus();
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QVERIFY(!shown || !shown->isVisible());
    }

    // 1333 reuses a fly-out of its filter mode; 1390 always closes it first.
    // The full check counts as done: filing asks about it again only after
    // the next change.
    void flyoutReuse()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::TechhelpGlobalplausiNeedupdate);
        send(window, CommandId::InputCheck);
        QVERIFY(!vnOptionsGlobal::getBoolOption(OptionKey::TechhelpGlobalplausiNeedupdate));
        QPointer<QWidget> full = kvoPlausilistenFlyout::instance();
        send(window, CommandId::InputCheckElster);
        QVERIFY(!full);
        QPointer<QWidget> elster = kvoPlausilistenFlyout::instance();
        send(window, CommandId::InputCheckElster);
        QCOMPARE(kvoPlausilistenFlyout::instance(), elster.data());
        send(window, CommandId::ElsterCheckFresh);
        QVERIFY(!elster);
        QCOMPARE(kvoPlausilistenFlyout::GetFiltermode(), 0x10002);
    }

    // The factory's frame settings are back after every group, the paper
    // notice among them; 9632 opens what 9424 opens.
    void factorySettingsRestored()
    {
        vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
        factory->setDlgFrameWithStatusbar(true);
        factory->setDefaultWinMode(3);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        QStringList framed;
        const auto record = [&framed](QDialog& frame) {
            framed.append(framedPath(frame));
            return int(QDialog::Rejected);
        };
        answers.answerDialog(record).answerDialog(record).answerDialog(record).answerDialog(record);
        KvoPlatformApi::LogCapture log;
        for (int id : {9232, 9736, 9424, 9632}) {
            QCOMPARE(send(window, unsigned(id)), 1);
            QVERIFY(factory->getDlgFrameWithStatusbar());
            QCOMPARE(factory->getDefaultWinMode(), 3);
        }
        QVERIFY(!log.contains(QStringLiteral("Dialog konnte nicht erzeugt werden")));
        QCOMPARE(framed, (QStringList{QStringLiteral("KONT[M]\\STAMM001"), QStringLiteral("NB[M]\\PAPIERBESCHEID1"),
                                      QStringLiteral("KONT_EUER[M]\\EUR0001"), QStringLiteral("KONT_EUER[M]\\EUR0001")}));
    }

    // The spouse's calendar and gross-net calculator in a case without a
    // spouse say so and open nothing; with a spouse they are not refused.
    void spouseCommandsNeedASpouse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refused");
        QTest::newRow("single") << int(FS_LEDIG) << true;
        QTest::newRow("married") << int(FS_VERHEIRATET) << false;
    }

    void spouseCommandsNeedASpouse()
    {
        QFETCH(int, status);
        QFETCH(bool, refused);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(status));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2010, 5, 1)));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        for (const char* key : {"calendar.spouse", "tools.grossnetspouse"}) {
            const vnCommandDef* command = vnCommandDefinition::instance().command(QLatin1String(key));
            QVERIFY(command);
            KvoServices::ScriptedUserInteraction script;
            send(window, command->id);
            const bool said = !script.transcript().isEmpty()
                              && script.transcript().first().text.contains(QStringLiteral("keinen Ehegatten"));
            QVERIFY2(said == refused, key);
            if (refused)
                QVERIFY2(QApplication::activeModalWidget() == nullptr && !GetFensterStack(1)->GetTop(), key);
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget != &window && widget->isVisible())
                    widget->close();
            }
            GetFensterStack(1)->KillAll();
        }
    }

    void printDialogFlags()
    {
        QCOMPARE(ToolCalls::printDialogFlags(9424), 0x2e802);
        QCOMPARE(ToolCalls::printDialogFlags(9264), 0x2f00a);
        QCOMPARE(ToolCalls::printDialogFlags(9808), 0x2f00a);
    }
};

FENU_TEST_MAIN(ToolCallsTest)
#include "tst_toolcalls.moc"
