#include "widgets/dialog/kvodialog.h"

#include "widgets/buttons/kvobutton.h"
#include "widgets/util/kithelpers.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace KVO {

namespace {
const int actionBarMargin = 10;
} // namespace

Dialog::Dialog(QWidget* parent, int element, int buttons, int defaultButton, int flags)
    : QDialog(parent), m_element(element), m_titleBar(new QFrame(this)), m_titleLabel(new QLabel(m_titleBar)),
      m_actionBar(new QFrame(this)), m_helpButton(new Button(QStringLiteral("Hilfe"), m_actionBar))
{
    setProperty("element", element);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_titleBar->setObjectName(QStringLiteral("frameTitleBar"));
    m_titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    auto* titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setContentsMargins(20, 12, 20, 12);
    titleLayout->addWidget(m_titleLabel);
    m_titleBar->setVisible(element == Framed);

    auto* contentArea = new QWidget(this);
    contentArea->setObjectName(QStringLiteral("frameContentArea"));
    m_contentLayout = new QVBoxLayout(contentArea);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    m_actionBar->setObjectName(QStringLiteral("frameActionBar"));
    m_actionLayout = new QHBoxLayout(m_actionBar);
    m_actionLayout->setContentsMargins(actionBarMargin, actionBarMargin, actionBarMargin, actionBarMargin);
    m_helpButton->setObjectName(QStringLiteral("kvoDialogHelpButton"));
    m_helpButton->setAutoDefault(false);
    m_helpButton->hide();
    connect(m_helpButton, &QPushButton::clicked, this, [this] { emit helpClicked(windowFilePath()); });
    m_buttonRow = new QWidget(m_actionBar);
    auto* buttonLayout = new QHBoxLayout(m_buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_actionLayout->addWidget(m_helpButton);
    m_actionLayout->addStretch(1);
    m_actionLayout->addWidget(m_buttonRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(contentArea, 1);
    layout->addWidget(m_actionBar);

    setButtons(buttons, defaultButton, flags);
    setResizingEnabled(false);
}

void Dialog::setContent(QWidget* content, Qt::Alignment alignment)
{
    if (replaceOwnedWidget(m_content, content))
        m_contentLayout->addWidget(content, 1, alignment);
}

void Dialog::setExtraWidget(QWidget* widget)
{
    if (replaceOwnedWidget(m_extra, widget))
        m_actionLayout->insertWidget(1, widget, 1);
    updateActionBar();
}

void Dialog::setButtons(int buttons, int defaultButton, int flags)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const QList<DialogButton::ButtonType> shown =
        DialogButton::inDisplayOrder(DialogButton::ButtonTypes(QFlag(buttons)));
    for (const DialogButton::ButtonType type : shown) {
        const bool isDefault = int(type) == defaultButton;
        auto* button = new Button(DialogButton::label(type), m_buttonRow, isDefault ? Button::Primary
                                                                                      : Button::Standard);
        button->setAutoDefault(false);
        button->setDefault(isDefault);
        connect(button, &QPushButton::clicked, this, [this, type] { buttonPressed(type); });
        m_buttonRow->layout()->addWidget(button);
        m_buttons.insert(type, button);
    }
    if (flags & ShowHelpButton)
        m_helpButton->setText(QStringLiteral("Hilfe"));
    m_helpButton->setVisible(flags & ShowHelpButton);
    updateActionBar();
}

QPushButton* Dialog::button(DialogButton::ButtonType type) const
{
    return m_buttons.value(type);
}

void Dialog::setHelpButtonText(const QString& text)
{
    m_helpButton->setText(text);
    m_helpButton->setVisible(!text.isEmpty());
    updateActionBar();
}

void Dialog::setResizingEnabled(bool enabled)
{
    m_resizing = enabled;
    layout()->setSizeConstraint(enabled ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    if (enabled) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setSizeGripEnabled(enabled);
}

void Dialog::setCloseButtonEnabled(bool enabled)
{
    m_closeButton = enabled;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, enabled);
    if (visible)
        show();
}

bool Dialog::checkAccept()
{
    return true;
}

void Dialog::buttonPressed(DialogButton::ButtonType type)
{
    if (DialogButton::isRejecting(type)) {
        m_pressed = type;
        reject();
        return;
    }
    if (!checkAccept())
        return;
    m_pressed = type;
    accept();
}

void Dialog::updateActionBar()
{
    const bool used = !m_buttons.isEmpty() || !m_helpButton->isHidden() || m_extra;
    m_actionBar->setVisible(used);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !m_closeButton) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event)
{
    // The window system's close; the program's own close() is not spontaneous.
    if (!m_closeButton && event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Dialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        m_pressed = DialogButton::NoButton;
    QDialog::showEvent(event);
}

void Dialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange)
        m_titleLabel->setText(windowTitle());
    QDialog::changeEvent(event);
}

} // namespace KVO
