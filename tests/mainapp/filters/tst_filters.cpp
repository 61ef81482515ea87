// The theme filter (its entries, the mask it stores, its dialog) and the
// case-start question of each program mode.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"
#include "recordingwindow.h"

#include "core/case/protokoll.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/parserfunction.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavibasenode.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/filter/filterdlgpur.h"
#include "mainapp/filter/themefilter.h"
#include "steuer/assfunc.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/buttons/toggleswitch.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"

#include <QLabel>
#include <QSignalSpy>

using KvoServices::ScriptedUserInteraction;
using KVO::ThemeFilter;
using KVO::ThemeFilterEntry;

namespace {

const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
// Bits 25 to 31, that is 0x7F shifted left by 25. With bit 31 set the value does not fit a
// positive int, and that is why the filter is cast to unsigned before it is compared with a mask
// that holds these bits.
constexpr unsigned kAlwaysSet = 0xFE000000;

// Keeps the order of the entries, so a comparison with a list of codes checks their order as well.
QStringList codesOfGroup(const QList<ThemeFilterEntry>& entries, int group)
{
    QStringList codes;
    for (const ThemeFilterEntry& entry : entries) {
        if (entry.group == group)
            codes.append(entry.code);
    }
    return codes;
}

// The groups in the order the entries come.
QList<int> groupOrder(const QList<ThemeFilterEntry>& entries)
{
    QList<int> groups;
    for (const ThemeFilterEntry& entry : entries) {
        // A group is added only when it differs from the one before. A group that came back after
        // another one would stand in the result twice, so the comparison also proves that the
        // entries of a group come together.
        if (groups.isEmpty() || groups.last() != entry.group)
            groups.append(entry.group);
    }
    return groups;
}

// The protocol's entries, newest first, as "action/data/text".
QStringList protocol()
{
    // Reads the protocol of the active case, so a CaseFixture has to be alive when it is called.
    QStringList entries;
    for (const ProtokollNode& node : ProjektIndex::activeIndex().GetProtokoll()->entries())
        entries << QStringLiteral("%1/%2/%3").arg(node.action).arg(node.data).arg(node.text);
    return entries;
}

// Looks through the income column first and then through the other one. An unknown code gives
// null, and the tests use the result without a check, so the code passed in has to exist in the
// dialog.
KVO::ThemeFilterEntryView* rowOf(const ThemeFilter& dialog, const QString& code)
{
    for (const auto* views : {&dialog.incomeViews(), &dialog.otherViews()}) {
        for (KVO::ThemeFilterEntryView* view : *views) {
            if (view->entry().code == code)
                return view;
        }
    }
    return nullptr;
}

} // namespace

// The tests have a common pattern: a CaseFixture provides the active case, its main filter is set,
// and the entries or the dialog are built after that, because they take their check marks from the
// filter and the input at that time.
class FiltersTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first init(), so the script function is registered a
    // single time for all tests.
    void initTestCase()
    {
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
    }

    void init()
    {
        FenuTest::resetGlobalState();
        // Set after the reset, so that the reset cannot undo it. Tests of other modes either set
        // their own afterwards or pass the mode to the function they call.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    }

    void cleanup()
    {
        // The order mode is static and would carry over from groupsByOrderMode() into the next
        // test.
        vnNaviBaseNode::setOrderMode(QString());
        FenuTest::resetGlobalState();
    }

    // With the order "sp" the expense topics share the general group; with
    // any other order they come in their own groups after the persons.
    void groupsByOrderMode_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QStringList>("general");
        // In the program's own order the general group is missing and its list of codes is empty.
        // With "sp" the groups 4, 5 and 3 disappear and group 2 comes in their place, with seven
        // topics in a fixed order.
        QTest::newRow("own order") << "" << QList<int>{7, 1, 4, 5, 3, 6} << QStringList();
        QTest::newRow("sp") << "sp" << QList<int>{7, 1, 2, 6}
                            << QStringList{"AB0007", "AB0025", "SA0012", "SA0019", "SA0004", "SA0007", "AB0023"};
    }
    void groupsByOrderMode()
    {
        QFETCH(QString, order);
        // Has to come before the entries are built, as the grouping is decided there.
        vnNaviBaseNode::setOrderMode(order);
        CaseFixture fixture;
        const QList<ThemeFilterEntry> entries = buildThemeFilterEntries(ProjektIndex::activeIndex());
        // The number holds for both orders: the order mode moves topics between groups but drops
        // none.
        QCOMPARE(entries.size(), 24);
        QTEST(groupOrder(entries), "groups");
        QTEST(codesOfGroup(entries, KVO::AllgemeineAusgaben), "general");
        // The two topics of this group are not lost with "sp"; they come in the general group
        // then, and the total stays 24.
        QCOMPARE(codesOfGroup(entries, KVO::PflegeUndHeim).size(), order.isEmpty() ? 2 : 0);
        for (const ThemeFilterEntry& entry : entries)
            QVERIFY2(!entry.tooltip.isEmpty(), qPrintable(entry.code));
    }

    // A topic with input stays on whatever the filter says; the others
    // follow the filter's bits. The stored mask always has bits 25 to 31.
    void entriesAndMask()
    {
        CaseFixture fixture;
        fixture.steuer()->setMainFilter(0x8);
        fixture.set(kWage, DatenTyp(30000.0));
        QList<ThemeFilterEntry> entries = buildThemeFilterEntries(ProjektIndex::activeIndex());
        // Finds an entry by its code and returns a copy. There is no check for the end of the
        // list, so only codes that exist may be asked for.
        const auto entry = [&entries](const QString& code) {
            return *std::find_if(entries.begin(), entries.end(), [&code](const ThemeFilterEntry& e) { return e.code == code; });
        };
        QVERIFY(entry("EA").filled && entry("EA").checked);
        QVERIFY(!entry("KV").filled && entry("KV").checked);
        QVERIFY(!entry("VV").checked);
        // Of the 24 topics two are on: "KV" through the bit 0x8 and "EA" through its input,
        // although the bit 0x1 is not in the filter. That leaves 22 hidden.
        QCOMPARE(countHiddenThemes(ProjektIndex::activeIndex()), 22);
        QCOMPARE(computeThemeFilterMask(entries), 0x1u | 0x8u | kAlwaysSet);
        // Clears the marks behind the dialog's back, even that of "EA". The mask still has 0x1,
        // because a filled entry counts whatever its mark says, while 0x8 goes with the mark of
        // "KV".
        for (ThemeFilterEntry& e : entries)
            e.checked = false;
        QCOMPARE(computeThemeFilterMask(entries), 0x1u | kAlwaysSet);
    }

    // Applying writes the filter and the protocol only when the mask changed.
    void applyWritesOnlyAChange()
    {
        CaseFixture fixture;
        // The stored value is exactly what the entries will give again: "EA" is on through 0x1,
        // and the upper bits are there already. Without the upper bits the mask would differ and
        // the first call would write.
        fixture.steuer()->setMainFilter(int(0x1u | kAlwaysSet));
        QList<ThemeFilterEntry> entries = buildThemeFilterEntries(ProjektIndex::activeIndex());
        // The result is true although nothing was written, so it does not tell whether the filter
        // changed.
        QVERIFY(applyThemeFilter(ProjektIndex::activeIndex(), entries));
        QVERIFY(protocol().isEmpty());

        // Leaves the marks as they are and adds "RE", whose bit is 0x800.
        for (ThemeFilterEntry& e : entries)
            e.checked = e.checked || e.code == QLatin1String("RE");
        applyThemeFilter(ProjektIndex::activeIndex(), entries);
        const unsigned mask = 0x1u | 0x800u | kAlwaysSet;
        QCOMPARE(unsigned(fixture.steuer()->getMainFilter()), mask);
        // The text is the mask as an unsigned decimal number: 0xFE000801 is 4261414913. One entry
        // in all shows that the first call left none.
        QCOMPARE(protocol(), QStringList{QStringLiteral("903/2018/%1").arg(mask)});
        QVERIFY(fixture.steuer()->Protokoll()->isThemefilterCalled(2018));
    }

    // The dialog: the counter of hidden topics, the buttons, a topic with
    // input that stays on, the refusal without any income and the protocol
    // of a cancel.
    void dialog()
    {
        CaseFixture fixture;
        // Two bits are set and the case has no input, so the counter starts at 24 - 2 = 22.
        fixture.steuer()->setMainFilter(0x1 | 0x8);
        ThemeFilter dialog(nullptr, true);
        auto* counter = dialog.findChild<KVO::Label*>(QStringLiteral("counterLabel"));
        auto* on = dialog.findChild<KVO::Button*>(QStringLiteral("anButton"));
        auto* off = dialog.findChild<KVO::Button*>(QStringLiteral("ausButton"));
        QVERIFY(counter && on && off);
        QCOMPARE(counter->text(), QStringLiteral("22 Themen sind ausgeblendet"));

        // With no topic hidden the counter disappears, and the button that switches all on has
        // nothing left to do.
        dialog.selectAll();
        QVERIFY(counter->isHidden());
        QVERIFY(!on->isEnabled() && off->isEnabled());
        // From all on, one click hides one topic and the text takes the singular; the click on
        // "RE" below brings the plural back.
        rowOf(dialog, QStringLiteral("VV"))->toggle()->click();
        QCOMPARE(counter->text(), QStringLiteral("1 Thema ist ausgeblendet"));
        QVERIFY(!counter->isHidden());
        rowOf(dialog, QStringLiteral("RE"))->toggle()->click();
        QCOMPARE(counter->text(), QStringLiteral("2 Themen sind ausgeblendet"));

        // No income at all: the dialog says so and stays open.
        ScriptedUserInteraction script;
        dialog.deselectAll();
        dialog.accept();
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().text, QStringLiteral("Wählen Sie bitte mindestens eine Einkunftsart aus."));
        // A QDialog has the result Rejected until it is closed with another one, so this shows
        // that accept() did not go through.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(fixture.steuer()->getMainFilter(), 0x1 | 0x8);

        // A cancel leaves the filter alone but notes the selection as it stood. All topics are off
        // and none has input, so the noted mask is kAlwaysSet alone, without 0x1.
        dialog.reject();
        QCOMPARE(fixture.steuer()->getMainFilter(), 0x1 | 0x8);
        QCOMPARE(protocol(), QStringList{QStringLiteral("903/2018/%1").arg(kAlwaysSet)});
    }

    void filledTopicStaysOn()
    {
        CaseFixture fixture;
        // With a filter of 0 only the wage can keep "EA" on.
        fixture.steuer()->setMainFilter(0);
        fixture.set(kWage, DatenTyp(30000.0));
        ThemeFilter dialog(nullptr, false);
        KVO::ThemeFilterEntryView* wages = rowOf(dialog, QStringLiteral("EA"));
        QVERIFY(!wages->toggle()->isEnabled());
        // Switching all off has to pass over the row with input, whose switch is disabled for the
        // user too.
        dialog.deselectAll();
        QVERIFY(wages->entry().checked);
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("filledNote")));
        // Income with input is income enough.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted mask has 0x1 from the wage topic although its bit was not in the filter at
        // the start.
        QCOMPARE(unsigned(fixture.steuer()->getMainFilter()), 0x1u | kAlwaysSet);
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("FallThemenfilterAufgerufen"),
                                                OptionSection::FileProperties).toInt(), 1);
        // A reject after the accept must not add a second note: the protocol stays at one entry.
        dialog.reject();
        QCOMPARE(protocol().size(), 1);
    }

    // Left and Right move between the columns to the nearest row; where no
    // move is possible the switch gets the key.
    void arrowKeys()
    {
        CaseFixture fixture;
        ThemeFilter dialog(nullptr, false);
        dialog.show();
        // Focus and key events need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        KVO::ThemeFilterEntryView* first = dialog.incomeViews().first();
        // The row hands the focus on to its switch. The check below waits for it, because the
        // focus may arrive only when the window is activated.
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first->toggle());
        QTest::keyClick(first->toggle(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), dialog.otherViews().first()->toggle());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), first->toggle());
        // Left in the left column goes to the switch itself: the focus stays
        // out of the right column.
        QTest::keyClick(first->toggle(), Qt::Key_Left);
        for (const KVO::ThemeFilterEntryView* row : dialog.otherViews())
            QVERIFY(QApplication::focusWidget() != row->toggle());
    }

    // The reduction application: which answer sets which sub filter and kind,
    // where the focus starts, and that the overview opens after any answer.
    void reductionQuestion_data()
    {
        QTest::addColumn<int>("subFilter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer"); // position; -1 closes the box
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("subFilterAfter");
        QTest::addColumn<int>("kindAfter");
        // The sub filter -1 goes with kind 0 (full) and -3 with kind 1 (simplified). Position 0 is
        // the simplified application and position 1 the full one. The focus starts on the present
        // kind: position 1 for full, position 0 for simplified. Picking the present kind again,
        // like closing the box, reports no change.
        QTest::newRow("full to simplified") << -1 << 0 << 0 << 1 << true << -3 << 1;
        QTest::newRow("simplified again") << -3 << 1 << 0 << 0 << false << -3 << 1;
        QTest::newRow("simplified to full") << -3 << 1 << 1 << 0 << true << -1 << 0;
        QTest::newRow("closed") << -1 << 0 << -1 << 1 << false << -1 << 0;
    }
    void reductionQuestion()
    {
        QFETCH(int, subFilter);
        QFETCH(int, kind);
        QFETCH(int, answer);
        // Replaces the mode set by init(), because filterDlgPurForCurrentMode() takes no mode as
        // an argument.
        KVO::Project::setCurrentModi(PROGRAM_MODE::FREIBETRAG);
        GetGlobal()->SetWelcherFreibetrag(kind);
        FenuTest::RecordingWindow window;
        vnCommonApplication::setMainWidget(&window);
        CaseFixture fixture;
        fixture.steuer()->setSubFilter(subFilter);
        ScriptedUserInteraction script;
        int focus = -1;
        // Runs while the box is open, the only time its focus can be read. The position is the
        // index among the overview buttons; it stays -1 if the focus is on something else. The
        // returned value is the answer to the box.
        script.answerDialog([&focus, answer](QDialog& box) {
            const QList<KVO::OverviewButton*> buttons = box.findChildren<KVO::OverviewButton*>();
            focus = buttons.indexOf(qobject_cast<KVO::OverviewButton*>(box.focusWidget()));
            return answer;
        });
        // Has to listen before the question is asked, or an opening during the call would go
        // unnoticed by the check that nothing has opened yet.
        QSignalSpy opened(window.mainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        bool accepted = false;
        QTEST(filterDlgPurForCurrentMode(nullptr, accepted, false), "changed");
        // True in every row, even when the box is closed without a choice. What differs is the
        // returned value.
        QVERIFY(accepted);
        QCOMPARE(script.last().title, QStringLiteral("Art des Antrages auswählen"));
        QTEST(focus, "focus");
        QTEST(fixture.steuer()->getSubFilter(), "subFilterAfter");
        QTEST(int(GetGlobal()->WelcherFreibetrag()), "kindAfter");
        // The overview opens afterwards, queued.
        QVERIFY(opened.isEmpty());
        // Delivers the queued opening while the window is still the main widget. The pointer is
        // taken back only after that, since the window is a local object.
        QCoreApplication::processEvents();
        vnCommonApplication::setMainWidget(nullptr);
        // A closed box opens nothing. An answer opens the overview once, even if it changed
        // nothing, as in "simplified again".
        QCOMPARE(opened.size(), answer >= 0 ? 1 : 0);
        if (!opened.isEmpty())
            QCOMPARE(opened.first().first().toString(), QStringLiteral("UEBER[M]"));
    }

    // The determination return: an answer changes the kind only between the
    // two kinds of determination.
    void determinationQuestion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("kindAfter");
        for (int kind = 0; kind <= 3; ++kind) {
            for (int answer = -1; answer <= 1; ++answer) {
                // The positions 0 and 1 stand for the kinds 2 and 3, and -1 is a closed box. The
                // row names show the chosen kind, not the position.
                const int chosen = answer < 0 ? -1 : answer + 2;
                // Of the twelve rows two change something: kind 2 with position 1 gives 3, and
                // kind 3 with position 0 gives 2. With kind 0 or 1 the choice of 2 or 3 is
                // ignored.
                const bool changes = chosen >= 2 && kind >= 2 && chosen != kind;
                QTest::addRow("kind %d, answer %d", kind, chosen) << kind << answer << changes << (changes ? chosen : kind);
            }
        }
    }
    void determinationQuestion()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        GetGlobal()->SetWelcherFreibetrag(kind);
        CaseFixture fixture;
        QWidget parent;
        // The property goes in as true and has to come back false in every row, also when the box
        // is closed.
        parent.setProperty("gefAssiCalled", true);
        ScriptedUserInteraction script;
        // For -1 no answer is scripted, and the kind has to stay as it is.
        if (answer >= 0)
            script.answerChoice(answer);
        bool accepted = false;
        QTEST(filterDlgPur(&parent, PROGRAM_MODE::GEF_ONLY, accepted, false, false), "changed");
        QVERIFY(accepted);
        QTEST(int(GetGlobal()->WelcherFreibetrag()), "kindAfter");
        QCOMPARE(parent.property("gefAssiCalled").toBool(), false);
        // Only kind 2 gets the first text. The kinds 0 and 1, which are no determination, are
        // shown like kind 3.
        QVERIFY(script.last().text.contains(kind == 2 ? QStringLiteral("Momentan ausgewählt: Gesonderte und einheitliche")
                                                      : QStringLiteral("Momentan ausgewählt: Gesonderte Feststellung")));
    }

    // Which question a mode gets, and none with the guide on.
    void questionByMode_data()
    {
        // The mode is a set of bits. In the first row both bits are on, and the question of the
        // reduction application comes before that of the determination. An empty title stands for
        // no question at all.
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<QString>("title");
        QTest::newRow("reduction and determination") << ulong(PROGRAM_MODE::FREIBETRAG | PROGRAM_MODE::GEF_ONLY) << false
                                                     << "Art des Antrages auswählen";
        QTest::newRow("determination") << ulong(PROGRAM_MODE::GEF_ONLY) << false << "Feststellungserklärung auswählen";
        QTest::newRow("income tax") << ulong(PROGRAM_MODE::EST) << false << "Themen auswählen";
        QTest::newRow("guide on") << ulong(PROGRAM_MODE::FREIBETRAG) << true << "";
    }
    void questionByMode()
    {
        QFETCH(ulong, mode);
        QFETCH(bool, guide);
        // The option is changed for this run only and is not saved.
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(guide), OptionKey::Lotse);
        CaseFixture fixture;
        ScriptedUserInteraction script;
        // Starts as true, so that the false expected below must have been set by the call.
        bool accepted = true;
        const bool changed = filterDlgPur(nullptr, PROGRAM_MODE(mode), accepted, false, true);
        QFETCH(QString, title);
        QCOMPARE(script.transcript().isEmpty() ? QString() : script.last().title, title);
        if (guide) {
            // With the guide on the call returns at once: it reports a change but no acceptance,
            // and the transcript stays empty.
            QVERIFY(changed && !accepted);
        } else if (title == QLatin1String("Themen auswählen")) {
            // Closing the theme filter is a cancel: nothing changes, the
            // protocol still notes the selection.
            QVERIFY(!changed && !accepted);
            QCOMPARE(fixture.steuer()->getMainFilter(), Steuer::kNoFilter);
            QCOMPARE(protocol().size(), 1);
        }
    }

    // An accepted theme filter reports the change.
    void themeFilterAccepted()
    {
        CaseFixture fixture;
        // The bit 0x1 keeps one income topic on, without which accept() would refuse to close the
        // dialog.
        fixture.steuer()->setMainFilter(0x1);
        ScriptedUserInteraction script;
        // The cast relies on the mode EST from init(), for which the dialog is the theme filter;
        // with another mode it would be invalid. The result is handed back so that the caller sees
        // the dialog as accepted.
        script.answerDialog([](QDialog& dialog) {
            auto& filter = static_cast<ThemeFilter&>(dialog);
            rowOf(filter, QStringLiteral("VV"))->toggle()->click();
            filter.accept();
            return filter.result();
        });
        bool accepted = false;
        QVERIFY(filterDlgPurForCurrentMode(nullptr, accepted, false));
        QVERIFY(accepted);
        // The click on "VV" adds 0x100 to the 0x1 that was there.
        QCOMPARE(unsigned(fixture.steuer()->getMainFilter()), 0x1u | 0x100u | kAlwaysSet);
    }
};

FENU_TEST_MAIN(FiltersTest)

#include "tst_filters.moc"
