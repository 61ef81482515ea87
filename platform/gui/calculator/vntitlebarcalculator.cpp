/*
 * Wraps the calculator engine in a small tool window. Button clicks and typed keys both end in
 * press(), which feeds the engine; refresh() then copies its display and tape into the widgets.
 * Alongside, the window follows focus changes in the application and remembers the last editable
 * amount field of a form as its target. takeOver() writes the engine's result into that field and
 * into the form's editor. refresh() also runs after a focus change, so the take-over button
 * depends on both the result and the target.
 */
#include "gui/calculator/vntitlebarcalculator.h"

#include "gui/dialogs/zwindialog.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/formeditor.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Face and key of each button, row by row.
struct CalculatorButton
{
    // UTF-8 text; "−" is the typographic minus, while the key sent for it is the plain '-'.
    const char* face;
    char key;
};
// The order is the layout: entry i goes to row i / 4, column i % 4. "0" is entry 17 and so lands
// in row 4, column 1; an entry inserted earlier shifts the ones after it.
const CalculatorButton kButtons[] = {
    {"C", 'c'}, {"CE", 'e'}, {"%", '%'}, {"÷", '/'},
    {"7", '7'}, {"8", '8'}, {"9", '9'}, {"×", '*'},
    {"4", '4'}, {"5", '5'}, {"6", '6'}, {"−", '-'},
    {"1", '1'}, {"2", '2'}, {"3", '3'}, {"+", '+'},
    {"±", 's'}, {"0", '0'}, {",", ','}, {"=", '='},
};

// The amount field of a form that the widget is, with its form.
zWinDialog* amountFieldForm(QWidget* widget)
{
    // The cast gives null for a null widget too, so a focus that leaves the application ends here.
    auto* line = qobject_cast<QLineEdit*>(widget);
    if (!line || line->isReadOnly())
        return nullptr;
    for (QWidget* up = line->parentWidget(); up; up = up->parentWidget()) {
        if (auto* form = qobject_cast<zWinDialog*>(up)) {
            // The line edit's object name doubles as the field's name in the editor; takeOver()
            // relies on the same match.
            const FieldDef* field = form->editor() ? form->editor()->field(line->objectName()) : nullptr;
            return field && field->typ == DatenTyp::Amount ? form : nullptr;
        }
    }
    return nullptr;
}

} // namespace

vnTitlebarCalculator::vnTitlebarCalculator(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_display(new QLineEdit(this)), m_tape(new QStringListModel(this)),
      m_takeOver(new QPushButton(QStringLiteral("Ü&bernehmen"), this))
{
    setObjectName(QStringLiteral("vnTitlebarCalculator"));
    setWindowTitle(QStringLiteral("Rechner"));
    m_display->setObjectName(QStringLiteral("calculatorDisplay"));
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    // The display, the tape and the buttons take no focus, so keys typed in this window reach
    // keyPressEvent() and Enter computes instead of clicking a button.
    m_display->setFocusPolicy(Qt::NoFocus);
    m_takeOver->setObjectName(QStringLiteral("calculatorTakeOver"));
    m_takeOver->setFocusPolicy(Qt::NoFocus);
    auto* tape = new QListView(this);
    tape->setObjectName(QStringLiteral("calculatorTape"));
    tape->setModel(m_tape);
    tape->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tape->setFocusPolicy(Qt::NoFocus);

    auto* keys = new QGridLayout;
    int index = 0;
    for (const CalculatorButton& button : kButtons) {
        auto* key = new QPushButton(QString::fromUtf8(button.face), this);
        key->setFocusPolicy(Qt::NoFocus);
        const QChar pressed = QLatin1Char(button.key);
        connect(key, &QPushButton::clicked, this, [this, pressed] { press(pressed); });
        keys->addWidget(key, index / 4, index % 4);
        ++index;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_display);
    layout->addLayout(keys);
    layout->addWidget(m_takeOver);
    layout->addWidget(tape);
    connect(m_takeOver, &QPushButton::clicked, this, &vnTitlebarCalculator::takeOver);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    // The signal reports later changes only; a field that has the focus already is picked up here.
    focusMoved(QApplication::focusWidget());
    refresh();
}

void vnTitlebarCalculator::press(QChar key)
{
    m_engine.press(key);
    refresh();
}

QString vnTitlebarCalculator::display() const
{
    return m_display->text();
}

QStringList vnTitlebarCalculator::tape() const
{
    return m_tape->stringList();
}

void vnTitlebarCalculator::focusMoved(QWidget* now)
{
    // Anything but an amount field leaves the target as it is, so going to the calculator does not
    // lose it.
    if (zWinDialog* form = amountFieldForm(now)) {
        m_target = qobject_cast<QLineEdit*>(now);
        m_targetForm = form;
    }
    refresh();
}

bool vnTitlebarCalculator::takeOver()
{
    Dezimalzahl result;
    // Both pointers are QPointers and turn null when the field or its form is destroyed.
    if (!m_target || !m_targetForm || !m_targetForm->editor() || !m_engine.result(&result))
        return false;
    const QString text = result.toText(false);
    const QString field = m_target->objectName();
    m_target->setText(text);
    FormEditor* editor = m_targetForm->editor();
    editor->setText(field, text);
    editor->checkEntry(field);
    return true;
}

void vnTitlebarCalculator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QLatin1Char('='));
        return;
    case Qt::Key_Backspace:
        press(QLatin1Char('b'));
        return;
    case Qt::Key_Escape:
        press(QLatin1Char('c'));
        return;
    case Qt::Key_Delete:
        press(QLatin1Char('e'));
        return;
    default:
        break;
    }
    // Matching the typed character instead of the key code makes the number pad and shifted keys
    // such as "%" work in different keyboard layouts.
    const QString text = event->text();
    if (text.size() == 1 && QStringLiteral("0123456789,.+-*/%=").contains(text.at(0)))
        press(text.at(0));
    else
        QWidget::keyPressEvent(event);
}

void vnTitlebarCalculator::refresh()
{
    m_display->setText(m_engine.display());
    m_tape->setStringList(m_engine.tape());
    Dezimalzahl result;
    m_takeOver->setEnabled(m_target && m_targetForm && m_engine.result(&result));
    m_takeOver->setToolTip(m_target ? QString() : QStringLiteral("Setzen Sie zuerst den Cursor in ein Betragsfeld."));
}
