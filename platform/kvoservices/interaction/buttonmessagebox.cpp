#include "kvoservices/interaction/buttonmessagebox.h"

#include "widgets/style/pictures.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

namespace KvoServices {

namespace {

// The width at which Qt's message box wraps a long text (its soft limit).
constexpr int kTextWidth = 500;

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The screen the box opens on: Qt places it by the mouse pointer.
QRect availableScreen()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

ButtonMessageBox::ButtonMessageBox(const UserRequest& request)
    // Pictures of the program's own texts ($IMAGE) are resources.
    : QMessageBox(toQtIcon(request.icon), request.title, KVO::resolveImageLinks(request.text), QMessageBox::NoButton,
                  request.parent)
{
    setTextFormat(Qt::RichText);
    for (const UserChoice& choice : request.choices) {
        QPushButton* button = addButton(choice.label, choice.rejecting ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        m_values.insert(button, choice.value);
        if (choice.value == request.defaultValue)
            setDefaultButton(button);
        if (choice.rejecting)
            setEscapeButton(button);
    }
    if (!request.checkBoxText.isEmpty()) {
        m_checkBox = new QCheckBox(request.checkBoxText, this);
        m_checkBox->setChecked(request.checkBoxChecked);
        setCheckBox(m_checkBox);
    }
    // Last: the box lays itself out anew when a check box is set.
    scrollTallText();
}

UserAnswer ButtonMessageBox::answer() const
{
    QAbstractButton* clicked = clickedButton();
    UserAnswer answer = clicked && m_values.contains(clicked) ? UserAnswer::choice(m_values.value(clicked)) : UserAnswer::none();
    if (m_checkBox)
        answer.checkBox = m_checkBox->isChecked() ? 1 : 0;
    return answer;
}

void ButtonMessageBox::scrollTallText()
{
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const QRect screen = availableScreen();
    if (!label || !grid || screen.isEmpty())
        return;
    // The text's height as the box would wrap it, breaking long words too.
    const int width = qMin(screen.width() / 2, kTextWidth);
    const int height = screen.height() / 2;
    QTextDocument document;
    document.setDefaultFont(label->font());
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(wrap);
    document.setHtml(label->text());
    document.setTextWidth(width);
    if (document.size().height() <= height)
        return;
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("messageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(width + scroll->verticalScrollBar()->sizeHint().width());
    scroll->setFixedHeight(height);
    delete grid->replaceWidget(label, scroll);
    label->setWordWrap(true);
    scroll->setWidget(label);
}

} // namespace KvoServices
