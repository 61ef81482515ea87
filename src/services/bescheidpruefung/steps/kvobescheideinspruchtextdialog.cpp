/*
 * Edits one rich text in a window: an editor with its tool bar on the left, an accordion of
 * prepared reasons on the right. setVorlagen builds one accordion part per reason, and the insert
 * button in a part's header sends that reason through insertVorlage to the editor's cursor. Text
 * in square brackets counts as a placeholder and is coloured by the editor's extra selections,
 * which lie over the document without being part of it; textChanged prunes them. The constructor
 * builds both sides before it connects signals, because the connections need the editor and its
 * buttons. setText fills the editor and text() reads it back.
 */
#include "services/bescheidpruefung/steps/kvobescheideinspruchtextdialog.h"

#include "gui/style/styleresource.h"
#include "gui/style/vnstyle.h"
#include "gui/util/vnprofilechangeaction.h"
#include "gui/util/vnsplitter.h"
#include "kvoservices/context/appcontext.h"
#include "widgets/accordion/accordion.h"
#include "widgets/accordion/accordionindicator.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"
#include "widgets/scroll/scrollbar.h"
#include "widgets/text/ownresourcedocument.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopWidget>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

// Used both to restore the geometry in the constructor and to save it in the destructor; a changed
// value no longer finds what was saved under the old one.
const QString kvoBescheidEinspruchTextDialog::kGeometryName = QStringLiteral("kvoBescheidEinspruchTextDialog");
const QString kvoBescheidEinspruchTextDialog::kSplitterSizeOption = QStringLiteral("BESCHEIDPRUEFUNG_EDIT_SPLITTER_SIZE");

namespace {

bool isNuv()
{
    return KvoServices::AppContext::instance()->isNuvVersion();
}

// The shortcuts of the format buttons, which the editor would otherwise
// take for its own line editing on some desktops (Ctrl+K).
bool isFormatShortcut(const QKeyEvent* key)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+K stays with the editor. The three keys
    // have to match the sequences given to the bold, italic and underline buttons in
    // createToolBar.
    if (key->modifiers() != Qt::ControlModifier)
        return false;
    return key->key() == Qt::Key_F || key->key() == Qt::Key_K || key->key() == Qt::Key_U;
}

} // namespace

// Turns hovering into a signal that setVorlagen connects to the header's fadeIn. Qt sends a widget
// no leave event while the mouse moves on into one of its children, so the insert button stays
// visible over the whole part, content included.
void kvoBescheidEinspruchTextDialogAccordionpart::enterEvent(QEvent* event)
{
    KVO::AccordionPart::enterEvent(event);
    emit entered();
}

void kvoBescheidEinspruchTextDialogAccordionpart::leaveEvent(QEvent* event)
{
    KVO::AccordionPart::leaveEvent(event);
    emit left();
}

kvoBescheidEinspruchTextDialogTemplateHeader::kvoBescheidEinspruchTextDialogTemplateHeader(KVO::AccordionPart* part,
                                                                                           QWidget* parent)
    : QWidget(parent), m_title(new KVO::Label(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(10);
    layout->addWidget(new KVO::AccordionIndicator(part, this));
    m_title->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    // A title from the reasons' table, shown as written.
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);

    // The insert button sits in a container whose opacity is animated instead of its visibility.
    // At opacity 0 it still takes its room in the layout, so the title doesn't wrap anew when the
    // mouse enters.
    auto* container = new QWidget(this);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    auto* insert = new KVO::Button(QStringLiteral("Einfügen"), container);
    insert->setObjectName(QStringLiteral("insertTemplate"));
    insert->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    containerLayout->addWidget(insert);
    layout->addWidget(container);
    auto* effect = new QGraphicsOpacityEffect(container);
    effect->setOpacity(0);
    // The container takes ownership of the effect; the animation below only refers to it.
    container->setGraphicsEffect(effect);
    m_animation = new QPropertyAnimation(effect, "opacity", this);
    m_animation->setDuration(200);
    connect(insert, &QAbstractButton::clicked, this, &kvoBescheidEinspruchTextDialogTemplateHeader::clicked);
}

void kvoBescheidEinspruchTextDialogTemplateHeader::setText(const QString& title)
{
    m_title->setText(title);
}

QString kvoBescheidEinspruchTextDialogTemplateHeader::text() const
{
    return m_title->text();
}

void kvoBescheidEinspruchTextDialogTemplateHeader::fadeIn()
{
    // A running animation keeps running, towards the new end.
    m_animation->setEndValue(0.99);
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void kvoBescheidEinspruchTextDialogTemplateHeader::fadeOut()
{
    // Stops a fade-in that may still be running and starts from the opacity reached so far.
    // Leaving at 0.4, for example, fades from 0.4 to 0 without first jumping to full strength.
    m_animation->stop();
    m_animation->setStartValue(m_animation->targetObject()->property("opacity"));
    m_animation->setEndValue(0.0);
    m_animation->start();
}

// The base dialog gets no standard buttons, since createButtonRow supplies its own. The order
// matters: first the sides, then the connections, then size and splitter, and the style sheets
// once the widgets they go to exist.
kvoBescheidEinspruchTextDialog::kvoBescheidEinspruchTextDialog(QWidget* parent)
    : KVO::Dialog(parent, KVO::Dialog::Framed, KVO::DialogButton::NoButton, KVO::DialogButton::NoButton,
                  KVO::Dialog::NoDialogFlags)
{
    setWindowTitle(QStringLiteral("Begründungen"));
    QVBoxLayout* layout = createWindowContent(this);
    // The layout was created on the content widget, so its parentWidget is that widget;
    // createWindowContent hands back the layout alone.
    QWidget* content = layout->parentWidget();
    const bool nuv = isNuv();
    const QColor lineColor = vn_getColor(QStringLiteral("BASECOLOR_LIGHT_GRAY"));
    auto* topLine = new KVO::HairLine(Qt::Horizontal, lineColor, 1, content);
    auto* bottomLine = new KVO::HairLine(Qt::Horizontal, lineColor, 1, content);
    topLine->setVisible(nuv);
    bottomLine->setVisible(nuv);

    m_splitter = new vnSplitter(Qt::Horizontal, kSplitterSizeOption, content);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setContentsMargins(2, 0, 2, 0);
    // Creates m_editor and the tool buttons, which the connections further down dereference.
    m_splitter->addWidget(createLeftSide());
    m_splitter->addWidget(createRightSide());
    layout->addWidget(topLine);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(bottomLine);
    layout->addWidget(createButtonRow(content));
    setContent(content);

    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard)
        connect(clipboard, &QClipboard::dataChanged, this, &kvoBescheidEinspruchTextDialog::updatePasteButton);
    // When the cursor moves into differently formatted text, the format buttons follow. The way
    // back, from button to text, runs through their toggled signals in createToolBar.
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &kvoBescheidEinspruchTextDialog::updateFormatButtons);
    // Connected to the document, not the editor, so this relies on createLeftSide having already
    // put in the final document. Another setDocument later would leave these two buttons without
    // updates.
    connect(m_editor->document(), &QTextDocument::undoAvailable, m_undo, &QWidget::setEnabled);
    connect(m_editor->document(), &QTextDocument::redoAvailable, m_redo, &QWidget::setEnabled);
    connect(m_editor, &QTextEdit::selectionChanged, this, [this] {
        const bool selected = m_editor->textCursor().hasSelection();
        m_cut->setEnabled(selected);
        m_copy->setEnabled(selected);
    });
    connect(m_editor, &QTextEdit::textChanged, this, &kvoBescheidEinspruchTextDialog::prunePlaceholderMarks);
    // dataChanged reports only later changes, so the state of the clipboard at opening has to be
    // read once here.
    updatePasteButton();

    // The start size comes before the restore, so that a stored geometry can replace it and not
    // the other way round.
    resizeToStartSize(this);
    vnProfileChangeAction::restoreWidgetGeometry(this, kGeometryName,
                                                 vnPlacement(QPoint(), sizeHint(), Qt::WindowNoState, 2));
    m_splitter->restoreSize();
    m_editor->setFocus();

    const QString sheet = styleSheetText();
    // The cast gives all entries of the braced list the same pointer type, without which the loop
    // could not deduce it.
    for (QWidget* widget : {m_buttonRow, m_rightInner, m_toolBar, static_cast<QWidget*>(m_splitter)})
        widget->setStyleSheet(sheet);
}

// Saving here covers each way of closing, so a cancelled dialog also keeps its size and position
// for the next time.
kvoBescheidEinspruchTextDialog::~kvoBescheidEinspruchTextDialog()
{
    vnProfileChangeAction::saveWidgetGeometry(this, kGeometryName);
}

QString kvoBescheidEinspruchTextDialog::styleSheetText()
{
    // The second line's sheet holds only what differs from the first's.
    const QString sheet = kvo_styleSheet(QStringLiteral("kvo://fstyle118/TXT/BESCHEIDEINSPRUCHDIALOG_FENU_CSS"));
    // The second sheet is appended because in a style sheet the later of two equally specific
    // rules wins; in reverse order its differences would have no effect.
    return isNuv() ? sheet + QStringLiteral(" \n")
                         + kvo_styleSheet(QStringLiteral("kvo://fstyle118/TXT/BESCHEIDEINSPRUCHDIALOG_NUV_CSS"))
                   : sheet;
}

// Prepares the dialog's window behaviour and an empty content widget without margins. The content
// is not yet installed: the calling code fills the returned layout and then passes its parent
// widget to setContent.
QVBoxLayout* kvoBescheidEinspruchTextDialog::createWindowContent(KVO::Dialog* dialog)
{
    dialog->setCloseButtonEnabled(true);
    dialog->setResizingEnabled(true);
    dialog->setWindowModality(Qt::WindowModal);
    auto* content = new QWidget(dialog);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Aims at 1000 x 800 and lowers the height to what the screen offers: with 720 available pixels it
// becomes 720, on macOS 720 - 83 = 637. Without a known screen it stays at 800.
void kvoBescheidEinspruchTextDialog::resizeToStartSize(QWidget* dialog)
{
    int height = 800;
    // Takes the screen of the parent's window, where the dialog is to appear; the dialog's own
    // screen counts only when it has no parent.
    const QWidget* screenOf = dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
    if (const QScreen* screen = screenOf->screen()) {
        int available = screen->availableGeometry().height();
#ifdef Q_OS_MACOS
        available -= 83;
#endif
        height = qMin(height, available);
    }
    dialog->resize(1000, height);
}

QWidget* kvoBescheidEinspruchTextDialog::createLeftSide()
{
    // Made without a parent; the splitter takes ownership when the constructor adds it.
    auto* left = new LeftSideWidget;
    auto* layout = new QVBoxLayout(left);
    if (isNuv())
        layout->setContentsMargins(20, 10, 10, 10);
    else
        layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    m_ueberschrift = new KVO::Label(left);
    m_ueberschrift->setObjectName(QStringLiteral("editUeberschrift"));
    m_ueberschrift->setWordWrap(true);
    // Stays hidden, and so takes no room, until setUeberschrift brings a heading that isn't empty.
    m_ueberschrift->hide();
    layout->addWidget(m_ueberschrift);

    // Made before the tool bar, whose buttons and keys act on it.
    m_editor = new QTextEdit(left);
    m_editor->setObjectName(QStringLiteral("editor"));
    // Pictures and style sheets of a pasted or stored text only from the
    // program's own resources.
    m_editor->setDocument(new KVO::OwnResourceDocument(m_editor));
    // The margin belongs to the document, so it is set after the document has been replaced; set
    // earlier it would be lost with the old one.
    m_editor->document()->setDocumentMargin(10);
    m_editor->setVerticalScrollBar(new KVO::ScrollBar(Qt::Vertical, m_editor, KVO::ScrollBar::Slim));
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter see the editor's ShortcutOverride events before the editor does.
    m_editor->installEventFilter(this);
    // The tool bar is created after the editor but added to the layout before it, and so appears
    // above it.
    layout->addWidget(createToolBar(left));
    layout->addWidget(m_editor, 1);
    return left;
}

// Each tool gets a button and a window-wide shortcut. For undo, redo and the clipboard tools both
// call the same slot of the editor; for the formats both end in the button's toggled signal, so
// there is one place that changes the text. Needs m_editor to exist.
QWidget* kvoBescheidEinspruchTextDialog::createToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("editToolBar"));
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"))) {
        // A widget doesn't take ownership of the style set on it, so the style becomes a child of
        // the bar and is deleted with it. create gives null if there is no such style, and the bar
        // then keeps its default.
        fusion->setParent(bar);
        bar->setStyle(fusion);
    }
    const QColor lineColor = vn_getColor(isNuv() ? QStringLiteral("BASECOLOR_LIGHT_GRAY")
                                                 : QStringLiteral("COLOR_CONTROL_BORDER"));
    const auto addButton = [bar](const char* name, const char* icon, const QKeySequence& keys) {
        auto* button = new KVO::Button(bar, KVO::Button::Tool);
        button->setObjectName(QLatin1String(name));
        button->setIcon(vn_getIcon(QLatin1String(icon)));
        bar->addWidget(button);
        auto* shortcut = new QShortcut(keys, button);
        shortcut->setContext(Qt::WindowShortcut);
        return std::make_pair(button, shortcut);
    };
    const auto addSeparator = [bar, lineColor] { bar->addWidget(new KVO::HairLine(Qt::Vertical, lineColor, 1, bar)); };
    const auto connectAction = [this](std::pair<KVO::Button*, QShortcut*> made, void (QTextEdit::*action)()) {
        connect(made.first, &QAbstractButton::clicked, m_editor, action);
        connect(made.second, &QShortcut::activated, m_editor, action);
        return made.first;
    };
    const auto checkable = [](std::pair<KVO::Button*, QShortcut*> made) {
        made.first->setCheckable(true);
        // A click toggles a checkable button by itself; the shortcut has to do it explicitly.
        // Calling mergeFormat from the shortcut instead would leave the button's state behind.
        connect(made.second, &QShortcut::activated, made.first, &QAbstractButton::toggle);
        return made.first;
    };

    m_undo = connectAction(addButton("undo", "TABLEICON_RUECKGAENGIG_PAND", QKeySequence::Undo), &QTextEdit::undo);
    m_redo = connectAction(addButton("redo", "TABLEICON_WIEDERHERSTELLEN_PAND", QKeySequence::Redo), &QTextEdit::redo);
    addSeparator();
    m_cut = connectAction(addButton("cut", "TABLEICON_AUSSCHNEIDEN_PAND", QKeySequence::Cut), &QTextEdit::cut);
    m_copy = connectAction(addButton("copy", "TABLEICON_KOPIEREN_PAND", QKeySequence::Copy), &QTextEdit::copy);
    m_paste = connectAction(addButton("paste", "TABLEICON_EINFUEGEN_PAND", QKeySequence::Paste), &QTextEdit::paste);
    addSeparator();
    m_bold = checkable(addButton("bold", "TABLEICON_FETT_PAND", QKeySequence(QStringLiteral("Ctrl+F"))));
    m_italic = checkable(addButton("italic", "TABLEICON_KURSIV_PAND", QKeySequence(QStringLiteral("Ctrl+K"))));
    m_underline = checkable(addButton("underline", "TABLEICON_UNTERSTRICHEN_PAND", QKeySequence(QStringLiteral("Ctrl+U"))));
    m_undo->setToolTip(QStringLiteral("Rückgängig"));
    m_redo->setToolTip(QStringLiteral("Wiederherstellen"));
    m_cut->setToolTip(QStringLiteral("Ausschneiden"));
    m_copy->setToolTip(QStringLiteral("Kopieren"));
    m_paste->setToolTip(QStringLiteral("Einfügen"));
    m_bold->setToolTip(QStringLiteral("Fett (Strg+F)"));
    m_italic->setToolTip(QStringLiteral("Kursiv (Strg+K)"));
    m_underline->setToolTip(QStringLiteral("Unterstrichen (Strg+U)"));
    // A new document has neither history nor selection. From here on the signals connected in the
    // constructor switch these four buttons.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    m_cut->setEnabled(false);
    m_copy->setEnabled(false);

    // Each handler sets just one property in an otherwise empty format. Merging it therefore
    // leaves the others alone: making an italic word bold keeps it italic.
    connect(m_bold, &QAbstractButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QAbstractButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QAbstractButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    m_toolBar = bar;
    return bar;
}

QWidget* kvoBescheidEinspruchTextDialog::createRightSide()
{
    auto* right = new RightSideWidget;
    // The same object name is on this widget, the scroll area, its inner widget and the reason
    // labels in setVorlagen, so one id selector of a style sheet can match them all. It is not
    // suited to finding a single widget.
    right->setObjectName(QStringLiteral("EditRightSide"));
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(right);
    // The inner widget follows the width of the viewport, which lets the long reasons wrap instead
    // of running out to the right.
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(510);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setObjectName(QStringLiteral("EditRightSide"));
    scroll->setVerticalScrollBar(new KVO::ScrollBar(Qt::Vertical, scroll, KVO::ScrollBar::Slim));
    m_rightInner = new QWidget;
    m_rightInner->setObjectName(QStringLiteral("EditRightSide"));
    auto* inner = new QVBoxLayout(m_rightInner);
    inner->setContentsMargins(10, 0, 10, 10);
    inner->addSpacing(0);
    m_vorlagenTitel = new KVO::Label(QStringLiteral("Vorbereitete Begründungen"), m_rightInner);
    m_vorlagenTitel->setObjectName(QStringLiteral("editRightSideTitle"));
    m_vorlagenTitel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    inner->addWidget(m_vorlagenTitel);
    m_accordion = new KVO::Accordion(m_rightInner);
    inner->addWidget(m_accordion);
    // Takes the spare height, so that a short list of reasons stays at the top.
    inner->addStretch(2);
    scroll->setWidget(m_rightInner);
    layout->addWidget(scroll);
    return right;
}

QWidget* kvoBescheidEinspruchTextDialog::createButtonRow(QWidget* parent)
{
    m_buttonRow = new QWidget(parent);
    m_buttonRow->setObjectName(QStringLiteral("botombuttoncontainer"));
    m_buttonRow->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 10, 0, 10);
    row->addSpacing(197);
    auto* accept = new KVO::Button(QStringLiteral("Änderungen übernehmen"), m_buttonRow, KVO::Button::Primary);
    accept->setObjectName(QStringLiteral("acceptChanges"));
    auto* cancel = new KVO::Button(QStringLiteral("Abbrechen"), m_buttonRow);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Neither button stores anything. text() returns the editor's current content after both, so
    // the dialog's result is what tells accepted changes from cancelled ones.
    connect(accept, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(accept);
    row->addWidget(cancel);
    row->addStretch();
    return m_buttonRow;
}

// Adds one part per entry, with the entry's first value as title and its second as reason. Parts
// of an earlier call are not removed here, so a second call adds to them.
void kvoBescheidEinspruchTextDialog::setVorlagen(const KVO::BescheidpruefungVorlagen& templates)
{
    // The label below shows the markup directly, so the tag carries the resolved colour name and
    // not the $COLOR token of the shorter markPlaceholdersHtml.
    const QString openTag = QStringLiteral("<font color=\"%1\">").arg(vn_getColor(QStringLiteral("BASECOLOR_BLUE")).name());
    for (const auto& entry : templates) {
        auto* part = new kvoBescheidEinspruchTextDialogAccordionpart(m_accordion);
        part->setObjectName(entry.first);
        auto* header = new kvoBescheidEinspruchTextDialogTemplateHeader(part);
        header->setText(entry.first);
        part->setHeader(header);
        // The same plain text is shown in the label and inserted into the editor, so both agree.
        // The lambda below keeps its own copy, as this variable ends with the loop pass.
        const QString text = plainVorlage(entry.second);
        connect(header, &kvoBescheidEinspruchTextDialogTemplateHeader::clicked, this, [this, text] { insertVorlage(text); });
        connect(part, &kvoBescheidEinspruchTextDialogAccordionpart::entered, header,
                &kvoBescheidEinspruchTextDialogTemplateHeader::fadeIn);
        connect(part, &kvoBescheidEinspruchTextDialogAccordionpart::left, header,
                &kvoBescheidEinspruchTextDialogTemplateHeader::fadeOut);
        // The reason holds case values: shown as written, only our own
        // colour markup is added.
        QString html = markPlaceholdersHtml(text.toHtmlEscaped(), openTag);
        // Only after escaping, otherwise the <br> itself would appear as text. Escaping leaves
        // square brackets alone, so the placeholders are still found.
        html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        auto* label = new KVO::Label(part);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("EditRightSide"));
        label->setMargin(20);
        label->setText(html);
        part->setContent(label);
        m_accordion->addPart(part);
    }
}

// Reduces a reason written as HTML to its text and leaves any other as it is: "<b>Nein</b>"
// becomes "Nein", while "a < b" contains no tag and stays unchanged.
QString kvoBescheidEinspruchTextDialog::plainVorlage(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

void kvoBescheidEinspruchTextDialog::setUeberschrift(const QString& heading)
{
    // The heading was expanded when the letter was made and holds case
    // values: never expanded again.
    m_ueberschrift->setText(QStringLiteral("<b>%1</b>").arg(heading.toHtmlEscaped()));
    m_ueberschrift->setVisible(!heading.isEmpty());
}

// Replaces the whole content, and with it the undo history. The marks are then built from an empty
// list, so none of the previous text survives.
void kvoBescheidEinspruchTextDialog::setText(const QString& html)
{
    m_editor->setHtml(html);
    m_editor->moveCursor(QTextCursor::End);
    // characterCount includes the final paragraph separator, so as an exclusive limit it lies
    // behind each bracket the text can contain.
    QTextDocument* document = m_editor->document();
    m_editor->setExtraSelections(findPlaceholderSelections(document, 0, document->characterCount(), {}));
}

// The blue of the placeholders is not in this HTML, because extra selections belong to the
// editor's display and not to the document.
QString kvoBescheidEinspruchTextDialog::text() const
{
    return m_editor->toHtml();
}

void kvoBescheidEinspruchTextDialog::setVorlagenTitel(const QString& title)
{
    m_vorlagenTitel->setText(title);
}

// Returns the position of the bracket that closes the one at open, or -1 if there is none. Depth
// starts at 1 for the opening bracket itself: in "a [b [c]] d" with open = 2, the "[" at 5 raises
// it to 2, the "]" at 7 lowers it to 1 and the "]" at 8 to 0, so the result is 8.
int kvoBescheidEinspruchTextDialog::findClosingBracket(const QTextDocument* document, int open)
{
    int depth = 1;
    const int end = document->characterCount();
    for (int position = open + 1; position < end; ++position) {
        const QChar c = document->characterAt(position);
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0)
            return position;
    }
    return -1;
}

// Marks the characters from "from" up to, but not including, "to". The selection is held by a
// cursor of the document, so it moves along when text before it is edited.
QTextEdit::ExtraSelection kvoBescheidEinspruchTextDialog::placeholderMark(QTextDocument* document, int from, int to)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document);
    mark.cursor.setPosition(from);
    mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
    mark.format.setForeground(vn_getColor(QStringLiteral("BASECOLOR_BLUE")));
    return mark;
}

// Appends to the given list a mark for each bracket pair that begins at or after from and closes
// before to. The search stops at the first bracket that has no partner or closes at or behind to,
// so text behind an insertion isn't marked a second time.
QList<QTextEdit::ExtraSelection> kvoBescheidEinspruchTextDialog::findPlaceholderSelections(
    QTextDocument* document, int from, int to, const QList<QTextEdit::ExtraSelection>& list)
{
    QList<QTextEdit::ExtraSelection> marks = list;
    QTextCursor found = document->find(QStringLiteral("["), from);
    while (!found.isNull()) {
        const int open = found.selectionStart();
        const int close = findClosingBracket(document, open);
        if (close < 0 || close >= to)
            break;
        marks.append(placeholderMark(document, open, close + 1));
        // Continues right behind the opening bracket, not behind the closing one, so nested
        // placeholders get their own mark: "a [b [c]] d" gives 2 to 9 and then 5 to 8.
        found = document->find(QStringLiteral("["), open + 1);
    }
    return marks;
}

// Counts like findClosingBracket, but on a string, for the reasons that are shown in labels and
// are in no document.
int kvoBescheidEinspruchTextDialog::findClosingBracketInText(const QString& text, int open)
{
    int depth = 1;
    for (int i = open + 1; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('['))
            ++depth;
        else if (text.at(i) == QLatin1Char(']') && --depth == 0)
            return i;
    }
    return -1;
}

// Leaves the colour as a $COLOR token in the result, for text whose tokens are still to be
// replaced; a plain rich text label would not understand it.
QString kvoBescheidEinspruchTextDialog::markPlaceholdersHtml(const QString& text)
{
    return markPlaceholdersHtml(text, QStringLiteral("<font color=\"$COLOR(BASECOLOR_BLUE)\">"));
}

// Wraps each bracket pair in the tag, calling itself for the text inside the pair and for the rest
// behind it. With T as openTag, "a [b [c]] d" becomes "a T[b T[c]</font>]</font> d". From a
// bracket without partner onwards the text is returned unmarked, so opened and closed tags stay
// balanced.
QString kvoBescheidEinspruchTextDialog::markPlaceholdersHtml(const QString& text, const QString& openTag)
{
    const int open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return text;
    const int close = findClosingBracketInText(text, open);
    if (close < 0)
        return text;
    return text.left(open) + openTag + QLatin1Char('[') + markPlaceholdersHtml(text.mid(open + 1, close - open - 1), openTag)
           + QStringLiteral("]</font>") + markPlaceholdersHtml(text.mid(close + 1), openTag);
}

void kvoBescheidEinspruchTextDialog::insertVorlage(const QString& text)
{
    const QTextCursor cursor = m_editor->textCursor();
    // insertPlainText replaces a selection, so the new text begins at its lower end, whichever way
    // it was selected. The start must be taken before inserting, since the cursor stands behind
    // the new text afterwards.
    const int start = qMin(cursor.anchor(), cursor.position());
    m_editor->insertPlainText(text);
    // Inserting "x [y]" at 10 leaves the cursor at 15, so the range is 10 to 15 and the mark
    // covers 12 to 15. The existing marks are read after the insertion, when textChanged has
    // already pruned those whose text was replaced.
    m_editor->setExtraSelections(findPlaceholderSelections(m_editor->document(), start,
                                                           m_editor->textCursor().position(),
                                                           m_editor->extraSelections()));
}

// Drops the marks of placeholders that have been filled in. A mark stays while it still begins
// with "[" or ends with "]", so deleting one bracket keeps the colour and deleting both removes
// it. A mark whose text is gone has an empty selection and is dropped too.
void kvoBescheidEinspruchTextDialog::prunePlaceholderMarks()
{
    const QList<QTextEdit::ExtraSelection> marks = m_editor->extraSelections();
    QList<QTextEdit::ExtraSelection> kept;
    for (const QTextEdit::ExtraSelection& mark : marks) {
        const QString selected = mark.cursor.selectedText();
        if (selected.startsWith(QLatin1Char('[')) || selected.endsWith(QLatin1Char(']')))
            kept.append(mark);
    }
    // Sets the list only if something was dropped, which spares the editor an update on most
    // keystrokes.
    if (kept.size() < marks.size())
        m_editor->setExtraSelections(kept);
}

void kvoBescheidEinspruchTextDialog::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_editor->textCursor();
    // The edit block makes the change a single undo step. It is counted in the document, so it is
    // still closed correctly below when cursor has meanwhile been replaced by word.
    cursor.beginEditBlock();
    if (!cursor.hasSelection()) {
        QTextCursor word(cursor);
        word.select(QTextCursor::WordUnderCursor);
        // Without a selection the whole word is formatted, but only if the cursor is strictly
        // inside it. For a word from 4 to 9, position 6 formats the word; at 4 or 9 just the
        // format for the next typed characters changes.
        if (word.hasSelection() && word.selectionStart() < cursor.position() && cursor.position() < word.selectionEnd())
            cursor = word;
    }
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    // Also sets the editor's own current format, so that typing goes on in the new format.
    m_editor->mergeCurrentCharFormat(format);
    cursor.endEditBlock();
}

void kvoBescheidEinspruchTextDialog::updatePasteButton()
{
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Pasting is offered only for clipboard content that has text; a picture alone leaves the
    // button disabled.
    m_paste->setEnabled(data && data->hasText());
}

void kvoBescheidEinspruchTextDialog::updateFormatButtons(const QTextCharFormat& format)
{
    // Showing the format changes nothing in the text.
    const QFont font = format.font();
    // Without the blockers setChecked would emit toggled and run mergeFormat, so merely moving the
    // cursor could reformat the word under it. They end with the function, after which clicks work
    // as usual.
    const QSignalBlocker boldBlocker(m_bold);
    const QSignalBlocker italicBlocker(m_italic);
    const QSignalBlocker underlineBlocker(m_underline);
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
}

bool kvoBescheidEinspruchTextDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The format shortcuts reach their buttons also while the editor has
    // the focus.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride
        && isFormatShortcut(static_cast<QKeyEvent*>(event))) {
        // An ignored ShortcutOverride tells Qt to go on and try the key as a shortcut. Returning
        // true keeps the event from the editor, which could otherwise accept it and so claim the
        // key for itself.
        event->ignore();
        return true;
    }
    return KVO::Dialog::eventFilter(watched, event);
}
