/*
 * Builds the pages on which calculators take entries and show their result, and on which overviews
 * show a table of the case. The ToolPage constructor lays out the heading and the introduction;
 * the derived constructor then makes its content and hands it to finish(), which adds the remark
 * and the buttons. In a calculator, m_fields holds the input widgets in the order of the
 * calculator's fields, and the same index leads to the field, its widget and its value in m_taken.
 * A valid entry goes through take() into m_taken, and keep() writes the list to the case if the
 * page is kept there. An overview reads the case once, when it is built.
 */
#include "steuer/tools/toolpages.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/project/project.h"
#include "core/text/stringhelper.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/helppages.h"
#include "interview/formcatalog.h"
#include "steuer/tools/overviewmodel.h"
#include "steuer/tools/toolcase.h"
#include "widgets/combo/combobox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Plain text format makes a text with markup characters appear as written instead of being read as
// rich text.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The label of a row: on one line, since a form layout gives a wrapped
// label no more height than one line.
QLabel* rowLabel(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(false);
    return label;
}

// Has no euro sign, unlike toolAmountText(), because the text stands in an edit field and is
// parsed again: 123456 becomes "1.234,56".
QString amountEditText(qint64 cents)
{
    return StringHelper::getNumWithFlags(double(cents) / 100.0, StringHelper::GermanForm | 2);
}

// A path without "[F]" in either case of the letter counts as the first person, 0.
int personOf(const QString& dlgPath)
{
    return dlgPath.contains(QLatin1String("[F]"), Qt::CaseInsensitive) ? 1 : 0;
}

// The calculator that is the case of the gross-net mode.
const int grossNetCalculator = 9440;

// The case property that keeps a person's values of it, in the order of the
// fields, separated by ";".
QString keptProperty(int person)
{
    return QStringLiteral("BruttoNetto\\%1").arg(person);
}

} // namespace

// The form's entry is dereferenced at once for its childId, so dlgPath has to be the path of a
// form in the catalogue.
ToolPage::ToolPage(const QString& dlgPath, const QString& title, const QString& introduction, QWidget* parent)
    : zWinDialog(dlgPath, FormCatalog::instance().form(dlgPath)->childId, parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    QLabel* heading = plainLabel(title, this);
    heading->setObjectName(QStringLiteral("formTitle"));
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    layout->addWidget(plainLabel(introduction, this));
}

// To be called once, at the end of a derived constructor: it relies on the vertical layout that
// the ToolPage constructor installed, and adds below what is already there. The stretch of 1 gives
// the content the spare height.
void ToolPage::finish(QWidget* content, const QString& remark)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(content, 1);
    if (!remark.isEmpty())
        layout->addWidget(plainLabel(remark, this));
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    m_close = new QPushButton(QStringLiteral("Schließen"), this);
    m_close->setDefault(true);
    connect(help, &QPushButton::clicked, this,
            [this] { KVO::FenuHelp::call(QString(), 2, KVO::HelpPages::pageOfDialogPath(getDlgPath())); });
    // The window is looked up at the click, not here, since the page has not yet been placed in
    // its final window while it is being built. Outside a QDialog the click does nothing.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (auto* frame = qobject_cast<QDialog*>(window()))
            frame->accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
}

// Whether the page stands in a dialog of its own is known only once it is shown, so the close
// button is shown or hidden at each showing. m_close is set by finish().
void ToolPage::showEvent(QShowEvent* event)
{
    zWinDialog::showEvent(event);
    if (m_close)
        m_close->setVisible(qobject_cast<QDialog*>(window()) != nullptr);
}

// The fields are built and connected first, and filled last by show(), which needs m_fields
// complete and the result layout in place.
CalculatorPage::CalculatorPage(const Calculators::Calculator& calculator, const QString& dlgPath, QWidget* parent)
    : ToolPage(dlgPath, calculator.title, calculator.introduction, parent), m_calculator(calculator),
      m_person(personOf(dlgPath)), m_hint(plainLabel(QString(), this)), m_result(new QFormLayout)
{
    setObjectName(QStringLiteral("CalculatorPage"));
    auto* content = new QWidget(this);
    auto* form = new QFormLayout;
    // A long label puts its field below it rather than out of sight.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    for (const Calculators::Field& field : calculator.fields) {
        QWidget* input = nullptr;
        switch (field.kind) {
        case Calculators::Field::Amount:
        case Calculators::Field::SignedAmount: {
            auto* edit = new QLineEdit(content);
            edit->setAlignment(Qt::AlignRight);
            // The result follows the typing; the amount is taken once the
            // field is left, written as the case writes amounts.
            connect(edit, &QLineEdit::textEdited, this, &CalculatorPage::recompute);
            // m_fields.size() is captured before the widget is appended and so is the index this
            // field will have. setText() does not emit textEdited; the result is brought up to
            // date by take(). An entry that cannot be parsed stays as typed.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, index = m_fields.size()] {
                bool ok = true;
                const TaxCalc::Cents amount = TaxCalc::parseAmount(edit->text().trimmed(), &ok);
                if (ok)
                    edit->setText(amountEditText(amount));
                take(index);
            });
            input = edit;
            break;
        }
        case Calculators::Field::Count: {
            auto* spin = new QSpinBox(content);
            spin->setRange(0, int(field.maximum));
            // A typed count is taken once it is done, not digit by digit.
            spin->setKeyboardTracking(false);
            connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                    [this, index = m_fields.size()] { take(index); });
            input = spin;
            break;
        }
        case Calculators::Field::Flag: {
            auto* check = new QCheckBox(content);
            connect(check, &QCheckBox::toggled, this, [this, index = m_fields.size()] { take(index); });
            input = check;
            break;
        }
        case Calculators::Field::Choice: {
            // Long choices must not widen the window; the open list shows them whole.
            auto* choice = new KVO::MinimumLengthComboBox(24, content);
            // The items are added before the signal is connected: filling an empty combo box
            // selects its first entry, and take() would then run for an index that m_fields does
            // not hold yet.
            choice->addItems(field.choices);
            connect(choice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, index = m_fields.size()] { take(index); });
            input = choice;
            break;
        }
        }
        form->addRow(rowLabel(field.label, content), input);
        // Exactly one widget is appended per field, in the calculator's order; the captured
        // indices and the stored list of values depend on this.
        m_fields.append(input);
    }
    m_hint->setObjectName(QStringLiteral("calculatorHint"));
    m_hint->setStyleSheet(QStringLiteral("color: #b00020;"));
    auto* reset = new QPushButton(QStringLiteral("Werte aus dem Fall übernehmen"), content);
    connect(reset, &QPushButton::clicked, this, &CalculatorPage::resetToCase);
    auto* resultTitle = plainLabel(QStringLiteral("Ergebnis"), content);
    QFont bold = resultTitle->font();
    bold.setBold(true);
    resultTitle->setFont(bold);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addLayout(form);
    layout->addWidget(m_hint);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    layout->addWidget(resultTitle);
    layout->addLayout(m_result);
    layout->addStretch();
    // Rows keep their height in a small window; the page scrolls instead.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    finish(scroll, calculator.remark);
    // Values kept in the case win over those the calculator derives from it; an empty list means
    // that there are none to use.
    const QVector<qint64> kept = keptValues();
    m_taken = kept.isEmpty() ? m_calculator.start(ToolCase::of(ProjektIndex::activeIndex()), m_person) : kept;
    // Gives each field a value: a shorter list is filled up with zeros, a longer one is cut.
    m_taken.resize(m_fields.size());
    // Marks the starting values as already kept, so that merely opening the page writes nothing to
    // the case.
    m_kept = m_taken;
    show(m_taken);
}

// Stops at the first entry that is not valid; the list then holds only the values before it and
// must not be used.
bool CalculatorPage::values(QVector<qint64>* values) const
{
    values->clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        qint64 value = 0;
        if (!valueOf(i, &value))
            return false;
        values->append(value);
    }
    return true;
}

// Amounts come back in cents, flags as 0 or 1 and choices as the index of the entry. The value is
// written even when the result is false, so callers have to check the result first.
bool CalculatorPage::valueOf(int index, qint64* value) const
{
    QWidget* input = m_fields.at(index);
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
        bool ok = true;
        // An empty field counts as 0 and is valid.
        const TaxCalc::Cents amount = edit->text().trimmed().isEmpty() ? 0 : TaxCalc::parseAmount(edit->text().trimmed(), &ok);
        *value = amount;
        // A parsed amount of -500 cents is refused in an Amount field and accepted in a
        // SignedAmount field.
        return ok && (amount >= 0 || m_calculator.fields.at(index).kind == Calculators::Field::SignedAmount);
    }
    if (auto* spin = qobject_cast<QSpinBox*>(input))
        *value = spin->value();
    else if (auto* check = qobject_cast<QCheckBox*>(input))
        *value = check->isChecked() ? 1 : 0;
    else if (auto* choice = qobject_cast<QComboBox*>(input))
        *value = choice->currentIndex();
    return true;
}

// Only amount fields can turn up here, since valueOf() accepts whatever the other widgets hold.
QVector<int> CalculatorPage::failingFields() const
{
    QVector<int> failing;
    for (int i = 0; i < m_fields.size(); ++i) {
        qint64 value = 0;
        if (!valueOf(i, &value))
            failing.append(i);
    }
    return failing;
}

zWinDialog::RefusedEntry CalculatorPage::refusedEntry(int index)
{
    const auto* edit = qobject_cast<QLineEdit*>(m_fields.at(index));
    // The returned callback may run after the page is gone; the QPointer is null by then and the
    // focus is left alone.
    QPointer<QWidget> input = m_fields.at(index);
    return {edit ? edit->text() : QString(), m_calculator.fields.at(index).label,
            QStringLiteral("Bitte geben Sie einen Betrag in Euro ein, zum Beispiel 1.234,56."), [input] {
                if (input)
                    input->setFocus(Qt::OtherFocusReason);
            }};
}

QList<zWinDialog::RefusedEntry> CalculatorPage::refusedEntries()
{
    QList<RefusedEntry> refused;
    for (int index : failingFields())
        refused.append(refusedEntry(index));
    return refused;
}

// With a failing entry nothing is taken, not even the valid ones, and the first failing field gets
// the focus. Otherwise all fields are taken, including one whose editing has not finished yet.
bool CalculatorPage::saveInput()
{
    const QVector<int> failing = failingFields();
    if (!failing.isEmpty()) {
        m_fields.at(failing.first())->setFocus(Qt::OtherFocusReason);
        return false;
    }
    takeAll();
    return true;
}

// Goes back to the last values taken, not to those the page opened with: an amount already taken
// on leaving its field stays.
void CalculatorPage::discardEntries()
{
    show(m_taken);
}

// Returns false if the user is to stay on the page. Where the values are not kept in the case,
// leaving needs no question. Otherwise failing entries are given up only after the user agrees,
// and the remaining ones are then taken.
bool CalculatorPage::keepEntriesForLeaving()
{
    if (!keptInCase())
        return true;
    const QVector<int> failing = failingFields();
    if (!failing.isEmpty()) {
        const QList<RefusedEntry> refused = refusedEntries();
        if (!askToDiscardFailingEntries(this, refused, lostOnLeavingQuestion(refused.size()),
                                        discardLabel(refused.size()))) {
            // The user chose to stay, so the first refused entry gets the focus and both the
            // entries and m_taken remain unchanged.
            refused.first().focus();
            return false;
        }
        // What the user gave up shows as it was taken before.
        for (int index : failing)
            showField(index, m_taken.at(index));
        // showField() blocks the signals of the widgets, so the hint and the result have to be
        // renewed here.
        recompute();
    }
    takeAll();
    return true;
}

// The result is renewed first, so that a failing entry clears it and brings up the hint. m_taken
// then still holds the field's last valid value, which discardEntries() can show again.
void CalculatorPage::take(int index)
{
    recompute();
    qint64 value = 0;
    if (!valueOf(index, &value))
        return;
    m_taken[index] = value;
    keep();
}

// Failing fields retain their earlier value. keep() follows the loop, so the case is written at
// most once for all fields.
void CalculatorPage::takeAll()
{
    for (int i = 0; i < m_fields.size(); ++i) {
        qint64 value = 0;
        if (valueOf(i, &value))
            m_taken[i] = value;
    }
    keep();
}

// Both conditions are needed: outside the gross-net mode the same calculator works on its own
// values and leaves the case alone.
bool CalculatorPage::keptInCase() const
{
    return m_calculator.id == grossNetCalculator && KVO::Project::isModiActive(PROGRAM_MODE::BRUTTO_NETTO);
}

QVector<qint64> CalculatorPage::keptValues() const
{
    const Steuer* steuer = keptInCase() ? GetSteuerPtr(ProjektIndex::activeIndex()) : nullptr;
    if (!steuer)
        return {};
    // An empty text splits into one empty part, which is no number, so it ends in the empty list
    // like any other unreadable text.
    const QStringList parts = steuer->property(keptProperty(m_person)).toQString().split(QLatin1Char(';'));
    QVector<qint64> kept;
    for (const QString& part : parts) {
        bool ok = false;
        kept.append(part.toLongLong(&ok));
        if (!ok)
            return {};
    }
    // More values than fields cannot be matched to the fields, so the whole list is dropped.
    if (kept.size() > m_fields.size())
        return {};
    // Kept before the calculator had its later fields: those start from the case.
    const QVector<qint64> start = m_calculator.start(ToolCase::of(ProjektIndex::activeIndex()), m_person);
    // With "100;2" kept and three fields, 100 and 2 stay and the third comes from the case;
    // value() gives 0 if the calculator's start list is shorter.
    for (int i = kept.size(); i < m_fields.size(); ++i)
        kept.append(start.value(i));
    return kept;
}

// Does nothing if the values equal those last kept, so that SetSichernNoetig() is called only
// after a real change.
void CalculatorPage::keep()
{
    Steuer* steuer = keptInCase() ? GetSteuerPtr(ProjektIndex::activeIndex()) : nullptr;
    if (!steuer || m_taken == m_kept)
        return;
    m_kept = m_taken;
    QStringList parts;
    for (qint64 value : qAsConst(m_taken))
        parts.append(QString::number(value));
    // The values are joined as plain whole numbers, as keptValues() parses them: 250000 cents and
    // a set flag give "250000;1".
    const QString text = parts.join(QLatin1Char(';'));
    steuer->setProperty(keptProperty(m_person), DatenTyp(text));
    steuer->SetSichernNoetig();
}

void CalculatorPage::showField(int index, qint64 value)
{
    QWidget* input = m_fields.at(index);
    // Without the blocker, setting a spin box, check box or choice would call take() and could
    // write to the case while the fields are still being filled. Callers therefore call
    // recompute() themselves.
    const QSignalBlocker quiet(input);
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->setText(amountEditText(value));
    else if (auto* spin = qobject_cast<QSpinBox*>(input))
        spin->setValue(int(value));
    else if (auto* check = qobject_cast<QCheckBox*>(input))
        check->setChecked(value != 0);
    else if (auto* choice = qobject_cast<QComboBox*>(input))
        choice->setCurrentIndex(int(value));
}

// Only fills the widgets; m_taken is left to the caller. The result is computed once, after the
// last field.
void CalculatorPage::show(const QVector<qint64>& values)
{
    for (int i = 0; i < m_fields.size() && i < values.size(); ++i)
        showField(i, values.at(i));
    recompute();
}

// Reads the case afresh and replaces all entries, failing ones too. In the gross-net mode keep()
// then overwrites the values stored in the case.
void CalculatorPage::resetToCase()
{
    m_taken = m_calculator.start(ToolCase::of(ProjektIndex::activeIndex()), m_person);
    m_taken.resize(m_fields.size());
    show(m_taken);
    keep();
}

// Relies on recompute() putting a QLabel into both columns of every row; another kind of widget
// there would make the cast null.
QStringList CalculatorPage::resultTexts() const
{
    QStringList texts;
    for (int row = 0; row < m_result->rowCount(); ++row) {
        const auto* label = qobject_cast<QLabel*>(m_result->itemAt(row, QFormLayout::LabelRole)->widget());
        const auto* value = qobject_cast<QLabel*>(m_result->itemAt(row, QFormLayout::FieldRole)->widget());
        texts.append(label->text() + QStringLiteral(": ") + value->text());
    }
    return texts;
}

// removeRow() also deletes the labels of the row, so no pointer to them may be held across a call.
void CalculatorPage::recompute()
{
    // The result of earlier values never stands beside an entry it does
    // not belong to.
    while (m_result->rowCount() > 0)
        m_result->removeRow(0);
    QVector<qint64> entered;
    if (!values(&entered)) {
        m_hint->setText(QStringLiteral("Bitte geben Sie Beträge in Euro ein, zum Beispiel 1.234,56; nur ein Einkommen "
                                       "kann negativ sein. Das Ergebnis folgt, sobald alle Angaben stimmen."));
        return;
    }
    m_hint->clear();
    // Reached only with one valid value per field, in the order of the fields, which is what the
    // calculator indexes by.
    const QVector<Calculators::Line> lines = m_calculator.compute(entered);
    for (int i = 0; i < lines.size(); ++i) {
        QLabel* label = rowLabel(lines.at(i).label, this);
        QLabel* value = rowLabel(toolAmountText(lines.at(i).amount), this);
        value->setAlignment(Qt::AlignRight);
        // The last line is the one set in bold, so the order in which a calculator returns its
        // lines matters.
        if (i == lines.size() - 1) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            value->setFont(bold);
        }
        m_result->addRow(label, value);
    }
}

OverviewPage::OverviewPage(const Overviews::Overview& overview, const QString& dlgPath, QWidget* parent)
    : ToolPage(dlgPath, overview.title, overview.introduction, parent), m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("OverviewPage"));
    // The case is read and computed here only; the table does not follow later changes while the
    // page is open.
    const ToolCase source = ToolCase::of(ProjektIndex::activeIndex());
    m_table->setObjectName(QStringLiteral("overviewTable"));
    // The model has to be set before the header is adjusted, since the header has no sections
    // without it. The table is its parent and deletes it.
    m_table->setModel(new OverviewModel(overview.rows(source), source.couple(), m_table));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The column count is asked of the model, which is told whether there is a couple, so the loop
    // fits any number of figure columns.
    for (int column = 1; column < m_table->model()->columnCount(); ++column)
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    finish(m_table, !overview.remark.isEmpty()
                        ? overview.remark
                        : QStringLiteral("Die Übersicht zeigt die Berechnung des Programms für den geöffneten Fall; "
                                         "sie ändert nichts an Ihren Angaben."));
}
