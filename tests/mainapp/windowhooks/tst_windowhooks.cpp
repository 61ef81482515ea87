// The main window's hooks around input dialogs: the computation after a
// save, the check after a close and the pop-ups.
#include "casefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "recordingwindow.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/notices/bds003.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "imports/tree/vnimporttreedialog.h"
#include "imports/tree/vnimporttreemodel.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QPointer>

#include <QCoreApplication>

using FenuTest::RecordingWindow;

namespace {

bool computationMarked()
{
    return vnOptionsGlobal::getBoolOption(OptionKey::TechhelpGlobalplausiNeedupdate);
}

} // namespace

class WindowHooksTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    // Which saved dialogs mark the computation for a new run.
    void checkAfterDataSaved_data()
    {
        QTest::addColumn<int>("childId");
        QTest::addColumn<bool>("noComputation");
        QTest::addColumn<bool>("marked");
        QTest::newRow("never touches the computation") << 17445 << false << false;
        QTest::newRow("range end") << 22023 << false << false;
        QTest::newRow("feeds the computation") << 17450 << false << true;
        QTest::newRow("pensions without a record") << 7534 << false << false;
        QTest::newRow("property set") << 17450 << true << false;
    }
    void checkAfterDataSaved()
    {
        QFETCH(int, childId);
        QFETCH(bool, noComputation);
        QFETCH(bool, marked);
        RecordingWindow window;
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::TechhelpGlobalplausiNeedupdate);
        zWinDialog dialog(QStringLiteral("PAGE"), childId);
        if (noComputation)
            dialog.setProperty("STEUERBERECHNUNG_NICHTDURCHFUEHREN", true);
        window.checkAfterDataSaved(&dialog);
        window.checkAfterDataSaved(nullptr);
        QCOMPARE(computationMarked(), marked);
    }

    // A notice's record has its own type number; plain records have none.
    void noticeRecordType()
    {
        CaseFixture fixture;
        Bds003_::registerRecordClass();
        DatenBase* notice = fixture.steuer()->GetDB(Bds003_::path(1), true);
        QVERIFY(notice);
        QCOMPARE(int(notice->typeNumber()), 148);
        QCOMPARE(int(fixture.steuer()->GetDB(QStringLiteral("Re_[M]\\Re0001_"), true)->typeNumber()), 0);
    }

    // After the pension dialog the empty first records go, unless the
    // second person's pension dialog is still on top.
    void pensionRecordsReleased()
    {
        CaseFixture fixture;
        RecordingWindow window;
        Steuer* steuer = fixture.steuer();
        QVERIFY(steuer->GetDB(QStringLiteral("Re_[M]\\Re0001_"), true));
        QVERIFY(steuer->GetDB(QStringLiteral("Re_[F]\\Re0001_"), true));
        auto* top = new zWinDialog(QStringLiteral("RE[F]\\RE0002"), 7534);
        GetFensterStack(1)->push(top);
        window.afterDialogClosed(7534, 0, true);
        QVERIFY(!steuer->GetDB(QStringLiteral("Re_[M]\\Re0001_")));
        QVERIFY(steuer->GetDB(QStringLiteral("Re_[F]\\Re0001_")));
        delete top;
        window.afterDialogClosed(7534, 0, true);
        QVERIFY(!steuer->GetDB(QStringLiteral("Re_[F]\\Re0001_")));
    }

    void checkGuiAfterClosePostsEvent()
    {
        RecordingWindow window;
        zWinDialog dialog(QStringLiteral("KI[M]\\KI0001"), 1125);
        dialog.setFlag(8);
        window.checkGuiAfterClose(&dialog);
        window.checkGuiAfterClose(nullptr);
        QVERIFY(window.closedDialogs.isEmpty());
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(window.closedDialogs, (QList<QVariantList>{{1125, 0, true}, {0, 0, true}}));
    }

    void closePopups()
    {
        RecordingWindow window;
        QPointer<vnImportTreeDialog> dialog =
            new vnImportTreeDialog(&window, new vnImportTreeModel(vnImportTree(vnImportTree::treeName())));
        dialog->show();
        window.setImportTreeDialog(dialog);
        QVERIFY((window.closePopups(6) & 6) == 6);
        QVERIFY(!window.importTreeDialog());
        QVERIFY(!dialog->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        // Nothing open: only the tool pop-over's flag, which is always sent.
        QCOMPARE(window.closePopups(4), 0ul);
    }

    // The dialog closed while a box of its own is open (a mode chosen in the
    // main window meanwhile), and the deletions that box's loop runs: the
    // dialog, and the box with it, go only once its work returned.
    void aCloseWhileTheDialogsBoxIsOpenWaitsForIt()
    {
        RecordingWindow window;
        QPointer<vnImportTreeDialog> dialog =
            new vnImportTreeDialog(&window, new vnImportTreeModel(vnImportTree(vnImportTree::treeName())));
        dialog->show();
        window.setImportTreeDialog(dialog);
        struct ClosingBox : KvoServices::UserInteraction
        {
            RecordingWindow* window = nullptr;
            QPointer<vnImportTreeDialog> dialog;
            bool dialogLived = false;
            KvoServices::UserAnswer ask(const KvoServices::UserRequest&) override
            {
                window->closePopups(6);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                dialogLived = !dialog.isNull();
                return KvoServices::UserAnswer::none();
            }
        } box;
        box.window = &window;
        box.dialog = dialog;
        KvoServices::UserInteraction* before = KvoServices::UserInteraction::install(&box);
        QCOMPARE(dialog->takeOver(), 0);
        KvoServices::UserInteraction::install(before);
        QVERIFY(box.dialogLived);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }
};

FENU_TEST_MAIN(WindowHooksTest)
#include "tst_windowhooks.moc"
