// The developer menu's small diagnostics: the module information, the help's
// search index, the posting check of the active case and the regression
// run's check of a case's age and origin.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefixture.h"
#include "modefixture.h"
#include "noticefixture.h"
#include "recordingwindow.h"

#include "accounts/konten/journal.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "base/winapi/moduleregistry.h"
#include "core/case/fallinfo.h"
#include "core/global/globalinst.h"
#include "core/params/testmode.h"
#include "core/text/datehelper.h"
#include "gui/help/helppages.h"
#include "kvoservices/cursor/waitcursor.h"
#include "mainapp/fenutest/caseagecheck.h"
#include "mainapp/fenutest/checklog.h"
#include "mainapp/fenutest/noticevaluecheck.h"
#include "mainapp/fenutest/resourcecheck.h"
#include "mainapp/fenutest/varlistroots.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSqlQuery>
#include <QTextBrowser>

#include <memory>

using CaseProperties = QMap<QString, DatenTyp>;
// QFETCH and addColumn need a meta type for the map. The alias is required because the macro would
// split QMap<QString, DatenTyp> at its comma, and the declaration has to stand at global scope
// before the first use.
Q_DECLARE_METATYPE(CaseProperties)

class DevChecksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FenuTest::RecordingWindow> start(const QStringList& arguments)
    {
        // The mode is started before the window is built. The caller owns the window, so it is
        // destroyed when the test function returns, before cleanup() takes the mode down. Tests
        // that need only the mode drop the result.
        ModeFixture::startWith(arguments);
        return std::make_unique<FenuTest::RecordingWindow>();
    }

private slots:
    void cleanup() { ModeFixture::cleanUp(); }

    // Outside a developer test mode each slot only logs that it was passed
    // over.
    void outsideDeveloperModeOnlyLog_data()
    {
        QTest::addColumn<QString>("slot");
        for (const char* slot : {"testRenewSearchIndex", "verifyBuchungen", "writeModuleInfo", "testSomething"})
            QTest::addRow("%s", slot) << QString::fromLatin1(slot);
    }

    // Calls the slot by name and expects exactly one log line and no dialog, so a command that did
    // part of its work before checking the mode would fail.
    void outsideDeveloperModeOnlyLog()
    {
        QFETCH(QString, slot);
        auto window = start({});
        KvoServices::ScriptedUserInteraction user;
        KvoPlatformApi::LogCapture log;
        // invokeMethod returns false when the window has no slot of that name, so a renamed slot
        // fails here and not at the log check.
        QVERIFY(QMetaObject::invokeMethod(window.get(), slot.toLatin1().constData()));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.contains(QStringLiteral("Entwicklerbefehl %1 außerhalb eines Testmodus übergangen").arg(slot)));
        QVERIFY(user.transcript().isEmpty());
    }

    void moduleInfoNamesQtAndTheNotedModules()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        // Only the name is noted; the test loads no library. The mixed case matters: the list must
        // show the name in lower case, and the lookup below must find it under a third spelling.
        KvoPlatformApi::WinApi::SI::noteModuleLoaded(QStringLiteral("FKont18.dll"));
        KvoPlatformApi::LogCapture log;
        window->writeModuleInfo();
        QVERIFY(log.contains(QStringLiteral("=== Modulinformationen ===")));
        // qVersion() is the Qt library in use at run time, QT_VERSION_STR the one compiled
        // against; the two may differ.
        QVERIFY(log.contains(QStringLiteral("Qt %1 (gebaut mit %2)").arg(qVersion(), QT_VERSION_STR)));
        QVERIFY(log.contains(QStringLiteral(" fkont18.dll ")));
        QVERIFY(KvoPlatformApi::WinApi::SI::getModuleHandle(QStringLiteral("fkont18.DLL")) != 0);
    }

    void searchIndexIsBuiltAnew()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        KvoPlatformApi::LogCapture log;
        window->testRenewSearchIndex();
        // The expected number comes from the help pages themselves, so adding a page does not
        // break the test.
        QVERIFY(log.contains(QStringLiteral("Suchindex der Hilfe neu aufgebaut: %1 Seiten")
                                 .arg(KVO::HelpPages::instance().pages().size())));
    }

    // The slot reports a faulty posting of the open case; the wait cursor is
    // gone afterwards.
    void postingCheckOfTheActiveCase()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        KvoPlatformApi::LogCapture log;
        CaseFixture fixture;
        // The tax year matches the posting date of 1 March 2017 used below.
        fixture.steuer()->setTaxYear(2017);
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        QVERIFY(accounts);
        accounts->bookkeeping();
        Journal(*accounts).buchen(BuchungsEingabe::einfach(QDate(2017, 3, 1), {}, QStringLiteral("Test"), 1200, 8400,
                                                           EuroType(119.0), 0),
                                  nullptr);
        // Drops what the set-up and the posting logged, so the count of ERROR lines covers the
        // check alone.
        log.clear();
        window->verifyBuchungen();
        QCOMPARE(log.count(QStringLiteral("ERROR")), 0);

        KontoDB* db = accounts->GetDBConnectKonto_Ptr();
        QSqlQuery query = db->query();
        // Changes the amount directly in the database, past Journal. Only the line with the
        // smallest ID grows by 1, so the two sides of the posting no longer agree and the check
        // has something to report.
        QVERIFY(db->exec(query, QStringLiteral("UPDATE eurVerbuchtBuchungszeilen SET Betrag = Betrag + 1 WHERE ID = "
                                               "(SELECT MIN(ID) FROM eurVerbuchtBuchungszeilen)")));
        window->verifyBuchungen();
        QVERIFY(log.contains(QStringLiteral("Buchung 1 ist nicht ausgeglichen")));
        QVERIFY(!vn_isWaitCursor());
    }

    // Only the current notice of each person counts, and only an empty
    // value or exactly "0"; the rows are shown one a line.
    void noticeRecordsWithoutValue()
    {
        using ElsterAPI::SteuerbescheidRecord;
        auto window = start({QStringLiteral("-TEST=DEV")});
        CaseFixture fixture;
        KvoServices::ScriptedUserInteraction user;
        // First call without any notice: the answer is a plain message, not the dialog with rows.
        window->checkELSTERBescheid();
        QCOMPARE(user.last().title, QStringLiteral("Hinweis"));
        QVERIFY(user.last().text.contains(QStringLiteral("Keine Nummern mit leerem WertText oder WertText==0 vorhanden.")));

        // This notice has a value of 0 but is replaced as the person's current one by the next
        // call, so 0100 must not appear in the rows.
        addNotice(fixture.steuer(), 0, {SteuerbescheidRecord(QStringLiteral("0100"), 'G', qlonglong(0))});
        // Of these three only 0101 is a hit, because its text is empty. "0,00" is not exactly "0",
        // and 7 is a value.
        addNotice(fixture.steuer(), 0,
                  {SteuerbescheidRecord(QStringLiteral("0101"), 'T', QString()),
                   SteuerbescheidRecord(QStringLiteral("0102"), 'T', QStringLiteral("0,00")),
                   SteuerbescheidRecord(QStringLiteral("0103"), 'G', qlonglong(7))});
        // The number 0 becomes the text "0" and counts. Person 1 has a notice of their own, so it
        // does not displace the one of person 0.
        addNotice(fixture.steuer(), 1, {SteuerbescheidRecord(QStringLiteral("0200"), 'G', qlonglong(0))});
        QCOMPARE(NoticeValueCheck::rowsWithoutValue(*fixture.steuer()),
                 QStringList({QStringLiteral("Mann - Nummer: 0101 WertText: "),
                              QStringLiteral("Frau - Nummer: 0200 WertText: 0")}));
        QString shown;
        // The text is taken inside the answer, while the dialog is still open, and checked after
        // the call has returned.
        user.answerDialog([&shown](QDialog& dialog) {
            shown = dialog.findChild<QTextBrowser*>()->toPlainText();
            return int(QDialog::Accepted);
        });
        window->checkELSTERBescheid();
        QCOMPARE(user.last().title, QStringLiteral("Falsche Bescheidwerte"));
        // Two hits give two lines; a trailing line break would make a third, empty part in the
        // split.
        QCOMPARE(shown.split('\n').size(), 2);
        QVERIFY2(shown.endsWith(QStringLiteral("\nFrau - Nummer: 0200 WertText: 0")), qPrintable(shown));
    }

    // The walk looks up an entry with id 0 but a name and ends only at one
    // with neither; a miss names the id at five digits.
    void resourceWalk()
    {
        // Records each name in the order it is looked up, which shows where the walk stopped as
        // well as what it found.
        QStringList looked;
        const auto lookup = [&looked](const ResourceCheck::Entry& entry) {
            looked << entry.name;
            return entry.name != QLatin1String("ABC") && entry.name != QLatin1String("NOID");
        };
        KvoPlatformApi::LogCapture log;
        // The result is the number of misses: ABC and NOID fail, DA is found. The entry with id 0
        // and an empty name ends the walk, so AFTER is never looked up.
        QCOMPARE(ResourceCheck::run({{42, "ABC"}, {0, "NOID"}, {7, "DA"}, {0, QString()}, {9, "AFTER"}}, lookup), 2);
        QCOMPARE(looked, QStringList({"ABC", "NOID", "DA"}));
        QVERIFY(log.contains(QStringLiteral("CheckResourcen")));
        QVERIFY(log.contains(QStringLiteral("Resource nicht gefunden: 00042 ABC")));
        QVERIFY(log.contains(QStringLiteral("Resource nicht gefunden: 00000 NOID")));
    }

    // The navigation's forms all have their definition. Outside a run that
    // ends by itself the check writes its file anew and shows it; in such a
    // run its lines go only to the run's log.
    void resourceCheckAndItsLog()
    {
        // The real table is checked first; the size limit keeps an empty or cut table from passing
        // the loop unnoticed.
        const QList<ResourceCheck::Entry> table = ResourceCheck::dialogIdTable();
        QVERIFY(table.size() > 20);
        for (const ResourceCheck::Entry& entry : table)
            QVERIFY2(ResourceCheck::findDialogResource(entry), qPrintable(entry.name));

        start({});
        const QString path = GetGlobal()->GetWriteableHomeDir() + QStringLiteral("checkResourcen.txt");
        // Leaves a file with old content in place. The later check that "alt" is gone shows that
        // the log replaces the file and does not append to it.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("alt\n") > 0);
        stale.close();
        // openCheckLog changes this flag through the pointer: it goes in as true and comes back
        // false, as this run does not end by itself. The result must be handed on to showCheckLog,
        // which completes the pair.
        bool testRuns = true;
        openCheckLog(&testRuns, path);
        QVERIFY(!testRuns);
        // The wait cursor spans the whole check: it is set when the log is opened and removed when
        // it is shown.
        QVERIFY(vn_isWaitCursor());
        // A lookup that refuses everything gives one certain miss, so the file has a known line.
        ResourceCheck::run({{42, "ABC"}}, [](const ResourceCheck::Entry&) { return false; });
        showCheckLog(testRuns, path);
        QVERIFY(!vn_isWaitCursor());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.contains("Resource nicht gefunden: 00042 ABC"));
        QVERIFY(!written.contains("alt"));
        QTextBrowser* browser = nullptr;
        // The browser is a top-level widget that no call returns, so it is found by its object
        // name. The test deletes it itself after reading it.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("CheckSpelling"))
                browser = qobject_cast<QTextBrowser*>(widget);
        }
        QVERIFY(browser);
        QCOMPARE(browser->windowTitle(), QStringLiteral("CheckSpelling: ") + path);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("00042 ABC")));
        delete browser;

        auto window = start({QStringLiteral("-TEST=REGRESSION")});
        // The file from the first half is removed, so its absence at the end proves that the
        // regression run wrote none.
        QVERIFY(QFile::remove(path));
        KvoPlatformApi::LogCapture log;
        window->checkResourcen();
        QVERIFY(log.contains(QStringLiteral("CheckResourcen")));
        // With the real table there is no miss; the heading checked above shows that the check did
        // run and was not just silent.
        QCOMPARE(log.count(QStringLiteral("Resource nicht gefunden")), 0);
        QVERIFY(!QFile::exists(path));
    }

    // A missing part computation is the error; the one dialog is made on
    // first use, a call while it shows hides it and keeps its roots, the
    // next shows it with fresh roots.
    void variableListDialog()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        CaseFixture fixture;
        // A wage of 40000 gives the computation a value that can be recognised as "40000,00" in
        // the list's HTML further down.
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(40000));
        const TSteuer* current = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        int missingPart = 0;
        // Finds the first empty place among part computations 0 to 4. Its index is then passed as
        // the kind, so the test does not rely on which parts this case happens to have.
        while (missingPart < 5 && current->MultiSteuerPtr[missingPart])
            ++missingPart;
        QVERIFY(missingPart < 5);
        KvoServices::ScriptedUserInteraction user;
        window->showVarListDlg(missingPart);
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QVERIFY(user.last().text.contains(QStringLiteral("Der gewünschte SteuerPtr existiert in diesem Fall nicht.")));
        // The error comes before the dialog is made, so there is still none after it.
        QVERIFY(!VarListRoots::dialog());

        window->showVarListDlg(11);
        VarlistHtmlDlg* dialog = VarListRoots::dialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->roots().size(), 1);
        QCOMPARE(dialog->roots().first().name(), QStringLiteral("Aktuelles Jahr Steuerberechnung"));
        QVERIFY(VarlistHtmlDlg::html(dialog->roots()).contains(QStringLiteral("40000,00")));

        // The dialog is visible, so this call only hides it. The requested kind 10 is ignored and
        // the root of kind 11 stays.
        window->showVarListDlg(10);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->roots().first().name(), QStringLiteral("Aktuelles Jahr Steuerberechnung"));
        // The same call again now finds the dialog hidden, so it loads the root of kind 10 and
        // shows the same object.
        window->showVarListDlg(10);
        QCOMPARE(VarListRoots::dialog(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->roots().first().name(), QStringLiteral("GetSteuerPtr"));
        // Hidden by hand, because a call on a visible dialog would hide it instead of showing it.
        dialog->hide();

        // The shortcuts' slots do nothing without test flags.
        vn_setTestFlags(0);
        window->showGetSteuerPtrVarListDlg();
        window->showSteuerberechnungVarListDlg();
        QVERIFY(!dialog->isVisible());
        vn_setTestFlags(1);
        // With a test flag set, this slot shows two roots at once, the GetSteuerPtr one first.
        window->showSteuerberechnungVarListDlg();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->roots().at(0).name(), QStringLiteral("GetSteuerPtr"));
        QCOMPARE(dialog->roots().at(1).name(), QStringLiteral("Aktuelles Jahr Steuerberechnung"));
        dialog->hide();
        vn_setTestFlags(0);
    }

    // Kind 12 lists every notice of a person; "(ausgewählt)" marks the
    // current one only where there is a choice.
    void variableListsOfNotices()
    {
        using ElsterAPI::SteuerbescheidRecord;
        start({QStringLiteral("-TEST=DEV")});
        CaseFixture fixture;
        // Person 0 gets two notices and person 1 one. The second of person 0 is the current one
        // and carries the mark; the single notice of person 1 carries none.
        addNotice(fixture.steuer(), 0, {SteuerbescheidRecord(QStringLiteral("0100"), 'G', qlonglong(5))});
        addNotice(fixture.steuer(), 0, {SteuerbescheidRecord(QStringLiteral("0100"), 'G', qlonglong(6))});
        // The value holds a "<" and a line break to test the HTML: the first must come out
        // escaped, the second as a <br>.
        addNotice(fixture.steuer(), 1, {SteuerbescheidRecord(QStringLiteral("0200"), 'T', QStringLiteral("a<b\nc"))});
        QStringList names;
        QString spouseJson;
        for (const VarlistHtmlDlg::Root& root : VarListRoots::forKind(12)) {
            if (root.name().startsWith(QLatin1String("Steuerbescheid")))
                names << root.name();
            if (root.name().startsWith(QLatin1String("Steuerbescheid[Frau")))
                spouseJson = VarlistHtmlDlg::html({root});
        }
        // The two spaces after the bracket belong to the name even where no mark follows. The
        // order is by person, then by index.
        QCOMPARE(names, QStringList({QStringLiteral("Steuerbescheid[Mann, 0]  "),
                                     QStringLiteral("Steuerbescheid[Mann, 1]  (ausgewählt)"),
                                     QStringLiteral("Steuerbescheid[Frau, 0]  ")}));
        QVERIFY2(spouseJson.contains(QStringLiteral("a&lt;b")), qPrintable(spouseJson));
        QVERIFY(spouseJson.contains(QStringLiteral("<br>")));
    }

    // A new case (as the new-case command notes it) passes; every other
    // row names the lines it gives. "problems" counts the log's lines.
    void caseAgeAndOrigin_data()
    {
        using Properties = CaseProperties;
        QTest::addColumn<QString>("subMode");
        QTest::addColumn<Properties>("changed");
        QTest::addColumn<QStringList>("expected");
        // The first placeholder takes the day limit and the second the creation date. The text
        // stops at the bracket, so the tests do not depend on the version printed after it.
        const QString tooOld = QStringLiteral("Fall ist älter als %1 Tage. Er wurde erstellt am %2 mit der Version (");
        // Dates are counted from the real current day, because this check has no pinned clock in
        // the test.
        const QDate tenDaysAgo = QDate::currentDate().addDays(-10);
        const QString malformed = QStringLiteral("Test-Mode-String hat nicht den Aufbau");
        // The part after the dot is the day limit. The limit itself still passes: ten days with
        // "Beta.10" gives no line, while "Beta.9" gives one.
        QTest::newRow("new today") << "Beta.5" << Properties{} << QStringList{};
        QTest::newRow("ten days, limit ten") << "Beta.10" << Properties{{"FallErstelltAmDatum", DatenTyp(tenDaysAgo)}}
                                             << QStringList{};
        QTest::newRow("ten days, limit nine")
            << "Beta.9" << Properties{{"FallErstelltAmDatum", DatenTyp(tenDaysAgo)}}
            << QStringList{tooOld.arg(9).arg(DateHelper::getString(tenDaysAgo))};
        // A case without a creation date is reported as too old, with an empty text in place of
        // the date.
        QTest::newRow("no date") << "Beta.5" << Properties{{"FallErstelltAmDatum", DatenTyp()}}
                                 << QStringList{tooOld.arg(5).arg(QString())};
        // The malformed string ends the check: the sample mark is set too, yet only the one line
        // about the string is expected.
        QTest::newRow("no dot") << "Beta" << Properties{{"Musterfall", DatenTyp(1)}} << QStringList{malformed};
        QTest::newRow("two dots") << "Beta.5.1" << Properties{} << QStringList{malformed};
        // The limit falls back to 5 and the check goes on, so a case six days old gives two lines:
        // one for the missing number, one for the age.
        QTest::newRow("no number, five days")
            << "Beta.x" << Properties{{"FallErstelltAmDatum", DatenTyp(QDate::currentDate().addDays(-6))}}
            << QStringList{QStringLiteral("keine Zahl. Test wird fortgeführt mit dem Default von 5 Tagen"),
                           tooOld.arg(5).arg(DateHelper::getString(QDate::currentDate().addDays(-6)))};
        // "NEUanlage" passes like the plain "neu" noted by default, so neither the case of the
        // letters nor an ending matters.
        QTest::newRow("NEU in capitals") << "Beta.5" << Properties{{"FallHerkunftIntern", DatenTyp(QStringLiteral("NEUanlage"))}}
                                         << QStringList{};
        QTest::newRow("takeover") << "Beta.5" << Properties{{"FallHerkunftIntern", DatenTyp(QStringLiteral("Datenübernahme"))}}
                                  << QStringList{QStringLiteral("sondern stammt aus einer Datenübernahme (Datenübernahme).")};
        // The two marks are reported separately, so a case with both gives two lines.
        QTest::newRow("sample marks") << "Beta.5" << Properties{{"Musterfall", DatenTyp(1)}, {"VaStFall", DatenTyp(1)}}
                                      << QStringList{QStringLiteral("Fall wurde mittels Musterfallkonfigurator erstellt."),
                                                     QStringLiteral("Musterfallkonfigurator (VaSt) erstellt.")};
    }

    void caseAgeAndOrigin()
    {
        using Properties = CaseProperties;
        QFETCH(QString, subMode);
        QFETCH(Properties, changed);
        QFETCH(QStringList, expected);
        CaseFixture fixture;
        // Gives the case the properties of a new one, so a row only has to name what differs from
        // that.
        vn_noteCaseOrigin(ProjektIndex::activeIndex(), QStringLiteral("neu"));
        // setProperties takes the whole map, so the current one is read first and the row's values
        // are laid over it. insert replaces an existing key, and untouched properties keep their
        // values.
        Properties properties = fixture.steuer()->properties();
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            properties.insert(it.key(), it.value());
        fixture.steuer()->setProperties(properties);
        KvoPlatformApi::LogCapture log;
        checkTestModeCaseAge(subMode);
        // Comparing the count as well makes an unexpected extra line fail, which the search for
        // the expected texts alone would miss.
        QCOMPARE(log.lines().size(), expected.size());
        for (const QString& line : expected)
            QVERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the generated moc source has to be included
// after it.
FENU_TEST_MAIN(DevChecksTest)
#include "tst_devchecks.moc"
