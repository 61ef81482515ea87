#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/dialogs/dbdialog.h"
#include "gui/dialogs/verwaltung.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/menu/menu_buchungen.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDate>
#include <QDialog>

namespace {

using FenuTest::RecordingWindow;

const QString kLockTitle = QStringLiteral("Festschreiben der Buchungen erforderlich");

// Accounts that count the due-booking runs and answer a fixed number.
class CountingAccounts : public KontoGlobal
{
public:
    using KontoGlobal::KontoGlobal;
    int regelmaessigBuchen(int kind, int flags) override
    {
        runs.append({kind, flags});
        return answer;
    }
    QList<QPair<int, int>> runs;
    int answer = 1;
};

// A bookkeeping whose invoice wizard answers from a list.
class ScriptedEur : public EurModule
{
public:
    int postInvoices() override { return answers.isEmpty() ? 0 : answers.takeFirst(); }
    QList<int> answers;
};

class CountingSource : public DBDataSource
{
public:
    void Requery() override { ++requeries; }
    int GetStatus() const override { return status; }
    int requeries = 0;
    int status = 0;
};

// The booking entry on top of the window stack.
class BookingDialog : public DBDialog
{
public:
    BookingDialog(const QString& path, CountingSource* source) : DBDialog(path, 0), m_source(source) {}
    DBDataSource* dataSource() const override { return m_source; }

private:
    CountingSource* m_source;
};

CountingAccounts* installAccounts()
{
    auto accounts = std::make_unique<CountingAccounts>(ProjektIndex::activeIndex());
    return static_cast<CountingAccounts*>(KontoGlobal::install(ProjektIndex::activeIndex(), std::move(accounts)));
}

} // namespace

class EditMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")}); }
    void cleanup()
    {
        GetFensterStack(1)->KillAll();
        ModeFixture::cleanUp();
    }

    void lockDate_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<bool>("infoOnly");
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QDate>("after");
        QTest::newRow("second quarter") << 0 << 2 << false << QDate() << QDate(2017, 6, 30);
        QTest::newRow("February") << 2 << 0 << false << QDate() << QDate(2017, 2, 28);
        QTest::newRow("quarter wins over month") << 5 << 4 << false << QDate() << QDate(2017, 12, 31);
        QTest::newRow("later than the lock") << 0 << 2 << false << QDate(2017, 3, 31) << QDate(2017, 6, 30);
        QTest::newRow("earlier than the lock") << 2 << 0 << false << QDate(2017, 3, 31) << QDate(2017, 3, 31);
        QTest::newRow("same as the lock") << 3 << 0 << false << QDate(2017, 3, 31) << QDate(2017, 3, 31);
        QTest::newRow("month 13") << 13 << 0 << false << QDate() << QDate();
        QTest::newRow("no period") << 0 << 0 << false << QDate() << QDate();
        QTest::newRow("quarter 5") << 0 << 5 << false << QDate() << QDate();
        QTest::newRow("negative quarter") << 6 << -1 << false << QDate() << QDate();
        QTest::newRow("info only") << 0 << 2 << true << QDate() << QDate();
    }

    // A lock moves only forward to the end of a valid period, with a box
    // that names the day; a lock cannot be undone, so anything else writes
    // nothing.
    void lockDate()
    {
        QFETCH(int, month);
        QFETCH(int, quarter);
        QFETCH(bool, infoOnly);
        QFETCH(QDate, before);
        QFETCH(QDate, after);
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
        QVERIFY(accounts);
        accounts->setSteuerjahr(2017);
        if (before.isValid())
            accounts->setFestgeschriebenBis(before);
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        window.festschreibungsdatumSetzenNachUstVA(month, quarter, infoOnly);
        QCOMPARE(accounts->getFestgeschriebenBis(nullptr), after);
        const bool locked = after.isValid() && after != before;
        QCOMPARE(answers.transcript().size(), locked || infoOnly ? 1 : 0);
        if (locked)
            QVERIFY(answers.last().text.contains(QStringLiteral("bis einschließlich ") + after.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" festgeschrieben")));
        if (infoOnly)
            QVERIFY(answers.last().text.startsWith(QStringLiteral("<p>Falls die gerade übermittelte")));
        if (!answers.transcript().isEmpty())
            QCOMPARE(answers.last().title, kLockTitle);
    }

    void leapYearFebruary() { QCOMPARE(BookingSlots::lockDate(2, 0, 2016), QDate(2016, 2, 29)); }

    void takeoverTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("failed") << 1220 << -1 << QString();
        QTest::newRow("none") << 1220 << 0 << QStringLiteral("Es wurden keine Werte in die Umsatzsteuer-Voranmeldung übernommen.");
        QTest::newRow("one") << 1223 << 1 << QStringLiteral("Es wurde ein Wert in die Einnahmen-Überschuss-Rechnung übernommen.");
        QTest::newRow("two") << 1220 << 2 << QStringLiteral("Es wurden 2 Werte in die Umsatzsteuer-Voranmeldung übernommen.");
        QTest::newRow("other form") << 1250 << 2 << QStringLiteral("Es wurden 2 Werte in das Formular übernommen.");
    }

    void takeoverTexts()
    {
        QFETCH(int, id);
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(BookingSlots::takeoverText(id, n), text);
    }

    void takeoverBox_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("boxes");
        QTest::newRow("profit determination") << quint32(PROGRAM_MODE::EUE) << 1;
        QTest::newRow("determination return") << quint32(PROGRAM_MODE::GEF_ONLY) << 0;
    }

    // A case without bookings takes nothing over: the true "none" shows
    // with the reason, except in the determination return, which shows no
    // box.
    void takeoverBox()
    {
        QFETCH(quint32, mode);
        QFETCH(int, boxes);
        KVO::Project::setCurrentModi(mode);
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        KvoPlatformApi::LogCapture log;
        window.uebernahmeAusEUR(1220, QString(), false);
        QCOMPARE(answers.transcript().size(), boxes);
        if (boxes)
            QCOMPARE(answers.last().text, QStringLiteral("Es wurden keine Werte in die Umsatzsteuer-Voranmeldung übernommen. "
                                                         "Die Buchhaltung dieses Falls enthält noch keine Buchungen der "
                                                         "Einnahmen-Überschuss-Rechnung."));
        QVERIFY(!log.contains(QStringLiteral("isModiActive( PROGRAM_MODE::EUE ) ||")));
    }

    void bookingGuard_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("browsing the entry") << QStringLiteral("BUCH[M]\\BUCH010") << 0 << false;
        QTest::newRow("editing a record") << QStringLiteral("BUCH[M]\\BUCH010") << 1 << true;
        QTest::newRow("booking from the entry") << QStringLiteral("BUCH[M]\\BUCH010\\BUCH011") << 0 << true;
        QTest::newRow("another dialog") << QStringLiteral("REB[M]\\REB001") << 1 << false;
    }

    // A booking being entered blocks the recurring bookings; otherwise they
    // run and the booking entry shows them.
    void bookingGuard()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(bool, blocked);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        CountingAccounts* accounts = installAccounts();
        CountingSource source;
        source.status = status;
        GetFensterStack(1)->push(new BookingDialog(path, &source));
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(QMetaObject::invokeMethod(&window, "slotRegelmaessigBuchen", Qt::DirectConnection));
        QCOMPARE(accounts->runs.isEmpty(), blocked);
        QCOMPARE(answers.transcript().size(), blocked ? 1 : 0);
        if (blocked)
            QCOMPARE(answers.last().text, QStringLiteral("Bitte schließen Sie den aktuellen Buchungssatz, bevor Sie "
                                                         "regelmäßige Buchungen verarbeiten."));
        else
            QCOMPARE(accounts->runs, (QList<QPair<int, int>>{{2, 1}}));
        QCOMPARE(source.requeries, !blocked && path.contains(QLatin1String("BUCH010")) ? 1 : 0);
    }

    // The invoice wizard runs again after each 2 and ends on anything else.
    void invoiceLoop()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_REBU"));
        ScriptedEur eur;
        eur.answers = {2, 2, 1, 2};
        struct Restore
        {
            EurModule* windows;
            ~Restore() { EurModule::install(windows); }
        } restore{EurModule::install(&eur)};
        CountingSource source;
        GetFensterStack(1)->push(new BookingDialog(QStringLiteral("BUCH[M]\\BUCH010"), &source));
        RecordingWindow window;
        QVERIFY(QMetaObject::invokeMethod(&window, "slotRechnungenVerbuchen", Qt::DirectConnection));
        QCOMPARE(eur.answers, QList<int>{2});
        QCOMPARE(source.requeries, 3);
    }

    void bookkeepingWindowsCancelled_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("taxYear");
        QTest::addColumn<QString>("window");
        QTest::newRow("year-end closing") << int(CommandId::YearEndClosing) << 2017 << "jahresabschluss";
        QTest::newRow("year-end closing before 2010") << int(CommandId::YearEndClosing) << 2009 << QString();
        QTest::newRow("locking") << int(CommandId::LockBookings) << 2017 << "festschreiben";
    }

    // In the profit determination the bookkeeping's windows are offered (the
    // old closing asks with its summary); cancelled, nothing is closed or
    // locked.
    void bookkeepingWindowsCancelled()
    {
        QFETCH(int, id);
        QFETCH(int, taxYear);
        QFETCH(QString, window);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        accounts->setSteuerjahr(taxYear);
        RecordingWindow recording;
        KvoServices::ScriptedUserInteraction answers;
        QString shown;
        if (window.isEmpty())
            answers.answerChoice(KVO::DialogButton::No);
        else
            answers.answerDialog([&shown](QDialog& dialog) {
                shown = dialog.objectName();
                return int(QDialog::Rejected);
            });
        KvoPlatformApi::LogCapture log;
        recording.bearbeiten_activated(id);
        QCOMPARE(answers.pendingAnswers(), 0);
        QCOMPARE(shown, window);
        if (window.isEmpty())
            QCOMPARE(answers.last().title, QStringLiteral("Jahresabschluss 2009"));
        QVERIFY(!log.contains(QStringLiteral("isModiActive( PROGRAM_MODE::EUE )")));
        QCOMPARE(accounts->getJahresabschluss(), 0);
        QVERIFY(!accounts->getFestgeschriebenBis(nullptr).isValid());
    }

    // With the guide on the theme filter is left alone entirely.
    void themeFilterWithGuide()
    {
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::Lotse);
        RecordingWindow window;
        KvoPlatformApi::LogCapture log;
        KvoServices::ScriptedUserInteraction answers;
        window.bearbeiten_activated(CommandId::GuideAndMainFilter);
        QVERIFY(!log.contains(QStringLiteral("closePopups")));
        QVERIFY(!log.contains(QStringLiteral("filterDlgPur")));
        QVERIFY(answers.transcript().isEmpty());
    }

    void clearFilters_data()
    {
        QTest::addColumn<int>("mainFilter");
        QTest::addColumn<int>("subFilter");
        QTest::addColumn<int>("flag");
        const int none = Steuer::kNoFilter;
        QTest::newRow("main filter set") << 0x20 << none << 1;
        QTest::newRow("sub filter set") << none << 3 << 1;
        QTest::newRow("none set") << none << none << 0;
    }

    void clearFilters()
    {
        QFETCH(int, mainFilter);
        QFETCH(int, subFilter);
        QFETCH(int, flag);
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setMainFilter(mainFilter);
        steuer->setSubFilter(subFilter);
        RecordingWindow window;
        window.bearbeiten_activated(CommandId::ClearFilters);
        QCOMPARE(steuer->getMainFilter(), int(Steuer::kNoFilter));
        QCOMPARE(steuer->getSubFilter(), int(Steuer::kNoFilter));
        QCOMPARE(window.editMenuFlag(), flag);
    }

    // 1208 reopens the form changed last, by the case's protocol.
    void reopenLastChangedForm()
    {
        ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
        protocol->Add(Protokoll_::DatenGeaendert, 0, QStringLiteral("N[M]\\N0001"));
        protocol->Add(Protokoll_::DatenGeaendert, 0, QString());
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.bearbeiten_activated(CommandId::ReopenLastChangedForm);
        zWinDialog* top = GetFensterStack(1)->GetTop();
        QVERIFY(top);
        QCOMPARE(top->getDlgPath(), QStringLiteral("N[M]\\N0001"));
    }
};

FENU_TEST_MAIN(EditMenuTest)
#include "tst_editmenu.moc"
