// The case's calendar: the window per person, the appointments kept with
// the case, the deadline dialogs and their records.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/project/project.h"
#include "gui/calendar/terminkalender.h"
#include "gui/calendar/terminkalender2.h"
#include "gui/calendar/vncalendardialog.h"
#include "interview/calendar/termine.h"
#include "interview/calendar/vncalendarhelper.h"
#include "interview/calendar/vorgabetermine.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>

using KvoServices::ScriptedUserInteraction;

namespace {

const QString kTaxpayer = QStringLiteral("Aa_[M]\\Aa0001_\\");

vnTermin termin(const QDate& date, const QString& title, BesitzerType owner = BesitzerMann)
{
    vnTermin made;
    made.date = date;
    made.title = title;
    made.owner = owner;
    return made;
}

// Fills the own-deadline form and presses "OK".
ScriptedUserInteraction::DialogStep enterTermin(const QString& date, const QString& title)
{
    return [date, title](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("terminDatum"))->setText(date);
        dialog.findChild<QLineEdit*>(QStringLiteral("terminTitel"))->setText(title);
        dialog.accept();
        return dialog.result();
    };
}

} // namespace

class CalendarTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FenuTest::RecordingWindow> m_window;

    Steuer* activeCase() { return GetSteuerPtr(ProjektIndex::activeIndex()); }
    // The calendar window while it lives.
    vnCalendarDialog* calendar()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<vnCalendarDialog*> open = m_window->findChildren<vnCalendarDialog*>();
        return open.isEmpty() ? nullptr : open.first();
    }
    void setNames(const QString& first, const QString& last)
    {
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Vorname"), DatenTyp(first));
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Name"), DatenTyp(last));
    }

private slots:
    void init()
    {
        ModeFixture::startWith();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        m_window = std::make_unique<FenuTest::RecordingWindow>();
        vn_neuesProjekt(ProjektIndex::activeIndex());
    }

    void cleanup()
    {
        m_window.reset();
        ModeFixture::cleanUp();
    }

    // What the appointment form takes: a date that exists, a time or none,
    // a title.
    void entryChecks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("storable");
        QTest::newRow("whole day") << "15.05.2018" << "" << "Steuerberater" << true;
        QTest::newRow("with time") << "15.05.2018" << "09:30" << "Steuerberater" << true;
        QTest::newRow("31 February") << "31.02.2018" << "" << "Steuerberater" << false;
        QTest::newRow("no date") << "" << "" << "Steuerberater" << false;
        QTest::newRow("hour 25") << "15.05.2018" << "25:00" << "Steuerberater" << false;
        QTest::newRow("blank title") << "15.05.2018" << "" << "   " << false;
    }
    void entryChecks()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, title);
        QFETCH(bool, storable);
        QCOMPARE(vnTermin::checkEntry(date, time, title).isEmpty(), storable);
    }

    // One window: a second call only brings it up, for its first owner; the
    // name is "Last, First", or the first name alone.
    void oneWindowPerCase()
    {
        setNames(QStringLiteral("Max"), QStringLiteral("Muster"));
        m_window->openKalender(BesitzerMann);
        const QPointer<vnCalendarDialog> first = calendar();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("Termine: Muster, Max"));
        m_window->openKalender(BesitzerFrau);
        QCOMPARE(calendar(), first.data());
        QCOMPARE(first->appointmentOwner(), BesitzerMann);
        QCOMPARE(m_window->findChildren<vnCalendarDialog*>().size(), 1);

        first->close();
        QVERIFY(!calendar());
        setNames(QStringLiteral("Max"), QString());
        m_window->openKalender(BesitzerFrau);
        QCOMPARE(calendar()->personName(), QStringLiteral("Max"));
        QCOMPARE(calendar()->appointmentOwner(), BesitzerFrau);
    }

    // An own deadline goes into the case, marked changed; one on 31.02.
    // gives a hint and stores nothing.
    void changesGoIntoTheCase()
    {
        m_window->openKalender(BesitzerMann);
        activeCase()->ClearSichernNoetig();
        ScriptedUserInteraction script;
        script.answerDialog(enterTermin(QStringLiteral("15.05.2018"), QStringLiteral("Beratung")));
        m_window->slot_openIndiTermin();
        QCOMPARE(getTerminList(activeCase()), vnTerminList{termin(QDate(2018, 5, 15), QStringLiteral("Beratung"))});
        QVERIFY(activeCase()->SichernNoetig());

        activeCase()->ClearSichernNoetig();
        script.answerDialog(enterTermin(QStringLiteral("31.02.2018"), QStringLiteral("Falsch")))
            .answerNothing();
        m_window->slot_openIndiTermin();
        const auto& shown = script.transcript();
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const auto& entry) {
            return entry.text.contains(QStringLiteral("Dieses Datum gibt es nicht"));
        }));
        QCOMPARE(getTerminList(activeCase()).size(), 1);
        QVERIFY(!activeCase()->SichernNoetig());
    }

    // The spouse's preset deadlines: the prepayment dates (on working days)
    // go into her calendar, the choice into her slot of "Pl_".
    void presetDeadlinesOfTheSpouse()
    {
        m_window->openKalender(BesitzerFrau);
        ScriptedUserInteraction script;
        script.answerDialog([](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        });
        m_window->slot_openVorgTermin();
        const vnTerminList list = getTerminList(activeCase());
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.first().date, QDate(2018, 3, 12));  // 10.03.2018 is a Saturday
        QCOMPARE(list.first().owner, BesitzerFrau);
        QCOMPARE(calendar()->selectedDate(), QDate(2018, 3, 12));  // the first date entered is in view
        QCOMPARE(activeCase()->getValue(QStringLiteral("Pl_[M]\\Terminkalender_[F]\\") + Terminkalender::kChoiceValue),
                 DatenTyp("vz1,vz2,vz3,vz4"));
        QVERIFY(activeCase()->getValue(QStringLiteral("Pl_[M]\\Terminkalender_[M]\\") + Terminkalender::kChoiceValue)
                    .isEmptyValue());
        // Chosen again: nothing twice.
        script.answerDialog([](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        });
        m_window->slot_openVorgTermin();
        QCOMPARE(getTerminList(activeCase()).size(), 4);
    }

    // Another case, a closed case or a mode change ends the calendar; then
    // nothing of its working copy reaches a case.
    void otherCaseClosesTheCalendar()
    {
        m_window->openKalender(BesitzerMann);
        vnCalendarHelper::getInstance()->add(termin(QDate(2018, 6, 1), QStringLiteral("Alt")));
        QCOMPARE(getTerminList(activeCase()).size(), 1);

        vn_neuesProjekt(ProjektIndex::activeIndex());
        emit m_window->signal_rebuildNaviView();
        QVERIFY(!calendar());
        m_window->setTermine();
        QVERIFY(getTerminList(activeCase()).isEmpty());
        QVERIFY(calendar());  // the menu's entry opened the new case's calendar

        emit m_window->modeAboutToChanged(PROGRAM_MODE::EST);
        QVERIFY(!calendar());
        m_window->openKalender(BesitzerMann);
        emit m_window->dateiClosed();
        QVERIFY(!calendar());
    }

    // Saved with the case and read back by owner; a file from before the
    // appointments were kept loads without them.
    void keptInTheCaseFile()
    {
        const vnTerminList list{termin(QDate(2018, 5, 15), QStringLiteral("Beratung")),
                                termin(QDate(2018, 3, 12), QStringLiteral("Vorauszahlung"), BesitzerFrau)};
        vnTermin timed = termin(QDate(2018, 5, 15), QStringLiteral("Früh"));
        timed.time = QTime(8, 15);
        timed.note = QStringLiteral("Belege \"mitnehmen\"");
        setTerminList(activeCase(), list + vnTerminList{timed});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("termine.fenu"));
        QCOMPARE(CaseStore::save(path, ProjektIndex::activeIndex()), int(CaseFileOk));

        vn_neuesProjekt(ProjektIndex::activeIndex());
        QCOMPARE(CaseStore::load(path, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
        const vnTerminList read = getTerminList(activeCase());
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.at(0), list.at(1));
        QCOMPARE(read.at(1), list.at(0));  // the whole day before 08:15
        QCOMPARE(read.at(2), timed);

        CaseFileFixture::runSql(path, {QStringLiteral("DROP TABLE appointments")});
        QCOMPARE(CaseStore::load(path, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
        QVERIFY(getTerminList(activeCase()).isEmpty());
    }
};

FENU_TEST_MAIN(CalendarTest)
#include "tst_calendar.moc"
