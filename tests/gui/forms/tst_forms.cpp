#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "fenutest.h"

#include "formwindow.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/projektindexundoredo.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/calculator/taschenrechner.h"
#include "gui/calculator/vntitlebarcalculator.h"
#include "gui/dialogs/dbdialog.h"
#include "gui/dialogs/dlgframe.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnformlistview.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/vnplainformpage.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/style/vnstyle.h"
#include "gui/util/steadyunderclick.h"
#include "interview/formeditor.h"
#include "interview/formlistmodel.h"
#include "interview/personenlist.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/observer/coreobserver.h"
#include "logbook/fabuglobal.h"
#include "widgets/dialog/dialogbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QTableView>
#include <QWheelEvent>

namespace {

QLineEdit* line(zWinDialog* dialog, const char* field)
{
    return qobject_cast<QLineEdit*>(dialog->formView()->entryWidget(QLatin1String(field)));
}

// Types text key by key, also characters outside ASCII.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Runs the queued openings of forms (links, lists, the person switch).
void runQueued()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A dialog path ("AA[B]", "PILOT[M]") in text a user reads.
bool showsACode(const QString& text)
{
    static const QRegularExpression code(QStringLiteral("[A-Z]+\\[[MBF]\\]"));
    return code.match(text).hasMatch();
}

zWinDialog* top()
{
    return GetFensterStack(1)->GetTop();
}

} // namespace

class FormDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormWindow> m_window;

    zWinDialog* open(const QString& dlgPath) { return m_window->open(dlgPath); }

private slots:
    void init() { m_window = std::make_unique<FormWindow>(); }
    void cleanup() { m_window.reset(); }

    // Every form of the catalogue opens; a form with a record shows an entry
    // for each of its inputs.
    void everyFormOpens()
    {
        // The case keeps a logbook too, so that the logbook's windows open.
        QVERIFY(FabuGlobal::install(ProjektIndex(1), std::make_unique<FabuGlobal>(GetSteuerPtr(ProjektIndex(1)))));
        int forms = 0;
        // The check pages are the assessment check's wizard, made only when
        // there is a notice to check (tests/bescheidpruefung).
        const QStringList wizardPages{QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), QStringLiteral("NB[M]\\STLBDIALOG[1](2)")};
        for (const auto& form : FormCatalog::instance().forms()) {
            const QString path = FormCatalog::dialogPathFor(*form, BesitzerMann, 1);
            if (wizardPages.contains(path))
                continue;
            zWinDialog* dialog = open(path);
            QVERIFY2(dialog, qPrintable(path));
            QCOMPARE(dialog->childId() == form->childId || qobject_cast<vnPlainFormPage*>(dialog), true);
            if (form->recordPath.isEmpty()) {
                // A page of its own: the result page, a window of the bookkeeping's
                // or the logbook's tables or a tool of a class of its own; else the plain page
                // of a later function.
                const bool plain = qobject_cast<vnPlainFormPage*>(dialog) != nullptr;
                const bool ownClass = !plain && dialog->metaObject() != &zWinDialog::staticMetaObject;
                QVERIFY2(plain == (form->items.isEmpty() && !ownClass), qPrintable(path));
                continue;
            }
            for (const FormItem& item : form->items) {
                if (item.kind == FormItem::Input)
                    QVERIFY2(dialog->formView()->entryWidget(item.name), qPrintable(path + QChar(' ') + item.name));
                if (item.kind == FormItem::List)
                    QVERIFY(dialog->formView()->listView(item.name));
            }
            ++forms;
        }
        QVERIFY(forms > 20);
        // Opening changed nothing in the case.
        QCOMPARE(GetSteuerPtr(ProjektIndex::activeIndex())->SichernNoetig(), 0);
    }

    // Typed into the widgets, stored, saved and loaded again: the form shows
    // the same values.
    void roundTripThroughTheWidgets()
    {
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QVERIFY(dialog && dialog->editor());
        QCOMPARE(dialog->getBesitzer(), BesitzerMann);
        QTest::keyClicks(line(dialog, "aa1_Vorname"), QStringLiteral("Max"));
        type(line(dialog, "aa1_Name"), QStringLiteral("Müller-Lüdenscheidt"));
        QTest::keyClicks(line(dialog, "aa1_Geburtsdatum"), QStringLiteral("23.11.1956"));
        QTest::keyClicks(line(dialog, "aa1_IdentifikationsnummerString"), QStringLiteral("86095742719"));
        QTest::keyClicks(line(dialog, "aa1_Postleitzahl"), QStringLiteral("80331"));
        auto* status = qobject_cast<QComboBox*>(dialog->formView()->entryWidget(QStringLiteral("aa1_Familienstand")));
        QVERIFY(status);
        // Married: the date of the marriage and the choice for both appear.
        QVERIFY(!line(dialog, "aa1_VerheiratetSeit")->isVisible());
        status->setCurrentIndex(status->findData(QStringLiteral("1")));
        emit status->activated(status->currentIndex());
        QVERIFY(line(dialog, "aa1_VerheiratetSeit")->isVisible());
        QTest::keyClicks(line(dialog, "aa1_VerheiratetSeit"), QStringLiteral("01.06.2001"));
        auto* both = qobject_cast<QCheckBox*>(dialog->formView()->entryWidget(QStringLiteral("aa1_beideEintragen")));
        QVERIFY(both && both->isVisible());
        QTest::mouseClick(both, Qt::LeftButton, {}, QPoint(4, both->height() / 2));
        QVERIFY(dialog->hasChanged());

        QSignalSpy stored(dialog, &zWinDialog::dataStored);
        QVERIFY(GetFensterStack(1)->saveTop());
        QCOMPARE(stored.count(), 1);
        QVERIFY(!dialog->hasChanged());
        QVERIFY(GetSteuerPtr(ProjektIndex::activeIndex())->SichernNoetig() != 0);
        // The postcode filled in town and state.
        QCOMPARE(line(dialog, "aa1_Wohnort")->text(), QStringLiteral("München"));
        QCOMPARE(line(dialog, "aa1_IdentifikationsnummerString")->text(), QStringLiteral("86 095 742 719"));

        const QString file = FenuTest::homeDir() + QStringLiteral("/rundreise.tolm2017");
        QCOMPARE(CaseStore::save(file, ProjektIndex::activeIndex()), 0);
        GetFensterStack(1)->KillAll();
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QCOMPARE(CaseStore::load(file, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);

        zWinDialog* reopened = open(QStringLiteral("AA[M]\\AA0001"));
        QCOMPARE(line(reopened, "aa1_Vorname")->text(), QStringLiteral("Max"));
        QCOMPARE(line(reopened, "aa1_Name")->text(), QStringLiteral("Müller-Lüdenscheidt"));
        QCOMPARE(line(reopened, "aa1_Geburtsdatum")->text(), QStringLiteral("23.11.1956"));
        QCOMPARE(line(reopened, "aa1_VerheiratetSeit")->text(), QStringLiteral("01.06.2001"));
        QCOMPARE(line(reopened, "aa1_Wohnort")->text(), QStringLiteral("München"));
        auto* state = qobject_cast<QComboBox*>(reopened->formView()->entryWidget(QStringLiteral("_aa1_Bundesland")));
        QCOMPARE(state->currentText(), QStringLiteral("Bayern"));
        QVERIFY(qobject_cast<QCheckBox*>(reopened->formView()->entryWidget(QStringLiteral("aa1_beideEintragen")))->isChecked());
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->getVeranlagungsart(), int(ZUSAMMENVERANLAGUNG));
    }

    // When the tax data change behind the open form, it applies its
    // conditions to the case's values anew, once for several changes in one
    // turn, and keeps what the user typed and has not stored; dropping the
    // entries shows the case's values alone.
    void formFollowsChangedTaxData()
    {
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QVERIFY(dialog && dialog->editor());
        QTest::keyClicks(line(dialog, "aa1_Vorname"), QStringLiteral("Max"));
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        QVERIFY(!line(dialog, "aa1_VerheiratetSeit")->isVisible());

        vnCommonMainWindow* window = m_window->window();
        QSignalSpy changed(window, &vnCommonMainWindow::steuerDataChanged);
        for (int i = 0; i < 3; ++i)
            window->steuerData_has_changed();
        QCOMPARE(changed.count(), 0);
        runQueued();
        QCOMPARE(changed.count(), 1);
        QVERIFY(line(dialog, "aa1_VerheiratetSeit")->isVisible());
        QCOMPARE(line(dialog, "aa1_Name")->text(), QStringLiteral("Muster"));
        QCOMPARE(line(dialog, "aa1_Vorname")->text(), QStringLiteral("Max"));
        QVERIFY(dialog->hasChanged());

        dialog->doActionInControlsMap(true);
        QCOMPARE(line(dialog, "aa1_Vorname")->text(), QString());
        QVERIFY(!dialog->hasChanged());
    }

    // A wrong entry keeps the dialog with a hint at the field and stores
    // nothing; other dialogs cannot replace it until it is right.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("dlgPath");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters in an amount") << "N[M]\\N0001" << "n1_Bruttoarbeitslohn" << "12a";
        QTest::newRow("impossible date") << "AA[M]\\AA0001" << "aa1_Geburtsdatum" << "30.02.1980";
        QTest::newRow("wrong identification number") << "AA[M]\\AA0006" << "aa6_IdentifikationsnummerString" << "12345678901";
        QTest::newRow("wrong IBAN") << "AD[M]\\AD0020" << "ad20_IBAN_Eingabe" << "DE00 1234";
    }
    void refusedInput()
    {
        QFETCH(QString, dlgPath);
        QFETCH(QString, field);
        QFETCH(QString, text);
        zWinDialog* dialog = open(dlgPath);
        QVERIFY(dialog);
        auto* entry = qobject_cast<QLineEdit*>(dialog->formView()->entryWidget(field));
        QTest::keyClicks(entry, text);
        QVERIFY(!GetFensterStack(1)->saveTop());
        QLabel* hint = dialog->formView()->hintLabel(field);
        QVERIFY(hint->isVisible());
        QVERIFY(!hint->text().isEmpty());
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("formStatus"))->text().isEmpty());
        QVERIFY(GetSteuerPtr(ProjektIndex::activeIndex())->allValues().isEmpty());
        // Another form does not replace it.
        QVERIFY(!open(QStringLiteral("AA[M]\\KI0000")));
        QCOMPARE(top(), dialog);
        // Corrected, it stores and lets go.
        entry->clear();
        QTest::keyClicks(entry, QString());
        emit entry->textEdited(QString());
        QVERIFY(GetFensterStack(1)->saveTop());
        QVERIFY(!hint->isVisible());
        QVERIFY(open(QStringLiteral("AA[M]\\KI0000")));
    }

    // A hint that comes when the user leaves a wrong entry moves no field,
    // however long it is (a longer one shows two lines and the rest in its
    // tooltip), and goes when he types there again without moving any field.
    void hintMovesNoField_data()
    {
        QTest::addColumn<QString>("dlgPath");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("date, a one-line hint") << "AA[M]\\AA0001" << "aa1_Geburtsdatum" << "31.02.1980";
        QTest::newRow("identification number, a longer hint") << "AA[M]\\AA0001" << "aa1_IdentifikationsnummerString"
                                                               << "12345678901";
        QTest::newRow("letters in an amount") << "N[M]\\N0001" << "n1_Bruttoarbeitslohn" << "12x";
        QTest::newRow("amount beyond the computation") << "N[M]\\N0001" << "n1_Bruttoarbeitslohn" << "99999999999";
    }
    void hintMovesNoField()
    {
        QFETCH(QString, dlgPath);
        QFETCH(QString, field);
        QFETCH(QString, wrong);
        zWinDialog* dialog = open(dlgPath);
        dialog->window()->resize(640, 480);
        dialog->window()->show();
        vnFormView* form = dialog->formView();
        const auto places = [form] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<int> tops;
            for (const QWidget* entry : form->findChildren<QLineEdit*>())
                tops << entry->mapTo(form, QPoint()).y();
            return tops;
        };
        const QList<int> before = places();
        QLineEdit* entry = line(dialog, field.toLatin1().constData());
        type(entry, wrong);
        emit entry->editingFinished();
        QLabel* hint = form->hintLabel(field);
        QVERIFY(hint->isVisible());
        QVERIFY(hint->toolTip().isEmpty() ? !hint->text().endsWith(QChar(0x2026)) : hint->text().endsWith(QChar(0x2026)));
        const QList<int> marked = places();
        QCOMPARE(marked, before);
        type(entry, QStringLiteral("1"));
        QVERIFY(!hint->isVisible());
        QCOMPARE(places(), marked);
        type(entry, QStringLiteral("2"));
        QCOMPARE(places(), marked);
        // Leaving the entry lets the kept place go with the hint.
        entry->clear();
        emit entry->textEdited(QString());
        emit entry->editingFinished();
        QVERIFY(!hint->isVisible());
        QCOMPARE(places(), before);
    }

    // A hint that goes while a button is down (the press took the focus from
    // its entry) moves nothing until the release: the click completes on
    // what the user pressed; afterwards the form closes up.
    void clickedFieldsHoldStill()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* hint = new QLabel(QStringLiteral("Ein Hinweis\nüber zwei Zeilen"), &page);
        auto* below = new QCheckBox(QStringLiteral("Darunter"), &page);
        layout->addWidget(hint);
        layout->addWidget(below);
        new SteadyUnderClick(&page);
        page.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int top = below->y();
        connect(below, &QCheckBox::pressed, hint, &QWidget::hide);
        QTest::mousePress(below, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(below->y(), top);
        QTest::mouseRelease(below, Qt::LeftButton);
        QVERIFY(below->isChecked());
        QTRY_VERIFY(below->y() < top);
    }

    // Leaving a form with a failed entry asks: correct it (the form stays,
    // the focus on the first marked field, which is marked) or discard the
    // form's entries (the other form opens, nothing is stored).
    void leavingAFailedEntryAsks()
    {
        KvoServices::ScriptedUserInteraction answers;
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QTest::keyClicks(line(dialog, "aa1_Vorname"), QStringLiteral("Erika"));
        QTest::keyClicks(line(dialog, "aa1_Geburtsdatum"), QStringLiteral("01.05.2030"));
        QTest::keyClicks(line(dialog, "aa1_IdentifikationsnummerString"), QStringLiteral("8609574271"));
        answers.answerChoice(KVO::DialogButton::Cancel);
        QVERIFY(!open(QStringLiteral("AA[M]\\KI0000")));
        QCOMPARE(top(), dialog);
        QVERIFY(answers.last().buttons.contains(QStringLiteral("Korrigieren")));
        QVERIFY(answers.last().buttons.contains(QStringLiteral("Eingaben verwerfen")));
        QVERIFY(answers.last().text.contains(QStringLiteral("„01.05.2030“ im Feld „Geburtsdatum“")));
        QCOMPARE(dialog->focusWidget(), line(dialog, "aa1_Geburtsdatum"));
        QVERIFY(line(dialog, "aa1_Geburtsdatum")->property("invalid").toBool());
        QCOMPARE(dialog->formView()->hintLabel(QStringLiteral("aa1_IdentifikationsnummerString"))->text(),
                 QStringLiteral("Die Identifikationsnummer muss 11 Ziffern haben."));

        answers.answerChoice(KVO::DialogButton::Discard);
        zWinDialog* children = open(QStringLiteral("AA[M]\\KI0000"));
        QVERIFY(children);
        QCOMPARE(top()->getDlgPath(), QStringLiteral("AA[M]\\KI0000"));
        QVERIFY(GetSteuerPtr(ProjektIndex::activeIndex())->allValues().isEmpty());
    }

    // Scrolling the form over a choice box leaves the choice as it is.
    void wheelOverAChoiceKeepsIt()
    {
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        auto* status = qobject_cast<QComboBox*>(dialog->formView()->entryWidget(QStringLiteral("aa1_Familienstand")));
        QVERIFY(status && !status->hasFocus());
        const int before = status->currentIndex();
        QWheelEvent wheel(QPointF(5, 5), status->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(status, &wheel);
        QCOMPARE(status->currentIndex(), before);
        QVERIFY(!dialog->hasChanged());
    }

    // "Übernehmen" with failed entries puts the focus on the first marked field.
    void storingFocusesTheFirstMarkedField()
    {
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QTest::keyClicks(line(dialog, "aa1_Postleitzahl"), QStringLiteral("803"));
        QTest::keyClicks(line(dialog, "aa1_Geburtsdatum"), QStringLiteral("31.02.1980"));
        dialog->findChild<QPushButton*>(QStringLiteral("formStore"))->click();
        QCOMPARE(dialog->focusWidget(), line(dialog, "aa1_Geburtsdatum"));
        QCOMPARE(dialog->formView()->hintLabel(QStringLiteral("aa1_Geburtsdatum"))->text(),
                 QStringLiteral("Den 31.02.1980 gibt es nicht: der Februar 1980 hat 29 Tage."));
    }

    // Topic pages say what the topic covers, list its forms with their state
    // as links and lead on; no dialog path shows.
    void topicPages_data()
    {
        QTest::addColumn<QString>("dlgPath");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("next");
        QTest::newRow("overview") << "UEBER[M]" << "Persönliche Angaben" << "AA[M]\\AA0001";
        QTest::newRow("preparation") << "VORB[M]" << "Lohnsteuerbescheinigung" << "PILOT[M]";
        QTest::newRow("guide") << "PILOT[M]" << "Steuer-Lotse" << "AA[B]";
        QTest::newRow("personal data") << "AA[B]" << "Persönliche Daten - Steuerpflichtiger" << "AA[M]\\AA0001";
        QTest::newRow("check") << "CHECK[B]" << "Identifikationsnummer" << "STEUER[M]";
    }
    void topicPages()
    {
        QFETCH(QString, dlgPath);
        QFETCH(QString, shows);
        auto* page = qobject_cast<vnPlainFormPage*>(open(dlgPath));
        QVERIFY(page);
        QVERIFY2(page->shownText().contains(shows), qPrintable(page->shownText()));
        QTEST(page->nextPath(), "next");
        QVERIFY2(!showsACode(page->shownText()), qPrintable(page->shownText()));
    }

    // A topic lists the forms its mode offers and speaks of its return: the
    // personal data of the wage-tax reduction application without income
    // kinds and bank details, on the application's first page.
    void topicOfTheMode_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QString>("shows");
        const QStringList persons{"AA[M]\\AA0001", "AA[M]\\AA0006", "AA[M]\\AA0002"};
        QTest::newRow("income-tax return")
            << quint32(PROGRAM_MODE::EST) << persons + QStringList{"AD[M]\\AD0020", "AD[M]\\AD0031", "AD[M]\\STS0003"}
            << "Mantelbogens";
        QTest::newRow("reduction application") << quint32(PROGRAM_MODE::FREIBETRAG)
                                               << persons + QStringList{"AD[M]\\AD0031"}
                                               << "Antrags auf Lohnsteuer-Ermäßigung";
    }

    void topicOfTheMode()
    {
        QFETCH(quint32, mode);
        QFETCH(QStringList, forms);
        QFETCH(QString, shows);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        auto* page = qobject_cast<vnPlainFormPage*>(open(QStringLiteral("AA[B]")));
        const QStringList linked = page ? page->linkedPaths() : QStringList();
        const QString text = page ? page->shownText() : QString();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        QVERIFY(page);
        QCOMPARE(linked, forms);
        QVERIFY2(text.contains(shows), qPrintable(text));
    }

    // A topic of the theme filter without a form of its own leads to the
    // form where its entries are made, never to an empty page.
    void themeTopicsLeadToTheirForm_data()
    {
        QTest::addColumn<QString>("dlgPath");
        QTest::addColumn<QString>("form");
        QTest::newRow("donations") << "SA[M]\\SA0019" << "SA[M]\\SA0001";
        QTest::newRow("trade") << "G[M]\\GE0001" << "G[M]\\G0001";
        QTest::newRow("craftsmen") << "SA[M]\\SA0018" << "HH[M]\\HH0001";
        QTest::newRow("private sales") << "SO[M]\\SPE0000" << "SO[M]\\SO0001";
    }
    void themeTopicsLeadToTheirForm()
    {
        QFETCH(QString, dlgPath);
        QFETCH(QString, form);
        auto* page = qobject_cast<vnPlainFormPage*>(open(dlgPath));
        QVERIFY(page);
        QCOMPARE(page->linkedPaths(), QStringList{form});
        QVERIFY2(!page->shownText().contains(QStringLiteral("keine Eingaben")), qPrintable(page->shownText()));
        QVERIFY2(page->shownText().contains(QStringLiteral("noch leer")), qPrintable(page->shownText()));
    }

    // Every topic of the income-tax navigation has a page with its own text
    // and never a code; a topic's forms show whether they hold entries.
    void everyTopicHasContent()
    {
        const vnNaviBaseNode* root = vnNaviBaseNode::getTree();
        QVERIFY(root);
        for (int index = 0; index < root->childCount(); ++index) {
            auto* page = qobject_cast<vnPlainFormPage*>(open(root->childAt(index)->getDlgPath()));
            QVERIFY2(page, qPrintable(root->childAt(index)->getDlgPath()));
            QVERIFY2(page->shownText().count(QChar('\n')) >= 1, qPrintable(page->shownText()));
            QVERIFY2(!showsACode(page->shownText()), qPrintable(page->shownText()));
        }
        auto* personal = qobject_cast<vnPlainFormPage*>(open(QStringLiteral("AA[B]")));
        QVERIFY(personal->shownText().contains(QStringLiteral("Bankverbindung noch leer")));
        GetSteuerPtr(ProjektIndex::activeIndex())->setValue(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_KreditInstitut"), DatenTyp("Bank"));
        personal = qobject_cast<vnPlainFormPage*>(open(QStringLiteral("AA[B]")));
        QVERIFY(personal->shownText().contains(QStringLiteral("Bankverbindung ausgefüllt")));
        QVERIFY(personal->linkedPaths().contains(QStringLiteral("AD[M]\\AD0020")));
    }

    // The forms' states ("noch keine Eingaben") are note text in the colour
    // scheme's note colour, also when the scheme changes under an open page.
    void topicStatesFollowTheScheme()
    {
        auto* personal = qobject_cast<vnPlainFormPage*>(open(QStringLiteral("AA[B]")));
        QVERIFY(personal);
        auto* links = personal->findChild<QLabel*>(QStringLiteral("topicLinks"));
        QVERIFY(links);
        const auto noteColour = []() { return vn_getColor(QStringLiteral("COLOR_NOTE_TEXT")).name(); };
        QVERIFY(links->text().contains(QStringLiteral("color:%1;").arg(noteColour())));
        QVERIFY(vn_setStyle(2));
        const QString contrast = noteColour();
        QVERIFY(links->text().contains(QStringLiteral("color:%1;").arg(contrast)));
        QVERIFY(vn_setStyle(0));
        QVERIFY(noteColour() != contrast);
        QVERIFY(links->text().contains(QStringLiteral("color:%1;").arg(noteColour())));
    }

    // A page shown while the case changes outside its forms (an import, a
    // takeover, undo) says what the case holds now.
    void topicStatesFollowTheCase()
    {
        auto* personal = qobject_cast<vnPlainFormPage*>(open(QStringLiteral("AA[B]")));
        QVERIFY(personal);
        QVERIFY(personal->shownText().contains(QStringLiteral("Bankverbindung noch leer")));
        GetSteuerPtr(ProjektIndex::activeIndex())->setValue(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_KreditInstitut"), DatenTyp("Bank"));
        runQueued();
        QVERIFY2(personal->shownText().contains(QStringLiteral("Bankverbindung ausgefüllt")), qPrintable(personal->shownText()));
    }

    // The work area is never blank while a case is open: it shows the case's
    // last page, else the overview.
    void workAreaNeverBlank()
    {
        m_window->window()->mainWidgetFactory()->showBackStage();
        m_window->window()->mainWidgetFactory()->closeBackStage();
        runQueued();
        QVERIFY(top());
        QCOMPARE(top()->getDlgPath(), QStringLiteral("UEBER[M]"));
        open(QStringLiteral("AA[M]\\AA0002"));
        GetFensterStack(1)->KillAll();
        runQueued();
        QVERIFY(top());
        QCOMPARE(top()->getDlgPath(), QStringLiteral("AA[M]\\AA0002"));
    }

    // Closed without storing (all dialogs of the case close), the form keeps
    // what passes its checks; a form of a case that is gone writes nothing.
    void closingKeepsWhatPasses()
    {
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QTest::keyClicks(line(dialog, "aa1_Vorname"), QStringLiteral("Max"));
        QTest::keyClicks(line(dialog, "aa1_Geburtsdatum"), QStringLiteral("31.02.1980"));
        KvoPlatformApi::LogCapture log;
        GetFensterStack(1)->KillAll();
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        QCOMPARE(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")), DatenTyp("Max"));
        QVERIFY(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum")).isEmptyValue());
        QVERIFY(log.contains(QStringLiteral("Eingabe in aa1_Geburtsdatum nicht übernommen")));

        dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QTest::keyClicks(line(dialog, "aa1_Titel"), QStringLiteral("Dr."));
        vn_neuesProjekt(ProjektIndex::activeIndex());
        GetFensterStack(1)->KillAll();
        QVERIFY(GetSteuerPtr(ProjektIndex::activeIndex())->allValues().isEmpty());
    }

    // Two stores of a form: undo from the window gives the first value back
    // on the page and marks the case changed, redo the second; a value
    // changed since a step is left alone, another form's steps stay apart,
    // another case in the slot starts without steps.
    void undoAndRedoOfStores()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::EnableIndoRedo, OptionSection::Private);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        const QString firstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
        const QString form = QStringLiteral("AA[M]\\AA0001");
        zWinDialog* dialog = open(form);
        QLineEdit* name = line(dialog, "aa1_Vorname");
        QSignalSpy undoState(KvoServices::CoreObserver::instance(), &KvoServices::CoreObserver::undoAvailable);
        for (const QString& entered : {QStringLiteral("Max"), QStringLiteral("Moritz")}) {
            name->selectAll();
            QTest::keyClicks(name, entered);
            QVERIFY(dialog->storeData());
        }
        QCOMPARE(undoState.last().first().toBool(), true);
        steuer->ClearSichernNoetig();

        m_window->window()->slotUndo();
        QCOMPARE(steuer->getValue(firstName), DatenTyp("Max"));
        QCOMPARE(line(dialog, "aa1_Vorname")->text(), QStringLiteral("Max"));
        QVERIFY(steuer->SichernNoetig());
        m_window->window()->slotRedo();
        QCOMPARE(steuer->getValue(firstName), DatenTyp("Moritz"));
        m_window->window()->slotUndo();
        m_window->window()->slotUndo();
        QVERIFY(steuer->getValue(firstName).isEmptyValue());
        QCOMPARE(undoState.last().first().toBool(), false);
        m_window->window()->slotUndo();  // nothing left: nothing happens
        QVERIFY(steuer->getValue(firstName).isEmptyValue());

        ProjektIndexUndoRedo* history = GetUndoRedo(ProjektIndex::activeIndex());
        QVERIFY(history->canRedo(form));
        QVERIFY(!history->canRedo(QStringLiteral("AA[M]\\KI0000")));
        steuer->setValue(firstName, DatenTyp("Anders"));
        QVERIFY(!history->redo(form));
        QCOMPARE(steuer->getValue(firstName), DatenTyp("Anders"));

        history->record(form, {{firstName, DatenTyp("Anders"), DatenTyp("Neu")}});
        QVERIFY(history->canUndo(form));
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QVERIFY(!history->canUndo(form));
    }

    // A change no step knows (a child removed) ends redo: done again, the
    // child's name would bring the child back. The window's arrows follow
    // it, and another case in the slot has nothing to undo.
    void redoEndsWhereAChangeCannotBeUndone()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::EnableIndoRedo, OptionSection::Private);
        KvoServices::ScriptedUserInteraction answers;
        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}");
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        KvoServices::CoreObserver* observer = KvoServices::CoreObserver::instance();
        QSignalSpy undoState(observer, &KvoServices::CoreObserver::undoAvailable);
        QSignalSpy redoState(observer, &KvoServices::CoreObserver::redoAvailable);
        zWinDialog* list = open(QStringLiteral("AA[M]\\KI0000"));
        list->formView()->listView(QStringLiteral("Ki0001_"))->addEntry();
        runQueued();
        QTest::keyClicks(line(top(), "ki1_Vorname"), QStringLiteral("Anna"));
        QVERIFY(top()->storeData());
        runQueued();
        GetFensterStack(1)->KillAll();
        m_window->window()->slotUndo();
        runQueued();
        QCOMPARE(redoState.last().first().toBool(), true);

        list = open(QStringLiteral("AA[M]\\KI0000"));
        answers.answerChoice(KVO::DialogButton::Yes);
        QVERIFY(list->formView()->listView(QStringLiteral("Ki0001_"))->removeEntry(0));
        runQueued();
        QCOMPARE(redoState.last().first().toBool(), false);
        GetFensterStack(1)->KillAll();
        m_window->window()->slotRedo();
        QVERIFY(!steuer->GetDB(child, false, true, false, false));
        QCOMPARE(m_window->window()->statusBar()->currentMessage(),
                 QStringLiteral("Im Fall gibt es nichts wiederherzustellen."));

        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QTest::keyClicks(line(dialog, "aa1_Vorname"), QStringLiteral("Max"));
        QVERIFY(dialog->storeData());
        runQueued();
        QCOMPARE(undoState.last().first().toBool(), true);
        GetFensterStack(1)->KillAll();
        vn_neuesProjekt(ProjektIndex::activeIndex());
        runQueued();
        QCOMPARE(undoState.last().first().toBool(), false);
        QCOMPARE(redoState.last().first().toBool(), false);
    }

    // A page shown in its own frame over a form (an overview) leaves undo
    // acting on the form: the window's undo button says so while the page
    // is open and after it closed.
    void undoButtonFollowsTheFormUnderAPage()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::EnableIndoRedo, OptionSection::Private);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QLineEdit* name = line(dialog, "aa1_Vorname");
        QTest::keyClicks(name, QStringLiteral("Max"));
        QVERIFY(dialog->storeData());
        QSignalSpy undoState(KvoServices::CoreObserver::instance(), &KvoServices::CoreObserver::undoAvailable);

        vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
        const int winMode = factory->getDefaultWinMode();
        factory->setDefaultWinMode(WinModePrintFrame);
        zWinDialog* page = factory->buildDialogFromNode(nullptr, vnNaviBaseNode::getTree()->childAt(0), 0);
        factory->setDefaultWinMode(winMode);
        QVERIFY(page);
        QCOMPARE(top(), page);
        QCOMPARE(undoState.last().first().toBool(), true);

        // The page closed, the button is told again for the form.
        undoState.clear();
        delete page->parentDlgFrame()->infoFrame();
        runQueued();
        QCOMPARE(top(), dialog);
        QVERIFY(!undoState.isEmpty());
        QCOMPARE(undoState.last().first().toBool(), true);
        m_window->window()->slotUndo();
        QVERIFY(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")).isEmptyValue());
        QCOMPARE(undoState.last().first().toBool(), false);
    }

    // The calculator's sums: exact decimals, operators in the order typed,
    // per cent, errors.
    void calculatorKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("0,1 + 0,2") << "0,1+0,2=" << "0,3";
        QTest::newRow("2.500 x 12") << "2500*12=" << "30.000";
        QTest::newRow("left to right") << "2+3*4=" << "20";
        QTest::newRow("1 / 3") << "1/3=" << "0,333333333333333";
        QTest::newRow("2 / 3 rounds") << "2/3=" << "0,666666666666667";
        QTest::newRow("negative") << "3-5=" << "-2";
        QTest::newRow("200 + 10 %") << "200+10%=" << "220";
        QTest::newRow("50 %") << "50%" << "0,5";
        QTest::newRow("division by 0") << "7/0=" << "Fehler";
        QTest::newRow("digit after error") << "7/0=4" << "4";
        QTest::newRow("16th digit not taken") << "1234567890123456" << "123.456.789.012.345";
        QTest::newRow("over 15 digits") << "999999999999999*10=" << "Fehler";
        QTest::newRow("operator changed") << "8+*2=" << "16";
        QTest::newRow("one comma") << "1,,5+1=" << "2,5";
    }
    void calculatorKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        Taschenrechner calculator;
        calculator.pressAll(keys);
        QCOMPARE(calculator.display(), display);
    }

    // "Übernehmen" writes into the amount field focused last, through its
    // check, and is off without one; the tape shows the sum.
    void calculatorTakesOverIntoTheAmountField()
    {
        m_window->window()->slotTitlebarCalculator();
        m_window->window()->slotTitlebarCalculator();
        const auto calculators = m_window->window()->findChildren<vnTitlebarCalculator*>();
        QCOMPARE(calculators.size(), 1);
        vnTitlebarCalculator* calculator = calculators.first();
        for (const QChar key : QStringLiteral("2500*12="))
            calculator->press(key);
        QCOMPARE(calculator->tape(), (QStringList{"2.500 ×", "12 =", "30.000"}));
        QVERIFY(!calculator->takeOver());

        zWinDialog* dialog = open(QStringLiteral("N[M]\\N0001"));
        QApplication::setActiveWindow(m_window->window());
        QLineEdit* wage = line(dialog, "n1_Bruttoarbeitslohn");
        wage->setFocus();
        QCOMPARE(calculator->targetField(), wage);
        QVERIFY(calculator->takeOver());
        QCOMPARE(wage->text(), QStringLiteral("30000"));
        QVERIFY(dialog->storeData());
        QCOMPARE(GetSteuerPtr(ProjektIndex::activeIndex())->getValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn")),
                 DatenTyp::amount(30000));

        calculator->press(QLatin1Char('c'));
        for (const QChar key : QStringLiteral("0-5="))
            calculator->press(key);
        QVERIFY(calculator->takeOver());
        QVERIFY(!dialog->editor()->hint(QStringLiteral("n1_Bruttoarbeitslohn")).isEmpty());
    }

    // Children: added through the list, each with its own form, removed
    // after a question.
    void childrenList()
    {
        KvoServices::ScriptedUserInteraction answers;
        zWinDialog* list = open(QStringLiteral("AA[M]\\KI0000"));
        vnFormListView* view = list->formView()->listView(QStringLiteral("Ki0001_"));
        QVERIFY(view);
        view->addEntry();
        runQueued();
        zWinDialog* child = top();
        QCOMPARE(child->getDlgPath(), QStringLiteral("AA[M]\\KI0000\\KI0001{1}"));
        QTest::keyClicks(line(child, "ki1_Vorname"), QStringLiteral("Anna"));
        QTest::keyClicks(line(child, "ki1_Geburtsdatum"), QStringLiteral("02.01.2000"));
        // The summary names the child once stored.
        QVERIFY(child->storeData());
        QVERIFY(child->findChild<QLabel*>(QStringLiteral("formSummary"))->text().contains(QStringLiteral("Anna")));

        list = open(QStringLiteral("AA[M]\\KI0000"));
        view = list->formView()->listView(QStringLiteral("Ki0001_"));
        view->addEntry();
        runQueued();
        QTest::keyClicks(line(top(), "ki1_Vorname"), QStringLiteral("Ben"));
        list = open(QStringLiteral("AA[M]\\KI0000"));
        view = list->formView()->listView(QStringLiteral("Ki0001_"));
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->getPerson(3)->getVorname(), QStringLiteral("Ben"));

        answers.answerChoice(KVO::DialogButton::No).answerChoice(KVO::DialogButton::Yes);
        QVERIFY(!view->removeEntry(0));
        QCOMPARE(view->model()->rowCount(), 2);
        QVERIFY(view->removeEntry(0));
        QCOMPARE(answers.transcript().size(), 2);
        QVERIFY(answers.last().text.contains(QStringLiteral("1. Eintrag der Liste „Kinder“")));
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->getPerson(2)->getVorname(), QStringLiteral("Ben"));
        view->openEntry(0);
        runQueued();
        QCOMPARE(line(top(), "ki1_Vorname")->text(), QStringLiteral("Ben"));
    }

    // Forms kept per person switch between the spouses once both file.
    void personSwitch()
    {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        zWinDialog* single = open(QStringLiteral("N[M]\\N0001"));
        QVERIFY(!single->findChild<QComboBox*>(QStringLiteral("personSwitch")));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), DatenTyp("Erika"));

        zWinDialog* man = open(QStringLiteral("N[M]\\N0001"));
        auto* choice = man->findChild<QComboBox*>(QStringLiteral("personSwitch"));
        QVERIFY(choice);
        QCOMPARE(choice->itemText(1), QStringLiteral("Erika"));
        QTest::keyClicks(line(man, "n1_Bruttoarbeitslohn"), QStringLiteral("50.000,00"));
        choice->setCurrentIndex(1);
        emit choice->activated(1);
        runQueued();
        zWinDialog* woman = top();
        QCOMPARE(woman->getDlgPath(), QStringLiteral("N[F]\\N0001"));
        QCOMPARE(woman->getBesitzer(), BesitzerFrau);
        // The switch stored the man's entry first.
        QCOMPARE(steuer->getValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn")), DatenTyp::amount(50000));
        QVERIFY(line(woman, "n1_Bruttoarbeitslohn")->text().isEmpty());
    }

    // Links open forms of the catalogue, from the program's own text only.
    void formLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("fromProgram");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("refusal");
        const QString form = QStringLiteral("vndlg://AA[M]%5CAA0006");
        QTest::newRow("catalogue form") << form << true << "AA[M]\\AA0006" << QString();
        QTest::newRow("catalogue form from outside text") << form << false << QString() << "fremder Text";
        QTest::newRow("topic, no form") << "vndlg://TIPPS[B]" << true << QString() << "kein Formular";
    }

    void formLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, fromProgram);
        QFETCH(QString, opened);
        QFETCH(QString, refusal);
        GetFensterStack(1)->KillAll();
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vnLinkDispatcher::dispatch(link, fromProgram ? LinkOrigin::Program : LinkOrigin::Outside),
                 refusal.isEmpty());
        runQueued();
        QCOMPARE(top() ? top()->getDlgPath() : QString(), opened);
        if (!opened.isEmpty())
            QCOMPARE(top()->getBesitzer(), BesitzerFrau);
        if (!refusal.isEmpty())
            QVERIFY2(log.contains(refusal), qPrintable(log.lines().join('\n')));
    }

    // A form's links lead only to forms its mode offers: the personal data
    // of the wage-tax reduction application lead to no income kinds and no
    // bank details, which its navigation leaves out.
    void formLinksOfTheMode_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QStringList>("links");
        const QStringList both{"vndlg://AA[M]\\AA0006", "vndlg://AA[M]\\AA0002", "vndlg://AA[M]\\KI0000"};
        QTest::newRow("income-tax return")
            << quint32(PROGRAM_MODE::EST) << both + QStringList{"vndlg://AD[M]\\AD0020", "vndlg://AD[M]\\STS0003"};
        QTest::newRow("reduction application") << quint32(PROGRAM_MODE::FREIBETRAG) << both;
    }

    void formLinksOfTheMode()
    {
        QFETCH(quint32, mode);
        QFETCH(QStringList, links);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        QStringList shown;
        const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        for (const QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("formLink")))
            shown.append(href.match(label->text()).captured(1));
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        QCOMPARE(shown, links);
    }

    // A name is shown as written: no macro or script in it runs.
    void namesAreLiterals()
    {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("A & {B}"));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Titel,Dr.))"));
        zWinDialog* dialog = open(QStringLiteral("AA[M]\\AA0001"));
        auto* summary = dialog->findChild<QLabel*>(QStringLiteral("formSummary"));
        QVERIFY2(summary->text().contains(QStringLiteral("A &amp; {B} $VAL(set(Aa_[M]\\Aa0001_\\aa1_Titel,Dr.))")), qPrintable(summary->text()));
        QVERIFY(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Titel")).isEmptyValue());
    }

    // The window stack knows the dialog that edits data.
    void editTop()
    {
        QVERIFY(!GetFensterStack(1)->GetEditTop());
        open(QStringLiteral("STEUER[M]\\Y400"));
        QVERIFY(!GetFensterStack(1)->GetEditTop());
        zWinDialog* form = open(QStringLiteral("AA[M]\\AA0001"));
        QCOMPARE(GetFensterStack(1)->GetEditTop(), form);
        QCOMPARE(form->GetEditDatenPtr()->GetPath(), QStringLiteral("Aa_[M]\\Aa0001_"));
        QVERIFY(form->GetEditDatenPtr()->isSteuerDatenBase());
        QCOMPARE(GetSteuerPtr(ProjektIndex::activeIndex())->Aa(), form->GetEditDatenPtr()->GetParentPtr());
        QCOMPARE(form->dialogVariante(), DialogVariante(0));
    }
};

FENU_TEST_MAIN(FormDialogTest)
#include "tst_forms.moc"
