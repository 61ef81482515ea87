#include "gui/dialogs/vnformview.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "gui/dialogs/hintlabel.h"
#include "gui/dialogs/vnformlistview.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/util/steadyunderclick.h"
#include "interview/fieldcheck.h"
#include "interview/formeditor.h"
#include "interview/formlistmodel.h"
#include "interview/recorddef.h"
#include "widgets/label/measuredlabel.h"
#include "widgets/style/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

namespace {

// Widths of the entry widgets by type, in characters of the font.
int entryWidth(const QWidget* widget, DatenTyp::Typ typ)
{
    const int chars = typ == DatenTyp::Date ? 12 : typ == DatenTyp::Int || typ == DatenTyp::Unsigned ? 8
                      : typ == DatenTyp::Amount || typ == DatenTyp::Double                         ? 14
                                                                                                   : 36;
    return widget->fontMetrics().averageCharWidth() * chars + 16;
}

QString choiceText(const FieldDef& field, const QString& stored)
{
    for (const auto& choice : field.choices) {
        if (choice.first == stored)
            return choice.second;
    }
    return QString();
}

// Only a change is applied: showing a widget lays out what it holds at once,
// even while its form is still being built.
void setShown(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

// A typed entry whose usual text may be refused: a number, date or amount,
// a checked code (IBAN, postcode ...) or a rule of its record. A plain text
// is refused only beyond its length.
bool canHintWhileTyping(const FieldDef& field)
{
    return !field.derived && (field.typ != DatenTyp::Text || !field.check.isEmpty() || !field.validIf.isEmpty());
}

// While an entry is marked, its row keeps the height it had: the marked
// border may make the entry lower, and the rows below must not move.
void holdHeight(QWidget* row, bool hold)
{
    if (hold && row->height() > 0) {
        row->setFixedHeight(row->height());
    } else if (!hold) {
        row->setMinimumHeight(0);
        row->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// The hint's place stays in the layout while hidden (retain) or goes with it.
void retainWhenHidden(QWidget* widget, bool retain)
{
    QSizePolicy policy = widget->sizePolicy();
    if (policy.retainSizeWhenHidden() == retain)
        return;
    policy.setRetainSizeWhenHidden(retain);
    widget->setSizePolicy(policy);
}

} // namespace

vnFormView::vnFormView(FormEditor* editor, QObject* dialog, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_dialog(dialog), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("vnFormView"));
    new SteadyUnderClick(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    for (const FormItem& item : editor->form().items)
        addItem(item);
    m_layout->addStretch();
    connect(editor, &FormEditor::changed, this, &vnFormView::refreshState);
    connect(editor, &FormEditor::proposed, this, [this](const QStringList& names) {
        m_showing = true;
        for (const Row& row : m_rows) {
            if (names.contains(row.name))
                showText(row);
        }
        m_showing = false;
    });
    refresh();
}

QString vnFormView::expand(const QString& text, int deco) const
{
    if (!text.contains(QChar('$')))
        return text;
    auto context = m_editor->makeContext(deco, m_dialog);
    return vn_replaceMacroText(text, context.get());
}

int vnFormView::labelWidth() const
{
    return fontMetrics().averageCharWidth() * 36;
}

QLabel* vnFormView::makeHtmlLabel()
{
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(false);
    // The text is the program's own, with case values inserted as literals.
    connect(label, &QLabel::linkActivated, this, [](const QString& link) { vnLinkDispatcher::dispatch(link, LinkOrigin::Program); });
    return label;
}

QGridLayout* vnFormView::currentGrid()
{
    if (!m_grid) {
        m_grid = new QGridLayout();
        m_grid->setHorizontalSpacing(16);
        m_grid->setVerticalSpacing(4);
        m_grid->setColumnMinimumWidth(0, labelWidth());
        m_grid->setColumnStretch(1, 1);
        m_layout->addLayout(m_grid);
    }
    return m_grid;
}

void vnFormView::addItem(const FormItem& item)
{
    switch (item.kind) {
    case FormItem::Section: {
        auto* heading = new KVO::MeasuredLabel(expand(item.text, parseStruct::DecoPlain), this);
        heading->setObjectName(QStringLiteral("formSection"));
        heading->setContentsMargins(0, 8, 0, 2);
        m_layout->addWidget(heading);
        m_grid = nullptr;
        break;
    }
    case FormItem::Input: addRow(item); break;
    case FormItem::List: {
        auto* list = new vnFormListView(m_editor, item, expand(item.label, parseStruct::DecoPlain), this);
        m_lists.insert(item.name, list);
        m_layout->addWidget(list);
        m_grid = nullptr;
        break;
    }
    case FormItem::Summary: {
        QLabel* label = makeHtmlLabel();
        label->setObjectName(QStringLiteral("formSummary"));
        label->setFrameShape(QFrame::StyledPanel);
        label->setContentsMargins(8, 6, 8, 6);
        m_summaries.append({label, item.text});
        m_layout->addWidget(label);
        m_grid = nullptr;
        break;
    }
    case FormItem::Link: {
        const QString target = QString(item.target).replace(QLatin1String("{n}"), QString::number(m_editor->binding().entry));
        // A form another mode's navigation lists and this mode's leaves out
        // (the income kinds in the wage-tax reduction application) is not
        // offered here.
        if (vnNaviDefinition::instance().isOutsideMode(KVO::Project::getCurrentModi(), target))
            break;
        QLabel* label = makeHtmlLabel();
        label->setObjectName(QStringLiteral("formLink"));
        label->setText(QStringLiteral("<a href=\"vndlg://%1\">%2</a>")
                           .arg(target.toHtmlEscaped(), KVO::resolveImageLinks(expand(item.text, parseStruct::DecoHtml))));
        m_layout->addWidget(label);
        m_grid = nullptr;
        break;
    }
    case FormItem::Html: {
        // A page of macro text, shown anew with every change like a summary.
        QLabel* label = makeHtmlLabel();
        label->setObjectName(QStringLiteral("formHtmlPage"));
        QString page = FormItem::pageText(item.name);
        if (page.isEmpty()) {
            vn_logError(QStringLiteral("Formular %1: Seite %2 fehlt").arg(m_editor->binding().dlgPath, item.name));
            page = QStringLiteral("Diese Seite ist nicht vorhanden.");
        }
        m_summaries.append({label, page});
        m_layout->addWidget(label);
        m_grid = nullptr;
        break;
    }
    case FormItem::Text: {
        auto* label = new KVO::MeasuredLabel(expand(item.text, parseStruct::DecoPlain), this);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("formText"));
        m_layout->addWidget(label);
        m_grid = nullptr;
        break;
    }
    }
}

void vnFormView::addRow(const FormItem& item)
{
    Row row;
    row.name = item.name;
    row.field = m_editor->field(item.name);
    if (!row.field)
        return;
    QGridLayout* grid = currentGrid();
    const int line = grid->rowCount();
    row.label = new KVO::MeasuredLabel(expand(item.label.isEmpty() ? row.field->caption : item.label, parseStruct::DecoPlain), this);
    row.label->setWordWrap(true);
    // One width in every section, so that the entries line up.
    row.label->setFixedWidth(labelWidth());
    row.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row.container = new QWidget(this);
    auto* box = new QHBoxLayout(row.container);
    box->setContentsMargins(0, 0, 0, 0);
    // Made in the box it stays in (moved there, it would be styled twice).
    row.entry = makeEntry(row);
    row.entry->setObjectName(item.name);
    if (qobject_cast<QLineEdit*>(row.entry))
        row.entry->installEventFilter(this);
    row.label->setBuddy(row.entry);
    box->addWidget(row.entry);
    // The unit or the form of the entry beside it.
    const QString unit = row.field->typ == DatenTyp::Amount ? QStringLiteral("€")
                         : row.field->typ == DatenTyp::Date && !row.field->derived ? QStringLiteral("TT.MM.JJJJ")
                                                                                   : QString();
    if (!unit.isEmpty()) {
        auto* unitLabel = new KVO::MeasuredLabel(unit, row.container);
        unitLabel->setObjectName(QStringLiteral("fieldUnit"));
        box->addWidget(unitLabel);
    }
    box->addStretch();
    // Most fields have no help text: a label that would never show would
    // still be styled and measured with every form opened.
    if (!row.field->hint.isEmpty()) {
        row.note = new KVO::MeasuredLabel(expand(row.field->hint, parseStruct::DecoPlain), this);
        row.note->setWordWrap(true);
        row.note->setObjectName(QStringLiteral("fieldNote"));
    }
    row.hint = new HintLabel(this);
    row.hint->setObjectName(QStringLiteral("fieldHint"));
    row.reservesHint = canHintWhileTyping(*row.field) && qobject_cast<QLineEdit*>(row.entry);

    row.hint->hide();
    grid->addWidget(row.label, line, 0);
    grid->addWidget(row.container, line, 1);
    if (row.note)
        grid->addWidget(row.note, line + 1, 1);
    // Under the label and the entry: the form's width for the hint's lines.
    grid->addWidget(row.hint, line + 2, 0, 1, 2);
    m_rows.append(row);
}

QWidget* vnFormView::makeEntry(Row& row)
{
    const FieldDef& field = *row.field;
    const QString name = row.name;
    if (!field.choices.isEmpty() && !field.derived) {
        auto* box = new QComboBox(row.container);
        // Without a start value the field may stay unanswered.
        if (field.startText.isEmpty())
            box->addItem(QString(), QString());
        // The choices are fixed, so the default size policy (the contents,
        // measured when first shown) fits them; setting any policy would
        // build the popup list at once instead of when first opened.
        for (const auto& choice : field.choices)
            box->addItem(choice.second, choice.first);
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, box, name](int index) {
            m_editor->setText(name, box->itemData(index).toString());
        });
        return box;
    }
    if (field.typ == DatenTyp::Bool && !field.derived) {
        auto* check = new QCheckBox(row.container);
        connect(check, &QCheckBox::clicked, this, [this, name](bool on) {
            m_editor->setText(name, on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        return check;
    }
    if (field.typ == DatenTyp::LongText) {
        auto* text = new QPlainTextEdit(row.container);
        text->setMaximumHeight(fontMetrics().height() * 5);
        text->setReadOnly(field.derived);
        connect(text, &QPlainTextEdit::textChanged, this, [this, text, name]() {
            if (!m_showing)
                m_editor->setText(name, text->toPlainText());
        });
        return text;
    }
    auto* line = new QLineEdit(row.container);
    line->setFixedWidth(entryWidth(line, field.typ));
    if (field.typ == DatenTyp::Amount || field.typ == DatenTyp::Double || field.typ == DatenTyp::Int
        || field.typ == DatenTyp::Unsigned)
        line->setAlignment(Qt::AlignRight);
    if (field.derived) {
        line->setReadOnly(true);

        line->setToolTip(QStringLiteral("Wird bei der Steuerberechnung ermittelt."));
    }
    connect(line, &QLineEdit::textEdited, this, [this, name](const QString& text) {
        holdHintHeight(name, true);
        m_editor->setText(name, text);
    });
    connect(line, &QLineEdit::editingFinished, this, [this, name]() {
        holdHintHeight(name, false);
        m_editor->checkEntry(name);
    });
    return line;
}

bool vnFormView::eventFilter(QObject* watched, QEvent* event)
{
    // Strg+Z and Strg+Y undo the field's own typing while it has some;
    // otherwise they reach the window's undo of the form's stores.
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (line && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Undo) && !line->isUndoAvailable())
            || (key->matches(QKeySequence::Redo) && !line->isRedoAvailable())) {
            event->ignore();
            return true;
        }
    }
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box && event->type() == QEvent::Wheel && !box->hasFocus() && box->parentWidget()) {
        QCoreApplication::sendEvent(box->parentWidget(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void vnFormView::showText(const Row& row)
{
    const QString text = m_editor->text(row.name);
    if (auto* box = qobject_cast<QComboBox*>(row.entry)) {
        const int index = box->findData(text);
        box->setCurrentIndex(index >= 0 ? index : 0);
    } else if (auto* check = qobject_cast<QCheckBox*>(row.entry)) {
        check->setChecked(text == QLatin1String("1"));
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(row.entry)) {
        edit->setPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(row.entry)) {
        const QString shown = row.field->derived && !row.field->choices.isEmpty() ? choiceText(*row.field, text) : text;
        line->setText(shown);
        line->setCursorPosition(0);
    }
}

void vnFormView::refresh()
{
    m_showing = true;
    for (const Row& row : m_rows)
        showText(row);
    m_showing = false;
    for (vnFormListView* list : m_lists)
        list->model()->refresh();
    refreshState();
}

void vnFormView::refreshState()
{
    for (const Row& row : m_rows) {
        const bool visible = m_editor->isVisible(row.name);
        const QString hint = m_editor->hint(row.name);
        setShown(row.label, visible);
        setShown(row.container, visible);
        if (row.note)
            setShown(row.note, visible);
        row.hint->setHint(hint);
        retainWhenHidden(row.hint, visible && (row.reservesHint || row.holdsHint));
        setShown(row.hint, visible && !hint.isEmpty());
        // A failed check marks the entry itself too (the style sheet draws its border).
        if (row.entry->property("invalid").toBool() != !hint.isEmpty()) {
            holdHeight(row.container, !hint.isEmpty());
            row.entry->setProperty("invalid", !hint.isEmpty());
            row.entry->style()->unpolish(row.entry);
            row.entry->style()->polish(row.entry);
        }
        row.entry->setEnabled(m_editor->isEnabled(row.name) || row.field->derived);
    }
    for (const auto& summary : m_summaries)
        summary.first->setText(KVO::resolveImageLinks(m_editor->expandSummary(summary.second, m_dialog)));
}

void vnFormView::holdHintHeight(const QString& field, bool hold)
{
    for (Row& row : m_rows) {
        if (row.name != field)
            continue;
        // Typing takes a hint away; an entry that reserves no place for
        // its hint keeps the hint's place until the user leaves it, so the
        // fields below stay put.
        const bool holds = hold && row.hint->isVisible();
        if (holds || !hold)
            row.holdsHint = holds;
        return;
    }
}

QWidget* vnFormView::entryWidget(const QString& field) const
{
    for (const Row& row : m_rows) {
        if (row.name == field)
            return row.entry;
    }
    return nullptr;
}

QLabel* vnFormView::hintLabel(const QString& field) const
{
    for (const Row& row : m_rows) {
        if (row.name == field)
            return row.hint;
    }
    return nullptr;
}

vnFormListView* vnFormView::listView(const QString& name) const
{
    return m_lists.value(name);
}
