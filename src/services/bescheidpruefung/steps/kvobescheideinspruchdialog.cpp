#include "services/bescheidpruefung/steps/kvobescheideinspruchdialog.h"

#include "core/global/globalinst.h"
#include "gui/help/fenuhelp.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/context/appcontext.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/message.h"
#include "kvoservices/parser/parser.h"
#include "services/bescheidpruefung/steps/kvobescheideinspruchtextdialog.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/buttons/toggleswitch.h"
#include "widgets/containers/groupbox.h"
#include "widgets/label/kvolabel.h"
#include "widgets/scroll/scrollbar.h"
#include "widgets/text/ownresourcedocument.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using KVO::BescheidpruefungEinspruchAbsatz;

const QString kvoBescheidEinspruchDialog::kHelpPage = QStringLiteral("ao/einspruch.html");

namespace {

// The item keys that move a paragraph: exactly Control with Up or Down.
bool isMoveKey(const QKeyEvent* event, int key)
{
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

kvoBescheidEinspruchItem::kvoBescheidEinspruchItem(QWidget* parent)
    : QPushButton(parent), m_label(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(30, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(m_label, 1, Qt::AlignTop);
    m_edit = createToolButton(QStringLiteral("Absatz bearbeiten"), QStringLiteral("ICON_EDIT"),
                              &kvoBescheidEinspruchItem::editClicked);
    m_delete = createToolButton(QStringLiteral("Absatz löschen"), QStringLiteral("ICON_LOESCHEN"),
                                &kvoBescheidEinspruchItem::deleteClicked);
    m_up = createToolButton(QStringLiteral("Absatz nach oben verschieben"), QStringLiteral("ICON_hoch2"),
                            &kvoBescheidEinspruchItem::upClicked);
    m_down = createToolButton(QStringLiteral("Absatz nach unten verschieben"), QStringLiteral("ICON_runter2"),
                              &kvoBescheidEinspruchItem::downClicked);
    for (QToolButton* button : {m_edit, m_delete, m_up, m_down})
        layout->addWidget(button, 0, Qt::AlignTop);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_edit->isHidden())
            emit editClicked();
    });
}

QToolButton* kvoBescheidEinspruchItem::createToolButton(const QString& toolTip, const QString& icon,
                                                        void (kvoBescheidEinspruchItem::*signal)())
{
    auto* button = new QToolButton(this);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(vn_getIcon(icon));
    auto* effect = new QGraphicsOpacityEffect(button);
    effect->setOpacity(0);
    button->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", this);
    animation->setDuration(200);
    m_animations.append(animation);
    connect(button, &QAbstractButton::clicked, this, signal);
    return button;
}

void kvoBescheidEinspruchItem::setHeading(const QString& heading)
{
    m_heading = heading;
    updateLabel();
}

void kvoBescheidEinspruchItem::setText(const QString& text)
{
    m_text = text;
    updateLabel();
}

void kvoBescheidEinspruchItem::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    m_edit->setHidden(type == BescheidpruefungEinspruchAbsatz::Fest);
    const bool movable =
        type == BescheidpruefungEinspruchAbsatz::Textbaustein || type == BescheidpruefungEinspruchAbsatz::OhneBegruendung;
    m_delete->setHidden(!movable);
    m_up->setHidden(!movable);
    m_down->setHidden(!movable);
    setEnabled(type != BescheidpruefungEinspruchAbsatz::Fest);
    updateLabel();
}

void kvoBescheidEinspruchItem::updateLabel()
{
    if (m_type == BescheidpruefungEinspruchAbsatz::OhneBegruendung) {
        // The heading holds case values: only our note is expanded, the
        // heading is put in afterwards as it stands.
        static const QString note = QStringLiteral(
            "<br><br><font color=\"$COLOR(COLOR_IMPORTANT_TEXT)\">Noch keine Begründung erfasst.<br>Zum Bearbeiten hier "
            "klicken.</font>");
        const QString heading =
            m_heading.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(m_heading.toHtmlEscaped());
        m_label->setText(heading + KvoServices::Parser::instance()->replaceMacro(note, KvoServices::ParserConfig()));
        return;
    }
    KVO::OwnResourceDocument document;
    document.setCappedHtml(m_text);
    for (QTextEdit::ExtraSelection& mark :
         kvoBescheidEinspruchTextDialog::findPlaceholderSelections(&document, 0, document.characterCount(), {}))
        mark.cursor.mergeCharFormat(mark.format);
    // A point's reason stands under the point's title, as in the letter.
    if (!m_heading.isEmpty()) {
        QTextCursor cursor(&document);
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(m_heading, bold);
    }
    m_label->setText(document.toHtml());
}

QSize kvoBescheidEinspruchItem::sizeHint() const
{
    return QWidget::sizeHint();
}

QSize kvoBescheidEinspruchItem::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

void kvoBescheidEinspruchItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || isMoveKey(event, Qt::Key_Up) || isMoveKey(event, Qt::Key_Down)) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void kvoBescheidEinspruchItem::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        if (!m_delete->isHidden())
            emit deleteClicked();
    } else if (isMoveKey(event, Qt::Key_Up)) {
        if (!m_up->isHidden() && m_up->isEnabled())
            emit upClicked();
    } else if (isMoveKey(event, Qt::Key_Down)) {
        if (!m_down->isHidden() && m_down->isEnabled())
            emit downClicked();
    } else {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void kvoBescheidEinspruchItem::fadeToolButtons(qreal opacity)
{
    for (QPropertyAnimation* animation : m_animations) {
        animation->stop();
        animation->setEndValue(opacity);
        animation->start();
    }
}

void kvoBescheidEinspruchItem::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    fadeToolButtons(1);
}

void kvoBescheidEinspruchItem::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    fadeToolButtons(0);
}

kvoBescheidEinspruch::kvoBescheidEinspruch(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("kvoBescheidEinspruch"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void kvoBescheidEinspruch::setAbsaetze(const QVector<BescheidpruefungEinspruchAbsatz>& paragraphs)
{
    qDeleteAll(m_items);
    m_items.clear();
    for (const BescheidpruefungEinspruchAbsatz& paragraph : paragraphs) {
        kvoBescheidEinspruchItem* item = createItem(paragraph);
        m_layout->addWidget(item);
        m_items.append(item);
    }
    m_absaetze = paragraphs;
    updateItemButtons();
}

kvoBescheidEinspruchItem* kvoBescheidEinspruch::createItem(const BescheidpruefungEinspruchAbsatz& paragraph)
{
    auto* item = new kvoBescheidEinspruchItem(this);
    item->setKey(paragraph.key);
    item->setHeading(paragraph.heading);
    item->setText(paragraph.text);
    item->setType(paragraph.type);
    connect(item, &kvoBescheidEinspruchItem::deleteClicked, this, &kvoBescheidEinspruch::deleteParagraph);
    connect(item, &kvoBescheidEinspruchItem::editClicked, this, &kvoBescheidEinspruch::editParagraph);
    connect(item, &kvoBescheidEinspruchItem::upClicked, this, &kvoBescheidEinspruch::moveParagraphUp);
    connect(item, &kvoBescheidEinspruchItem::downClicked, this, &kvoBescheidEinspruch::moveParagraphDown);
    return item;
}

int kvoBescheidEinspruch::senderIndex() const
{
    return int(m_items.indexOf(qobject_cast<kvoBescheidEinspruchItem*>(sender())));
}

kvoBescheidEinspruchItem* kvoBescheidEinspruch::firstOpenItem() const
{
    for (kvoBescheidEinspruchItem* item : m_items) {
        if (item->type() == BescheidpruefungEinspruchAbsatz::OhneBegruendung)
            return item;
    }
    return nullptr;
}

void kvoBescheidEinspruch::deleteParagraph()
{
    const int i = senderIndex();
    if (i < 0)
        return;
    if (KvoServices::Message::yesNoQuestion(this, QStringLiteral("Absatz löschen?"),
                                            KvoServices::MessageText(
                                                QStringLiteral("Wollen Sie den Absatz wirklich löschen?")),
                                            KVO::DialogButton::Yes)
        != KVO::DialogButton::Yes)
        return;
    kvoBescheidEinspruchItem* item = m_items.takeAt(i);
    m_layout->removeWidget(item);
    item->hide();
    item->deleteLater();
    m_absaetze.removeAt(i);
    updateItemButtons();
    if (!m_items.isEmpty())
        m_items.at(qMin(i, m_items.size() - 1))->setFocus();
    emit itemsChanged();
}

void kvoBescheidEinspruch::moveParagraphUp()
{
    const int i = senderIndex();
    if (i >= 1)
        moveParagraph(i, i - 1);
}

void kvoBescheidEinspruch::moveParagraphDown()
{
    const int i = senderIndex();
    if (i >= 0 && i + 1 < m_items.size())
        moveParagraph(i, i + 1);
}

void kvoBescheidEinspruch::moveParagraph(int from, int to)
{
    kvoBescheidEinspruchItem* item = m_items.at(from);
    m_layout->removeWidget(item);
    m_layout->insertWidget(to, item);
    std::swap(m_items[from], m_items[to]);
    std::swap(m_absaetze[from], m_absaetze[to]);
    updateItemButtons();
    updateTabOrder();
    item->setFocus();
    emit itemsChanged();
}

void kvoBescheidEinspruch::editParagraph()
{
    const int i = senderIndex();
    if (i < 0)
        return;
    BescheidpruefungEinspruchAbsatz& paragraph = m_absaetze[i];
    kvoBescheidEinspruchTextDialog dialog(this);
    dialog.setVorlagen(paragraph.templates);
    dialog.setUeberschrift(paragraph.heading);
    dialog.setText(paragraph.text);
    dialog.setWindowTitle(paragraph.editorTitle.isEmpty() ? QStringLiteral("Begründungen") : paragraph.editorTitle);
    dialog.setVorlagenTitel(paragraph.templatesTitle.isEmpty() ? QStringLiteral("Vorbereitete Begründungen")
                                                               : paragraph.templatesTitle);
    if (KvoServices::runModalDialog(dialog) == QDialog::Accepted) {
        paragraph.text = dialog.text();
        if (paragraph.type == BescheidpruefungEinspruchAbsatz::OhneBegruendung) {
            paragraph.type = BescheidpruefungEinspruchAbsatz::Textbaustein;
            m_items.at(i)->setType(paragraph.type);
        }
        m_items.at(i)->setText(paragraph.text);
    }
    emit itemsChanged();
}

void kvoBescheidEinspruch::updateItemButtons()
{
    for (int i = 0; i < m_items.size(); ++i) {
        kvoBescheidEinspruchItem* item = m_items.at(i);
        item->upButton()->setEnabled(i >= 1 && !m_items.at(i - 1)->upButton()->isHidden());
        item->downButton()->setEnabled(i + 1 < m_items.size() && !m_items.at(i + 1)->downButton()->isHidden());
    }
    // The style sheet draws the first and the last paragraph by these names;
    // one that moved into the middle loses its name.
    for (kvoBescheidEinspruchItem* item : m_items)
        item->setObjectName(QString());
    if (!m_items.isEmpty()) {
        m_items.last()->setObjectName(QStringLiteral("bottom"));
        m_items.first()->setObjectName(QStringLiteral("top"));
    }
    for (kvoBescheidEinspruchItem* item : m_items) {
        item->style()->unpolish(item);
        item->style()->polish(item);
    }
}

void kvoBescheidEinspruch::updateTabOrder()
{
    for (int i = 1; i < m_items.size(); ++i)
        QWidget::setTabOrder(m_items.at(i - 1), m_items.at(i));
}

void kvoBescheidEinspruchScrollArea::setSpacer(QSpacerItem* spacer, int margin)
{
    m_spacer = spacer;
    m_margin = margin;
    applyWidth(maximumViewportSize().width() - verticalScrollBar()->width() - m_margin);
}

void kvoBescheidEinspruchScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    applyWidth(maximumViewportSize().width() - m_margin - m_scrollBarAllowance);
}

void kvoBescheidEinspruchScrollArea::applyWidth(int width)
{
    if (!m_spacer)
        return;
    m_spacer->changeSize(qMax(0, width), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QWidget* column = widget()) {
        column->layout()->invalidate();
        column->adjustSize();
    }
}

kvoBescheidEinspruchDialog::kvoBescheidEinspruchDialog(QWidget* parent)
    : KVO::Dialog(parent, KVO::Dialog::Framed, KVO::DialogButton::NoButton, KVO::DialogButton::NoButton,
                  KVO::Dialog::NoDialogFlags),
      m_scrollArea(new kvoBescheidEinspruchScrollArea), m_frageBox(new KVO::GroupBox), m_frageLabel(new KVO::Label),
      m_vorgemerkt(new KVO::RadioToggle), m_einspruch(new kvoBescheidEinspruch),
      m_absatzBox(new KVO::GroupBox(nullptr, KVO::GroupBox::Plain))
{
    QVBoxLayout* layout = kvoBescheidEinspruchTextDialog::createWindowContent(this);
    QWidget* content = layout->parentWidget();
    m_scrollArea->setParent(content);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBar(new KVO::ScrollBar(Qt::Vertical, m_scrollArea, KVO::ScrollBar::Slim));
    layout->addWidget(m_scrollArea, 1);

    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    const int v = KvoServices::AppContext::instance()->isNuvVersion() ? 10 : 20;
    columnLayout->setSpacing(20);
    columnLayout->setContentsMargins(20, v, 0, v);
    columnLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    columnLayout->addSpacerItem(spacer);

    auto* frageLayout = new QVBoxLayout(m_frageBox);
    frageLayout->setContentsMargins(15, 5, 10, 5);
    frageLayout->setSpacing(5);
    m_frageLabel->setWordWrap(true);
    frageLayout->addWidget(m_frageLabel);
    auto* toggleRow = new QWidget(m_frageBox);
    toggleRow->setMinimumHeight(40);
    auto* toggleLayout = new QHBoxLayout(toggleRow);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    toggleLayout->setSpacing(5);
    toggleLayout->addWidget(new KVO::Label(QStringLiteral("Möchten Sie diesen Punkt für einen Einspruch vormerken?"), toggleRow));
    m_vorgemerkt->setParent(toggleRow);
    m_vorgemerkt->setChecked(false);
    toggleLayout->addWidget(m_vorgemerkt);
    frageLayout->addWidget(toggleRow);
    columnLayout->addWidget(m_frageBox);

    auto* absatzLayout = new QVBoxLayout(m_absatzBox);
    absatzLayout->setContentsMargins(0, 0, 0, 0);
    absatzLayout->setSpacing(0);
    absatzLayout->addWidget(m_einspruch);
    columnLayout->addWidget(m_absatzBox);
    m_scrollArea->setWidget(column);
    m_scrollArea->setSpacer(spacer, 20);

    layout->addWidget(createButtonRow(content));
    setContent(content);

    connect(m_einspruch, &kvoBescheidEinspruch::itemsChanged, this, &kvoBescheidEinspruchDialog::updateUebernehmenButton);
    connect(m_vorgemerkt, &QAbstractButton::toggled, this, [this](bool marked) {
        m_absatzBox->setVisible(marked);
        updateUebernehmenButton();
    });

    kvoBescheidEinspruchTextDialog::resizeToStartSize(this);
    m_uebernehmen->setFocus();

    const QString sheet = kvoBescheidEinspruchTextDialog::styleSheetText();
    m_einspruch->setStyleSheet(sheet);
    m_buttonRow->setStyleSheet(sheet);
    setModus(0);
}

QWidget* kvoBescheidEinspruchDialog::createButtonRow(QWidget* parent)
{
    m_buttonRow = new QWidget(parent);
    m_buttonRow->setObjectName(QStringLiteral("botombuttoncontainer"));
    auto* row = new QHBoxLayout(m_buttonRow);
    m_help = new KVO::IconButton(QStringLiteral("Wie lege ich Einspruch ein?"), m_buttonRow, KVO::IconButton::Light);
    m_help->setObjectName(QStringLiteral("help"));
    m_help->setIcon(vn_getIcon(QStringLiteral("ICON_HILFE_HELL")));
    m_help->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_uebernehmen = new KVO::Button(QStringLiteral("Übernehmen"), m_buttonRow, KVO::Button::Primary);
    m_uebernehmen->setObjectName(QStringLiteral("uebernehmen"));
    m_abbrechen = new KVO::Button(QStringLiteral("Abbrechen"), m_buttonRow);
    m_abbrechen->setObjectName(QStringLiteral("abbrechen"));
    m_schliessen = new KVO::Button(QStringLiteral("Schließen"), m_buttonRow);
    m_schliessen->setObjectName(QStringLiteral("schliessen"));
    m_fehltBegruendung = new KVO::Label(QStringLiteral("Ein Absatz hat noch keine Begründung. Bitte schreiben Sie sie "
                                                       "über „Absatz bearbeiten“ oder löschen Sie den Absatz."),
                                        m_buttonRow);
    m_fehltBegruendung->setObjectName(QStringLiteral("fehltBegruendung"));
    m_fehltBegruendung->setWordWrap(true);
    m_fehltBegruendung->hide();
    row->addWidget(m_help);
    row->addWidget(m_fehltBegruendung, 3);
    row->addStretch(2);
    row->addWidget(m_uebernehmen);
    row->addWidget(m_abbrechen);
    row->addWidget(m_schliessen);
    connect(m_uebernehmen, &QAbstractButton::clicked, this, &kvoBescheidEinspruchDialog::uebernehmen);
    connect(m_schliessen, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_abbrechen, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_help, &QAbstractButton::clicked, this, &kvoBescheidEinspruchDialog::showHelp);
    return m_buttonRow;
}

void kvoBescheidEinspruchDialog::uebernehmen()
{
    // A paragraph without its reason would be dropped unseen: the point
    // would not be marked.
    if (kvoBescheidEinspruchItem* open = m_einspruch->firstOpenItem()) {
        m_fehltBegruendung->show();
        m_scrollArea->ensureWidgetVisible(open, 50, 50);
        return;
    }
    accept();
}

void kvoBescheidEinspruchDialog::setModus(int mode)
{
    m_help->show();
    m_uebernehmen->setVisible(mode != 0);
    m_abbrechen->setVisible(mode != 0);
    m_schliessen->setVisible(mode == 0);
    const QString title = mode == 0 ? QStringLiteral("Ihr Einspruch") : QStringLiteral("Einspruch");
    setWindowTitle(title);
    m_absatzBox->setTitle(title);
    m_frageBox->hide();
    m_absatzBox->show();
}

void kvoBescheidEinspruchDialog::setAbsaetze(const QVector<BescheidpruefungEinspruchAbsatz>& paragraphs)
{
    m_einspruch->setAbsaetze(paragraphs);
    updateUebernehmenButton();
}

QVector<BescheidpruefungEinspruchAbsatz> kvoBescheidEinspruchDialog::getAbsaetze() const
{
    return m_einspruch->getAbsaetze();
}

void kvoBescheidEinspruchDialog::setFrage(const QString& title, const QString& text)
{
    // Keyword and reason were expanded when the check was read: as they are.
    m_frageBox->setTitle(title);
    m_frageLabel->setText(text);
}

void kvoBescheidEinspruchDialog::setVorgemerkt(bool marked)
{
    m_vorgemerkt->setChecked(marked);
}

void kvoBescheidEinspruchDialog::updateUebernehmenButton()
{
    const bool open = m_einspruch->firstOpenItem() != nullptr;
    m_uebernehmen->setEnabled(!(m_vorgemerkt->isChecked() && open));
    // The line goes with the last paragraph that lacked its reason.
    if (!open)
        m_fehltBegruendung->hide();
}

void kvoBescheidEinspruchDialog::showEvent(QShowEvent* event)
{
    KVO::Dialog::showEvent(event);
    QTimer::singleShot(500, this, &kvoBescheidEinspruchDialog::doAfterShow);
}

void kvoBescheidEinspruchDialog::doAfterShow()
{
    if (kvoBescheidEinspruchItem* open = m_einspruch->firstOpenItem())
        m_scrollArea->ensureWidgetVisible(open, 50, 50);
}

void kvoBescheidEinspruchDialog::showHelp()
{
    KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, kHelpPage);
}
