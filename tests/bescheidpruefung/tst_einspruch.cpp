/*
 * Tests how a user objects to points of a tax notice, from the info centre and the messages
 * through the paragraph list and its text dialog to the whole path in the wizard. Most tests build
 * one widget directly and feed it with paragraphs, whose type decides whether they can be edited,
 * moved or deleted. Modal dialogs are answered by a ScriptedUserInteraction that uses up its
 * answers in the order they were queued, so they must be queued before the click that opens the
 * dialog. init() resets the global state before a test, because the closed deadline box is
 * remembered in the options of the case.
 */
#include "bescheidfixture.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/notices/bds003.h"
#include "gui/style/vnstyle.h"
#include "gui/util/vnsplitter.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "services/bescheidpruefung/steps/bescheidpruefungeinspruchmessages.h"
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheidpruefung.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/steps/kvobescheideinspruchdialog.h"
#include "services/bescheidpruefung/steps/kvobescheideinspruchtextdialog.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "widgets/accordion/accordion.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>

using namespace KVO;
using KvoServices::ScriptedUserInteraction;

namespace {

using Absatz = BescheidpruefungEinspruchAbsatz;

// The type is one of the numbers named in itemTypes_data(): 0 fixed, 1 section, 2 text block, 3
// without reason. The key stays empty unless a test follows a paragraph to its point. The heading
// is the same for all, and itemTypes() looks for it in the label.
Absatz absatz(int type, const QString& text, const QString& key = QString())
{
    Absatz paragraph;
    paragraph.key = key;
    paragraph.type = type;
    paragraph.text = text;
    paragraph.heading = QStringLiteral("Punkt");
    return paragraph;
}

// Reduces a list to its texts, so that a test can compare the order of paragraphs after moving or
// deleting in one line.
QStringList texts(const QVector<Absatz>& paragraphs)
{
    QStringList list;
    for (const Absatz& paragraph : paragraphs)
        list.append(paragraph.text);
    return list;
}

// The marks of the editor as the text they cover.
QStringList markedTexts(const QList<QTextEdit::ExtraSelection>& marks)
{
    // Keeps the order in which the editor holds the marks, which need not be their order in the
    // text; insertingAndOverwriting() relies on that.
    QStringList list;
    for (const QTextEdit::ExtraSelection& mark : marks)
        list.append(mark.cursor.selectedText());
    return list;
}

// Gives null if no child has that name.
QAbstractButton* overviewButton(QWidget* parent, const char* name)
{
    return parent->findChild<QAbstractButton*>(QLatin1String(name));
}

} // namespace

class TestBescheidEinspruch : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row too. The option is set to 0 after the reset so that the deadline
    // box starts out visible, even after closedDeadlineStaysHidden() has hidden it.
    void init()
    {
        FenuTest::resetGlobalState();
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("FallEinspruchsfristanzeigeVerstecken"),
                                          OptionSection::FileProperties);
    }

    // --- info centre ---------------------------------------------------

    void deadlineTexts_data()
    {
        // The days are those left until the deadline, negative once it has passed. The link for
        // filing an objection without a reason is offered from one day on, but not on the last day
        // itself.
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("passed") << -3 << true << QStringLiteral("Einspruchsfrist abgelaufen")
                                << QStringLiteral("<p>Die Einspruchsfrist endete am %1</p>");
        QTest::newRow("today") << 0 << true << QStringLiteral("Einspruchsfrist läuft heute ab")
                               << QStringLiteral("<p>Die Einspruchsfrist endet heute am %1</p>");
        QTest::newRow("tomorrow") << 1 << true << QStringLiteral("Einspruchsfrist noch 1 Tage")
                                  << QStringLiteral("<p>Die Einspruchsfrist endet am %1</p><p><a href=\"mbrbrowser:///20001\">"
                                                    "Einspruch zum Einhalten der Frist einlegen (ohne Begründung)</a></p>");
        QTest::newRow("twelve days") << 12 << true << QStringLiteral("Einspruchsfrist noch 12 Tage")
                                     << QStringLiteral("<p>Die Einspruchsfrist endet am %1</p><p><a href=\"mbrbrowser:///20001\">"
                                                       "Einspruch zum Einhalten der Frist einlegen (ohne Begründung)</a></p>");
        // Has 0 days like the row "today", so the missing date must be looked at before the number
        // of days.
        QTest::newRow("unknown") << 0 << false << QStringLiteral("Einspruchsfrist unbekannt")
                                 << QStringLiteral("<p>Das Ende der Einspruchsfrist ist nicht bekannt. Der Einspruch ist "
                                                   "innerhalb eines Monats nach Bekanntgabe des Bescheides einzulegen "
                                                   "(§ 355 Abs. 1 AO).</p>");
    }
    void deadlineTexts()
    {
        QFETCH(int, days);
        QFETCH(bool, known);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The number of days is handed over separately and not derived from the date, so one fixed
        // date serves all rows and the result does not depend on the day of the test run.
        const QDate deadline = known ? QDate(2018, 6, 20).addDays(0) : QDate();
        const auto texts = BescheidpruefungInfocenter::einspruchsfristTexte(deadline, days);
        QCOMPARE(texts.first, title);
        // The text for an unknown deadline has no place marker, and QString::arg() would print a
        // warning for it.
        QCOMPARE(texts.second, text.contains(QLatin1String("%1")) ? text.arg(QStringLiteral("20.06.2018")) : text);
    }

    // The box of a real check shows the notice's deadline (17.05.2018: long
    // passed).
    void deadlineOfTheCheck()
    {
        BescheidFixture fixture;
        // The notice has to be in the case, and the owner set, before loadBescheidDaten() reads
        // them; the info centre then takes the deadline from the data.
        fixture.addNotice(BescheidFixture::notice());
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.setBesitzer(1);
        data.loadBescheidDaten();
        BescheidpruefungInfocenter centre(&data);
        QCOMPARE(centre.einspruchsfristWidget()->titleLabel()->text(), QStringLiteral("Einspruchsfrist abgelaufen"));
        QVERIFY(centre.einspruchsfristWidget()->textLabel()->text().contains(
            data.getEinspruchsfrist().toString(QStringLiteral("dd.MM.yyyy"))));
    }

    void markedPoints()
    {
        // The list of marked points works without wizard data; it is filled through
        // setEinsprueche() alone.
        BescheidpruefungInfocenter centre(nullptr);
        centre.setEinsprueche({{QStringLiteral("Werbungskosten_M"), QStringLiteral("Werbungskosten")},
                               {QStringLiteral("Bruttoarbeitslohn_M"), QStringLiteral("Arbeitslohn")}});
        BescheidpruefungInfocenterEinspruecheWidget* list = centre.einspruecheWidget();
        QVERIFY(list);
        // Index 0 means that the marked points stand above everything else in the info centre.
        QCOMPARE(centre.findChild<QWidget*>(QStringLiteral("BescheidpruefungInfocenterContent"))->layout()->indexOf(list), 0);
        const QList<OverviewButton*> buttons =
            list->findChildren<OverviewButton*>(QStringLiteral("BescheidpruefungInfocenterEinspruecheWidgetButton"));
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(1)->title(), QStringLiteral("Arbeitslohn"));
        QSignalSpy clicked(&centre, &BescheidpruefungInfocenter::einspruchClicked);
        // Clicks the second button on purpose: with the first, a signal that reports the first key
        // for any button would pass as well. The title comes from the second part of the pair, the
        // signal carries the first.
        buttons.at(1)->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("Bruttoarbeitslohn_M"));

        centre.setEinsprueche({});
        QVERIFY(!centre.einspruecheWidget());
        // The accessor is null at once, but the widget itself is removed by a deferred delete.
        // Those events need to be sent explicitly here, because no event loop is running that
        // would handle them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!centre.findChild<BescheidpruefungInfocenterEinspruecheWidget*>());
    }

    // Closed once, the deadline stays hidden for the case.
    void closedDeadlineStaysHidden()
    {
        BescheidpruefungWizardData data(QStringLiteral("test"));
        {
            // This info centre ends with the block, so the later one can know of the closing only
            // from the data and the option.
            BescheidpruefungInfocenter centre(&data);
            // Asks isHidden() and not isVisible(), because the info centre is never shown and its
            // children would count as invisible in any case.
            QVERIFY(!centre.einspruchsfristWidget()->isHidden());
            QVERIFY(!centre.einspruchsfristWidget()->hideButton()->isHidden());
            centre.einspruchsfristWidget()->hideButton()->click();
            QVERIFY(centre.einspruchsfristWidget()->isHidden());
        }
        QVERIFY(data.isEinspruchsfristanzeigeVerstecken());
        // The flag must also reach the properties of the case, beyond the data object of this
        // wizard.
        QVERIFY(vnOptionsGlobal::filePropertiesSnapshot().value(QStringLiteral("FallEinspruchsfristanzeigeVerstecken")).toBool());
        BescheidpruefungInfocenter later(&data);
        QVERIFY(later.einspruchsfristWidget()->isHidden());
        // The info box has no hide button.
        QVERIFY(later.infoWidget()->hideButton()->isHidden());
    }

    // --- messages ------------------------------------------------------

    void mailCopyDialog_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("pdf");
        // The sentence has 55 characters, so 30 repeats give 1650 and must be shortened; it also
        // holds line breaks. The other row has 30 characters, must be shown in full, and has
        // markup and a macro that must survive as plain text.
        QTest::newRow("long text") << QStringLiteral("Einspruch gegen den Bescheid")
                                   << QString(QStringLiteral("Sehr geehrte Damen und Herren,\nich lege Einspruch ein. "))
                                          .repeated(30)
                                   << QStringLiteral("/tmp/einspruch.pdf");
        QTest::newRow("empty subject, markup") << QString() << QStringLiteral("<a href=\"x\">$VAL(set(a,b))</a>")
                                               << QString();
    }
    void mailCopyDialog()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, pdf);
        BescheidpruefungEinspruchMailKopierenDialog dialog(QStringLiteral("poststelle@fa.example"), subject, body, pdf);
        auto* bodyButton = dialog.findChild<OverviewButton*>(QStringLiteral("copyBody"));
        auto* subjectButton = dialog.findChild<OverviewButton*>(QStringLiteral("copyBetreff"));
        QVERIFY(bodyButton && subjectButton);
        // The description is HTML, so it is turned back into what the user reads. If the body were
        // put in unescaped, the link in the second row would vanish here and the comparison below
        // would fail.
        const QString shown = QTextDocumentFragment::fromHtml(bodyButton->description()).toPlainText();
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        QVERIFY(QFontMetrics(dialog.font()).horizontalAdvance(shown)
                <= BescheidpruefungEinspruchMailKopierenDialog::kBodyDescriptionWidth);
        // The row's length decides which of the two is expected: 1650 characters end in the
        // ellipsis, 30 do not.
        QCOMPARE(shown.endsWith(QChar(0x2026)), body.size() > 200);
        if (body.size() < 200)
            QCOMPARE(shown, body);
        QCOMPARE(QTextDocumentFragment::fromHtml(subjectButton->description()).toPlainText(), subject);
        QCOMPARE(dialog.findChild<QAbstractButton*>(QStringLiteral("showPDFFile")) != nullptr, !pdf.isEmpty());

        // A known text goes in first, so that a button which copies nothing is noticed. For the
        // row with the empty subject, the body copied just before has to be replaced by an empty
        // text.
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
        bodyButton->click();
        // The clipboard gets the whole body with its line breaks, not the shortened line shown on
        // the button.
        QCOMPARE(QApplication::clipboard()->text(), body);
        subjectButton->click();
        QCOMPARE(QApplication::clipboard()->text(), subject);
        overviewButton(&dialog, "copyFAEMail")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("poststelle@fa.example"));
    }

    void mailNoteCannotBeClosed()
    {
        BescheidpruefungEinspruchMessage note;
        QVERIFY(!note.isCloseButtonEnabled());
        note.show();
        // Escape normally rejects a QDialog; the note has to swallow it and stay on screen.
        QTest::keyClick(&note, Qt::Key_Escape);
        QVERIFY(note.isVisible());
        // Has to follow show(), as a button of an unshown window is invisible anyway and the check
        // would prove nothing.
        for (const QAbstractButton* button : note.findChildren<QAbstractButton*>())
            QVERIFY(!button->isVisible());
    }

    void successMessageSavesEachTime()
    {
        BescheidpruefungEinspruchSuccessMessage message(QStringLiteral("Einspruch erstellt"), QStringLiteral("<p>Fertig</p>"));
        QCOMPARE(message.windowTitle(), QStringLiteral("Einspruch erstellt"));
        QSignalSpy saved(&message, &BescheidpruefungEinspruchSuccessMessage::savePDFFile);
        message.show();
        auto* save = message.findChild<QAbstractButton*>(QStringLiteral("savePDFFile"));
        QVERIFY(save);
        QVERIFY(save->text().startsWith(QStringLiteral("Kopie für meine Unterlagen als PDF")));
        // Saving neither closes the message nor uses the button up, so two clicks must give two
        // signals.
        save->click();
        save->click();
        QCOMPARE(saved.count(), 2);
        QVERIFY(message.isVisible());
    }

    // --- objection editor ----------------------------------------------

    void itemTypes_data()
    {
        // Movable covers deleting as well as moving. A section is the case in between: its text
        // can be changed, but it keeps its place.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("movable");
        QTest::newRow("fixed") << 0 << false << false << false;
        QTest::newRow("section") << 1 << true << true << false;
        QTest::newRow("text block") << 2 << true << true << true;
        QTest::newRow("without reason") << 3 << true << true << true;
    }
    void itemTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, enabled);
        QFETCH(bool, editable);
        QFETCH(bool, movable);
        kvoBescheidEinspruch list;
        list.setAbsaetze({absatz(type, QStringLiteral("<p>Text [Betrag]</p>"))});
        // One paragraph is enough, since the checks ask whether the buttons are hidden; with no
        // neighbour the up and down buttons could be shown and still be disabled.
        kvoBescheidEinspruchItem* item = list.items().value(0);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(!item->editButton()->isHidden(), editable);
        for (QToolButton* button : {item->deleteButton(), item->upButton(), item->downButton()})
            QCOMPARE(!button->isHidden(), movable);
        const QString label = item->label()->text();
        // A paragraph without reason shows this note in place of its text, so its placeholder must
        // not appear in the label either.
        QCOMPARE(label.contains(QStringLiteral("Noch keine Begründung erfasst.")), type == 3);
        // The point's title heads it with or without a reason.
        QVERIFY(QTextDocumentFragment::fromHtml(label).toPlainText().startsWith(QStringLiteral("Punkt")));
        // The placeholders of a text are coloured.
        QCOMPARE(label.contains(QStringLiteral("[Betrag]")), type != 3);
        if (type != 3)
            QVERIFY(label.contains(vn_getColor(QStringLiteral("BASECOLOR_BLUE")).name()));
        QSignalSpy edits(item, &kvoBescheidEinspruchItem::editClicked);
        // A click anywhere on the item counts as editing, except for the fixed one, which is
        // disabled and must send nothing.
        item->click();
        QCOMPARE(edits.count(), editable && enabled ? 1 : 0);
    }

    // Paragraphs move by buttons and by Ctrl+Up/Down, never past a fixed
    // one; "top" and "bottom" follow.
    void moves()
    {
        // The movable paragraphs A, B and C lie between a fixed head and a section, and neither of
        // those two may change its place.
        kvoBescheidEinspruch list;
        list.setAbsaetze({absatz(0, QStringLiteral("Kopf")), absatz(2, QStringLiteral("A")), absatz(3, QStringLiteral("B")),
                          absatz(2, QStringLiteral("C")), absatz(1, QStringLiteral("Schluss"))});
        // Looks the item up anew at each use, because an index stands for another paragraph after
        // a move.
        const auto item = [&list](int i) { return list.items().at(i); };
        // A cannot go up because the head above it is fixed, and C cannot go down because the
        // section below it is not movable.
        QVERIFY(!item(1)->upButton()->isEnabled());
        QVERIFY(item(1)->downButton()->isEnabled());
        QVERIFY(!item(3)->downButton()->isEnabled());
        QSignalSpy changed(&list, &kvoBescheidEinspruch::itemsChanged);

        item(1)->downButton()->click();
        QCOMPARE(texts(list.getAbsaetze()), (QStringList{"Kopf", "B", "A", "C", "Schluss"}));
        // B had no reason, and its note has to travel with it to index 1.
        QCOMPARE(item(1)->label()->text().contains(QStringLiteral("Noch keine")), true);
        // After the first move A is at index 2, so the key moves the same paragraph once more,
        // past C.
        QTest::keyClick(item(2), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(texts(list.getAbsaetze()), (QStringList{"Kopf", "B", "C", "A", "Schluss"}));
        // Not past the end of the movable ones, not with Shift, not above the head.
        QTest::keyClick(item(3), Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(item(3), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(item(1), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(texts(list.getAbsaetze()), (QStringList{"Kopf", "B", "C", "A", "Schluss"}));
        // Two moves succeeded. The three refused keys must not send the signal, as nothing
        // changed.
        QCOMPARE(changed.count(), 2);
        // The names belong to the position and not to the paragraph: the first is "top", the last
        // "bottom", those between have none.
        for (int i = 0; i < list.items().size(); ++i)
            QCOMPARE(list.items().at(i)->objectName(),
                     i == 0 ? QStringLiteral("top") : i == 4 ? QStringLiteral("bottom") : QString());

        // Only two paragraphs: the first moves down and becomes "bottom".
        kvoBescheidEinspruch two;
        two.setAbsaetze({absatz(2, QStringLiteral("A")), absatz(2, QStringLiteral("B"))});
        // With two paragraphs both names change hands in a single move, so neither may be left on
        // the wrong item.
        two.items().at(0)->downButton()->click();
        QCOMPARE(two.items().at(0)->objectName(), QStringLiteral("top"));
        QCOMPARE(two.items().at(1)->objectName(), QStringLiteral("bottom"));
        QCOMPARE(two.items().at(1)->key(), QString());
        QCOMPARE(texts(two.getAbsaetze()), (QStringList{"B", "A"}));
    }

    void deleting()
    {
        kvoBescheidEinspruch list;
        list.setAbsaetze({absatz(2, QStringLiteral("A")), absatz(2, QStringLiteral("B")), absatz(2, QStringLiteral("C")),
                          absatz(0, QStringLiteral("Fest"))});
        list.show();
        QSignalSpy changed(&list, &kvoBescheidEinspruch::itemsChanged);
        ScriptedUserInteraction script;
        // Used in this order: No for the Delete key, Yes for the button on B, Yes for the button
        // on A. The keys and calls in between must not ask, or they would use up an answer meant
        // for a later step.
        script.answerChoice(DialogButton::No).answerChoice(DialogButton::Yes).answerChoice(DialogButton::Yes);
        QTest::keyClick(list.items().at(1), Qt::Key_Delete);
        QCOMPARE(script.last().title, QStringLiteral("Absatz löschen?"));
        QCOMPARE(script.last().text, QStringLiteral("Wollen Sie den Absatz wirklich löschen?"));
        // The answer was No, so all four paragraphs are still there.
        QCOMPARE(list.items().size(), 4);
        // The focus goes to the paragraph that takes the deleted one's place.
        list.items().at(1)->deleteButton()->click();
        QCOMPARE(texts(list.getAbsaetze()), (QStringList{"A", "C", "Fest"}));
        QCOMPARE(list.focusWidget(), list.items().at(1));
        // C now stands between A and the fixed paragraph, so it must have neither of the edge
        // names.
        QCOMPARE(list.items().at(1)->objectName(), QString());
        // A fixed paragraph is not deleted.
        QTest::keyClick(list.items().at(2), Qt::Key_Delete);
        // Two questions so far, for the refused and the accepted deletion; the fixed paragraph
        // brought up none.
        QCOMPARE(script.transcript().size(), 2);
        list.items().at(0)->deleteButton()->click();
        QCOMPARE(texts(list.getAbsaetze()), (QStringList{"C", "Fest"}));
        QCOMPARE(list.focusWidget(), list.items().at(0));
        QCOMPARE(list.items().at(0)->objectName(), QStringLiteral("top"));
        // Counts the two deletions that were carried out; the one answered with No sent no signal.
        QCOMPARE(changed.count(), 2);
        // A call that no item of the list sent changes nothing.
        list.deleteParagraph();
        list.moveParagraphUp();
        QCOMPARE(script.transcript().size(), 3);
        QCOMPARE(list.items().size(), 2);
    }

    // Deleting the last paragraph gives the focus to the new last one;
    // deleting the only one leaves an empty list.
    void deletingTheLastParagraphs()
    {
        kvoBescheidEinspruch list;
        list.setAbsaetze({absatz(3, QStringLiteral("A")), absatz(2, QStringLiteral("B"))});
        list.show();
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Yes).answerChoice(DialogButton::Yes);
        // No paragraph follows B, so the focus has to go back to A instead of forward.
        list.items().at(1)->deleteButton()->click();
        QCOMPARE(list.focusWidget(), list.items().at(0));
        list.items().at(0)->deleteButton()->click();
        QVERIFY(list.items().isEmpty());
        QVERIFY(list.getAbsaetze().isEmpty());
        // Gives null for an empty list; a caller has to check before using the item.
        QVERIFY(!list.firstOpenItem());
    }

    // A cancelled edit changes nothing but reports; an accepted one takes
    // the text, and a paragraph without reason gets one. "Übernehmen" waits
    // for the last open paragraph while the point is marked.
    void editing()
    {
        // Follows two paragraphs without reason through one cancelled and two accepted edits. The
        // list takes over the result of the text dialog, and the editor enables its button from
        // the types left in the list.
        kvoBescheidEinspruchDialog editor;
        editor.setModus(1);
        editor.setVorgemerkt(true);
        Absatz first = absatz(3, QStringLiteral("<p>alt</p>"), QStringLiteral("Werbungskosten_M"));
        // The templates of a paragraph become the parts of the text dialog's accordion, with the
        // title as object name, which is read below.
        first.templates = {{QStringLiteral("Arbeitsmittel"), QStringLiteral("Ich habe [Gegenstand] gekauft.")}};
        editor.setAbsaetze({first, absatz(3, QStringLiteral("<p>auch alt</p>"))});
        QVERIFY(!editor.uebernehmenButton()->isEnabled());
        kvoBescheidEinspruch* list = editor.einspruch();
        QSignalSpy changed(list, &kvoBescheidEinspruch::itemsChanged);

        ScriptedUserInteraction script;
        QString title;
        QStringList reasons;
        // The handler runs while the click on the item is still waiting for the dialog; its return
        // value becomes the dialog's result. The cast to a reference throws if another kind of
        // dialog opens, so a wrong dialog cannot pass unnoticed.
        script.answerDialog([&](QDialog& dialog) {
            auto& text = dynamic_cast<kvoBescheidEinspruchTextDialog&>(dialog);
            title = text.windowTitle();
            for (AccordionPart* part : text.accordion()->parts())
                reasons.append(part->objectName());
            return int(QDialog::Rejected);
        });
        list->items().at(0)->click();
        // The signal comes after a cancelled edit too, so a listener must not take it as proof of
        // a change.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(title, QStringLiteral("Begründungen"));
        QCOMPARE(reasons, QStringList{QStringLiteral("Arbeitsmittel")});
        QCOMPARE(list->getAbsaetze().at(0).type, 3);
        QCOMPARE(list->getAbsaetze().at(0).text, QStringLiteral("<p>alt</p>"));

        const auto accept = [](QDialog& dialog) {
            auto& text = dynamic_cast<kvoBescheidEinspruchTextDialog&>(dialog);
            text.setText(QStringLiteral("<p>neu</p>"));
            return int(QDialog::Accepted);
        };
        // One answer for each of the two clicks that follow; a single one would leave the second
        // dialog without an answer.
        script.answerDialog(accept).answerDialog(accept);
        list->items().at(0)->click();
        // Accepting turns type 3 into 2, and this change is what makes the paragraph count as
        // reasoned.
        QCOMPARE(list->getAbsaetze().at(0).type, 2);
        QVERIFY(list->getAbsaetze().at(0).text.contains(QStringLiteral("neu")));
        QCOMPARE(list->items().at(0)->type(), 2);
        QVERIFY(list->items().at(0)->label()->text().contains(QStringLiteral("neu")));
        // The second paragraph is still of type 3, so the button has to wait for it.
        QVERIFY(!editor.uebernehmenButton()->isEnabled());
        list->items().at(1)->click();
        QVERIFY(editor.uebernehmenButton()->isEnabled());
        // One signal for the cancelled edit and one for each accepted edit.
        QCOMPARE(changed.count(), 3);
        // The key has to survive the edits, since it ties the paragraph to its point in the
        // notice.
        QCOMPARE(editor.getAbsaetze().at(0).key, QStringLiteral("Werbungskosten_M"));
    }

    void modes()
    {
        kvoBescheidEinspruchDialog editor;
        // Without setModus() the editor offers "schliessen" alone; mode 1 swaps it for
        // "uebernehmen" and changes the title.
        QCOMPARE(editor.windowTitle(), QStringLiteral("Ihr Einspruch"));
        QVERIFY(editor.findChild<QAbstractButton*>(QStringLiteral("uebernehmen"))->isHidden());
        QVERIFY(!editor.findChild<QAbstractButton*>(QStringLiteral("schliessen"))->isHidden());
        editor.setModus(1);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Einspruch"));
        QVERIFY(editor.findChild<QAbstractButton*>(QStringLiteral("schliessen"))->isHidden());
        // Closing the window answers 0.
        editor.show();
        editor.close();
        // The value 0 equals QDialog::Rejected, so a caller treats the closed window as a
        // cancelled edit.
        QCOMPARE(editor.result(), 0);
    }

    // "Übernehmen" while a paragraph lacks its reason keeps the editor open
    // and says why: the point would otherwise not be marked.
    void takingOverWithoutReasonSaysWhy()
    {
        // setVorgemerkt() is not called here, so the button stays enabled despite the open
        // paragraph. The refusal then has to come from the click itself; for a marked point,
        // editing() shows the button disabled instead.
        kvoBescheidEinspruchDialog editor;
        editor.setModus(1);
        editor.setAbsaetze({absatz(2, QStringLiteral("<p>Begründet</p>")), absatz(3, QStringLiteral("offen"))});
        editor.show();
        editor.uebernehmenButton()->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.result(), 0);
        auto* line = editor.findChild<QLabel*>(QStringLiteral("fehltBegruendung"));
        QVERIFY(line && line->isVisible());
        QVERIFY(line->text().contains(QStringLiteral("keine Begründung")));
        // New paragraphs without an open one must also take the old explanation away, or it would
        // contradict the editor's content.
        editor.setAbsaetze({absatz(2, QStringLiteral("<p>Begründet</p>"))});
        QVERIFY(!line->isVisible());
        editor.uebernehmenButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    // Half a second after showing, the first paragraph without reason is
    // in view.
    void scrollsToTheOpenParagraph()
    {
        kvoBescheidEinspruchDialog editor;
        editor.setModus(1);
        QVector<Absatz> paragraphs;
        for (int i = 0; i < 30; ++i)
            paragraphs.append(absatz(2, QStringLiteral("<p>Absatz %1 mit etwas Text</p>").arg(i)));
        // The open paragraph is placed after 30 others, so that it lies well below the visible
        // part at a height of 500.
        paragraphs.append(absatz(3, QStringLiteral("offen")));
        editor.setAbsaetze(paragraphs);
        editor.resize(1000, 500);
        editor.show();
        // Checked right after show(), before any timer can run; otherwise the test could not tell
        // that the scrolling is delayed.
        QCOMPARE(editor.scrollArea()->verticalScrollBar()->value(), 0);
        // Runs the event loop while it waits, which lets the timer of the editor fire.
        QTRY_VERIFY(editor.scrollArea()->verticalScrollBar()->value() > 0);
        kvoBescheidEinspruchItem* open = editor.einspruch()->firstOpenItem();
        // Translates the item's top edge into the coordinates of the visible part. It must lie
        // between 0 and the height there; a moved scroll bar alone would not prove that the right
        // paragraph is in view.
        const QPoint inViewport = open->mapTo(editor.scrollArea()->viewport(), QPoint(0, 0));
        QVERIFY(inViewport.y() >= 0 && inViewport.y() < editor.scrollArea()->viewport()->height());
    }

    // --- paragraph text dialog -----------------------------------------

    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("html");
        const QString open = QStringLiteral("<font color=\"$COLOR(BASECOLOR_BLUE)\">");
        QTest::newRow("simple") << QStringLiteral("Betrag [Summe] Euro") << QStringList{"[Summe]"}
                                << QStringLiteral("Betrag %1[Summe]</font> Euro").arg(open);
        // Inner and outer brackets are both placeholders, and the outer one is listed first
        // because it opens first.
        QTest::newRow("nested") << QStringLiteral("[am [Datum] gekauft]") << QStringList{"[am [Datum] gekauft]", "[Datum]"}
                                << QStringLiteral("%1[am %1[Datum]</font> gekauft]</font>").arg(open);
        QTest::newRow("empty") << QStringLiteral("leer [] hier") << QStringList{"[]"}
                               << QStringLiteral("leer %1[]</font> hier").arg(open);
        // The first bracket never closes: the depth goes 1, 2, 1 and does not return to 0. Then
        // nothing is marked from there on, not even the closed [zu].
        QTest::newRow("unclosed first") << QStringLiteral("[offen und [zu]") << QStringList() << QStringLiteral("[offen und [zu]");
        QTest::newRow("unclosed later") << QStringLiteral("[a] dann [b") << QStringList{"[a]"}
                                        << QStringLiteral("%1[a]</font> dann [b").arg(open);
        // The macro must stay text and not be evaluated. The [M] in its path is treated as a
        // placeholder like any other pair of brackets.
        QTest::newRow("macro as written") << QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))")
                                          << QStringList{"[M]"}
                                          << QStringLiteral("$VAL(set(Aa_%1[M]</font>\\Aa0001_\\aa1_Name,X))").arg(open);
    }
    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, marks);
        QFETCH(QString, html);
        // The same text goes three ways, as HTML, as selections in a document and through the
        // dialog, and the last two must give the same marks.
        QCOMPARE(kvoBescheidEinspruchTextDialog::markPlaceholdersHtml(text), html);
        QTextDocument document;
        document.setPlainText(text);
        QCOMPARE(markedTexts(kvoBescheidEinspruchTextDialog::findPlaceholderSelections(
                     &document, 0, document.characterCount(), {})),
                 marks);
        kvoBescheidEinspruchTextDialog dialog;
        // setText() takes HTML, so the plain text of the row is escaped first.
        dialog.setText(text.toHtmlEscaped());
        // The dialog lays its marks over the text as extra selections, so the colour must not turn
        // up in the text it returns.
        QCOMPARE(markedTexts(dialog.editor()->extraSelections()), marks);
        // The marks are no part of the text.
        QVERIFY(!dialog.text().contains(vn_getColor(QStringLiteral("BASECOLOR_BLUE")).name()));
    }

    // A reason replaces the selection; only its placeholders are marked
    // anew, earlier marks stay; typing over a mark removes it.
    void insertingAndOverwriting()
    {
        kvoBescheidEinspruchTextDialog dialog;
        dialog.setText(QStringLiteral("<p>Alt [X] Ende</p>"));
        auto* undo = dialog.findChild<QAbstractButton*>(QStringLiteral("undo"));
        // Setting the text must not count as a step to undo, or the user could undo the text the
        // dialog was opened with.
        QVERIFY(!undo->isEnabled());
        QTextCursor cursor = dialog.editor()->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the selection of "Alt" takes effect only once the cursor
        // is set back.
        dialog.editor()->setTextCursor(cursor);
        dialog.insertVorlage(QStringLiteral("Neu [Y] und [Z]"));
        QCOMPARE(dialog.editor()->toPlainText(), QStringLiteral("Neu [Y] und [Z] [X] Ende"));
        // The old mark of [X] is kept and stands first, although it comes last in the text; the
        // marks of the inserted reason are added behind it.
        QCOMPARE(markedTexts(dialog.editor()->extraSelections()), (QStringList{"[X]", "[Y]", "[Z]"}));
        QVERIFY(undo->isEnabled());

        // The text now begins with "Neu ", which is four characters, so positions 4 to 7 cover
        // exactly [Y].
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        dialog.editor()->setTextCursor(cursor);
        QTest::keyClicks(dialog.editor(), QStringLiteral("5"));
        QCOMPARE(markedTexts(dialog.editor()->extraSelections()), (QStringList{"[X]", "[Z]"}));
    }

    // A reason's title and text are shown as written, its placeholders blue;
    // a reason of the program's letters (HTML) is taken as its text.
    void reasonsShownAsWritten()
    {
        kvoBescheidEinspruchTextDialog dialog;
        // The first reason is plain text with a macro, an ampersand and a line break; the second
        // is HTML. Both kinds arrive through the same call and have to be told apart by their
        // content.
        dialog.setVorlagen({{QStringLiteral("<b>Titel</b>"), QStringLiteral("$TR(speichern) & [Betrag]\nzwei")},
                            {QStringLiteral("Brief"), QStringLiteral("<p>Satz mit [X].</p><p>Noch einer.</p>")}});
        const QList<AccordionPart*> parts = dialog.accordion()->parts();
        QCOMPARE(parts.size(), 2);
        auto* label = qobject_cast<QLabel*>(parts.at(0)->content());
        QVERIFY(label->text().startsWith(QStringLiteral("$TR(speichern) &amp; ")));
        // The line break of a plain reason has to become a tag, because the label shows HTML and
        // would otherwise run the lines together.
        QVERIFY(label->text().contains(QStringLiteral("[Betrag]</font><br>zwei")));
        QVERIFY(label->text().contains(vn_getColor(QStringLiteral("BASECOLOR_BLUE")).name()));
        QVERIFY(!qobject_cast<QLabel*>(parts.at(1)->content())->text().contains(QStringLiteral("&lt;p&gt;")));
        dialog.setUeberschrift(QStringLiteral("$GET(Aa_[M]\\Aa0001_\\aa1_Name)"));
        QCOMPARE(dialog.ueberschriftLabel()->text(), QStringLiteral("<b>$GET(Aa_[M]\\Aa0001_\\aa1_Name)</b>"));
        QVERIFY(!dialog.ueberschriftLabel()->isHidden());
        // An empty heading hides the label, so that no blank line is left above the editor.
        dialog.setUeberschrift(QString());
        QVERIFY(dialog.ueberschriftLabel()->isHidden());
        // "Einfügen" inserts the text as written, its placeholders marked.
        parts.at(0)->header()->findChild<QAbstractButton*>(QStringLiteral("insertTemplate"))->click();
        // Goes in at the cursor left by the first insertion, without a separator, hence
        // "zweiSatz". The two HTML paragraphs become two lines.
        parts.at(1)->header()->findChild<QAbstractButton*>(QStringLiteral("insertTemplate"))->click();
        QCOMPARE(dialog.editor()->toPlainText(), QStringLiteral("$TR(speichern) & [Betrag]\nzweiSatz mit [X].\nNoch einer."));
        QCOMPARE(markedTexts(dialog.editor()->extraSelections()), (QStringList{"[Betrag]", "[X]"}));
    }

    void boldShortcut_data()
    {
        // The positions are those in "Hallo Welt": 2 lies inside the first word, 0 and 5 at its
        // edges. Just the cursor inside the word makes the existing word bold.
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("wordBold");
        QTest::newRow("inside") << 2 << true;
        QTest::newRow("start") << 0 << false;
        QTest::newRow("end") << 5 << false;
    }
    void boldShortcut()
    {
        QFETCH(int, position);
        QFETCH(bool, wordBold);
        kvoBescheidEinspruchTextDialog dialog;
        dialog.show();
        // Keyboard shortcuts and focus work in the active window, so the dialog is made active
        // before the key is sent.
        QApplication::setActiveWindow(&dialog);
        dialog.setText(QStringLiteral("<p>Hallo Welt</p>"));
        QTextCursor cursor = dialog.editor()->textCursor();
        cursor.setPosition(position);
        dialog.editor()->setTextCursor(cursor);
        dialog.editor()->setFocus();
        QTest::keyClick(dialog.editor(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(dialog.boldButton()->isChecked());
        // A cursor reports the format of the character before it. The character at index 1 is
        // therefore read from position 2.
        const auto boldAt = [&dialog](int at) {
            QTextCursor probe(dialog.editor()->document());
            probe.setPosition(at + 1);
            return probe.charFormat().fontWeight() >= QFont::Bold;
        };
        QCOMPARE(boldAt(1), wordBold);
        // Index 7 is the "e" of "Welt", so the second word must be untouched.
        QVERIFY(!boldAt(7));
        QTest::keyClicks(dialog.editor(), QStringLiteral("x"));
        // The typed letter stands at the old cursor position and must be bold in all three rows,
        // also where the word itself was left alone.
        QVERIFY(boldAt(position));
    }

    // The tool bar's buttons act on the editor.
    void toolBarButtonsEdit()
    {
        kvoBescheidEinspruchTextDialog dialog;
        dialog.show();
        dialog.setText(QStringLiteral("<p>Hallo Welt</p>"));
        dialog.editor()->selectAll();
        // The QVERIFY in here leaves just the lambda, so the calling test runs on after a failure,
        // although it is still reported as failed.
        const auto click = [&dialog](const char* name) {
            auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
            QVERIFY(button && button->isEnabled());
            button->click();
        };
        const auto text = [&dialog] { return dialog.editor()->toPlainText(); };
        // Cutting also fills the clipboard, from which the paste at the end gets its text. Undo
        // and redo in between leave the clipboard as it is.
        click("cut");
        QCOMPARE(text(), QString());
        click("undo");
        QCOMPARE(text(), QStringLiteral("Hallo Welt"));
        click("redo");
        QCOMPARE(text(), QString());
        click("paste");
        QCOMPARE(text(), QStringLiteral("Hallo Welt"));
    }

    void pasteFollowsTheClipboard()
    {
        kvoBescheidEinspruchTextDialog dialog;
        QApplication::clipboard()->setText(QStringLiteral("Text"));
        // The clipboard changes while the dialog is open, so the button has to follow it each
        // time; a single look in the constructor would miss the later changes.
        QVERIFY(dialog.pasteButton()->isEnabled());
        QApplication::clipboard()->clear();
        QVERIFY(!dialog.pasteButton()->isEnabled());
        QApplication::clipboard()->setText(QStringLiteral("wieder"));
        QVERIFY(dialog.pasteButton()->isEnabled());
    }

    void closingGivesNothing()
    {
        kvoBescheidEinspruchTextDialog dialog;
        dialog.show();
        dialog.close();
        // The same value as a rejected dialog, so editing() shows what follows from it: the
        // paragraph keeps its type and text.
        QCOMPARE(dialog.result(), 0);
    }

    void geometryAndSplitterReturn()
    {
        QRect geometry;
        QList<int> sizes;
        {
            kvoBescheidEinspruchTextDialog dialog;
            dialog.show();
            dialog.setGeometry(QRect(QPoint(20, 30), QSize(760, 540)));
            dialog.splitter()->setSizes({250, 450});
            // Read back instead of using 250 and 450, because a splitter adjusts the requested
            // sizes to the space it has.
            sizes = dialog.splitter()->sizes();
            geometry = dialog.geometry();
        }
        kvoBescheidEinspruchTextDialog again;
        // The kept size, within the screen.
        QCOMPARE(again.size(), geometry.size().boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
        again.show();
        // Compared after show(), when the layout has given the splitter its real width.
        QCOMPARE(again.splitter()->sizes(), sizes);
    }

    // --- end to end ----------------------------------------------------

    // On the wizard's check step: the deviation is marked from its
    // accordion, its reason edited, the editor accepted; the point is
    // written, the button says so, the info centre lists it and the
    // objection step shows; its entry leads back.
    void markEditAccept()
    {
        BescheidFixture fixture;
        // The amounts of the last three lines fit together: 30000 less 430 is 29570.
        fixture.addNotice(BescheidFixture::notice(QStringLiteral(
            "0100000004|B|-100,00\n0400000001|B|30000,00\n0400000002|B|430,00\n0400000003|B|29570,00\n")));
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        wizard.start();
        // The check step comes after the first one, and its page stack and info centre are looked
        // for only once it is the current step.
        QVERIFY(wizard.showNextStep());
        auto* step = qobject_cast<BescheidpruefungStepBescheidpruefung*>(wizard.currentStep()->stepWidget());
        QVERIFY(step && step->pageStack());
        auto* relevant = qobject_cast<BescheidpruefungPruefwidget*>(step->pageStack()->currentWidget());
        QVERIFY(relevant);
        auto* data = qobject_cast<BescheidpruefungWizardData*>(wizard.DataPointer());
        QVERIFY(step->infocenter());
        // Nothing is marked yet, so there is no list of points and the objection step is hidden.
        // Both are checked again after the editing, which shows that the marking brought them up.
        QVERIFY(!step->infocenter()->einspruecheWidget());
        QVERIFY(!wizard.stepById(BescheidpruefungWizard::kStepEinspruch)->isVisible());
        BescheidpruefungPruefAccordion* accordion = nullptr;
        for (BescheidpruefungPruefAccordion* candidate : relevant->accordions()) {
            if (candidate->getVariable() == QStringLiteral("Werbungskosten_M"))
                accordion = candidate;
        }
        // Stays null if the check shows no deviation for this variable, and the steps below need
        // the accordion.
        QVERIFY(accordion);

        ScriptedUserInteraction script;
        QStringList openTexts;
        // Answers the editor. The click on the open paragraph brings up the text dialog while this
        // handler is still running, and that dialog takes the second queued answer before the
        // click returns.
        script.answerDialog([&openTexts](QDialog& dialog) {
            auto& editor = dynamic_cast<kvoBescheidEinspruchDialog&>(dialog);
            kvoBescheidEinspruchItem* open = editor.einspruch()->firstOpenItem();
            // Without an open paragraph the editor is rejected and openTexts stays empty, so the
            // size check below fails instead of a null item being used.
            if (!open)
                return int(QDialog::Rejected);
            openTexts.append(open->label()->text());
            open->click();
            // Accepts only if the button would let the user do so, which ties the result to the
            // reason having been taken over.
            return editor.uebernehmenButton()->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        script.answerDialog([](QDialog& dialog) {
            auto& text = dynamic_cast<kvoBescheidEinspruchTextDialog&>(dialog);
            // Emptied first, so that the stored reason consists of the inserted text and nothing
            // that was there before.
            text.editor()->clear();
            text.insertVorlage(QStringLiteral("Die Arbeitsmittel sind beruflich veranlasst."));
            return int(QDialog::Accepted);
        });
        // Returns after both dialogs have been answered, so the results can be checked directly.
        accordion->content()->doEinspruch();
        QCOMPARE(openTexts.size(), 1);
        QVERIFY(openTexts.at(0).contains(QStringLiteral("Noch keine Begründung erfasst.")));
        // Read from the data and not from a widget, to prove that the accepted reason was written
        // to the entry.
        BescheidVariable* entry = data->getBescheidDatenBase()->entry(QStringLiteral("Werbungskosten_M"));
        QCOMPARE(entry->getStatus(), int(BescheidVariable::EinspruchVorgemerkt));
        QVERIFY(entry->getEinspruchText().contains(QStringLiteral("beruflich veranlasst")));
        QCOMPARE(accordion->content()->einspruchButton()->title(), QStringLiteral("Einspruch bearbeiten"));
        BescheidpruefungInfocenterEinspruecheWidget* list = step->infocenter()->einspruecheWidget();
        QVERIFY(list);
        QVERIFY(wizard.stepById(BescheidpruefungWizard::kStepEinspruch)->isVisible());
        QCOMPARE(data->getEinspruchPunkte().size(), 1);
        auto* point = list->findChild<OverviewButton*>(QStringLiteral("BescheidpruefungInfocenterEinspruecheWidgetButton"));
        QVERIFY(point);
        // The button carries the name of the variable, which leads from the entry in the list back
        // to its accordion.
        QCOMPARE(point->property("varname").toString(), QStringLiteral("Werbungskosten_M"));
        // Closed first, since otherwise an accordion still open from the marking would satisfy the
        // last check without the click doing anything.
        accordion->part()->setState(AccordionClosed);
        QVERIFY(!accordion->part()->isOpen());
        point->click();
        QVERIFY(accordion->part()->isOpen());
    }
};

// The class above has Q_OBJECT in a .cpp, so its moc output is included after this line; it could
// not be compiled before the class is declared.
FENU_TEST_MAIN(TestBescheidEinspruch)
#include "tst_einspruch.moc"
