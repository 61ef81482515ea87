#include "gui/message/vnmessagebox.h"

#include "core/options/vnoption.h"
#include "core/options/vnoptionui.h"
#include "gui/print/elstersignaturedialogs.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/userinteraction.h"
#include "widgets/dialog/kvodialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

using KVO::DialogButton;
using KvoServices::MessageIcon;

namespace {

// The answer when the box is closed without a button.
int closedAnswer(DialogButton::ButtonTypes buttons)
{
    for (const DialogButton::ButtonType way : {DialogButton::Cancel, DialogButton::No, DialogButton::Abort})
        if (buttons.testFlag(way))
            return way;
    return DialogButton::Ok;
}

MessageIcon iconOfStyle(int style, MessageIcon fallback)
{
    switch (style & 0x70) {
    case 0x10: return MessageIcon::Critical;
    case 0x20: return MessageIcon::Question;
    case 0x30: return MessageIcon::Warning;
    case 0x40: return MessageIcon::Information;
    default: return fallback;
    }
}

} // namespace

vnMessageBox::vnMessageBox(QWidget* parent, MessageIcon icon, const QString& title, const KvoServices::MessageText& text,
                           DialogButton::ButtonTypes buttons)
{
    const int way = closedAnswer(buttons);
    const int defaultButton = buttons.testFlag(DialogButton::Yes) ? int(DialogButton::Yes) : way;
    m_result = KvoServices::Message::ask(parent, icon, title, text, buttons, defaultButton, way);
}

DialogButton::ButtonTypes vnError::buttonsOfStyle(int style)
{
    switch (style & 0xF) {
    case 1: return DialogButton::Ok | DialogButton::Cancel;
    case 2: return DialogButton::Abort | DialogButton::Retry | DialogButton::Ignore;
    case 3: return DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    case 4: return DialogButton::Yes | DialogButton::No;
    case 5: return DialogButton::Retry | DialogButton::Cancel;
    default: return DialogButton::Ok;
    }
}

vnError::vnError(QWidget* parent, const KvoServices::MessageText& text, bool, const QString& title, int style)
    : vnError(parent, text, title, style, MessageIcon::Critical)
{
}

vnError::vnError(QWidget* parent, const KvoServices::MessageText& text, const QString& title, int style, MessageIcon defaultIcon)
    : vnMessageBox(parent, iconOfStyle(style, defaultIcon), title, text, buttonsOfStyle(style))
{
}

vnWarning::vnWarning(QWidget* parent, const KvoServices::MessageText& text, bool, const QString& title, int buttons)
    : vnError(parent, text, title, buttons, MessageIcon::Warning)
{
}

kvoMessageQuestion::kvoMessageQuestion(QWidget* parent, const KvoServices::MessageText& text, bool, const QString& title)
    : vnMessageBox(parent, MessageIcon::Question, title, text, DialogButton::Yes | DialogButton::No)
{
}

kvoMessageHinweis::kvoMessageHinweis(QWidget* parent, const KvoServices::MessageText& text, bool, const QString& title)
    : vnMessageBox(parent, MessageIcon::Information, title, text, DialogButton::Ok)
{
}

kvoMessageWarnung::kvoMessageWarnung(QWidget* parent, const KvoServices::MessageText& text, bool, const QString& title)
    : vnMessageBox(parent, MessageIcon::Warning, title, text, DialogButton::Ok)
{
}

kvoMessageError::kvoMessageError(QWidget* parent, const KvoServices::MessageText& text, bool, const QString& title)
    : vnMessageBox(parent, MessageIcon::Critical, title, text, DialogButton::Ok)
{
}

Hinweis::Hinweis(QWidget* parent, const KvoServices::MessageText& text, const QString& title)
    : vnMessageBox(parent, MessageIcon::Information, title, text, DialogButton::Ok)
{
}

namespace {

DialogButton::ButtonTypes dialogButtonsOf(int flags)
{
    DialogButton::ButtonTypes buttons;
    if (flags & vnOptionBoxBase::Ok)
        buttons |= DialogButton::Ok;
    if (flags & vnOptionBoxBase::Yes)
        buttons |= DialogButton::Yes;
    if (flags & vnOptionBoxBase::No)
        buttons |= DialogButton::No;
    if (flags & vnOptionBoxBase::Cancel)
        buttons |= DialogButton::Cancel;
    return buttons ? buttons : DialogButton::ButtonTypes(DialogButton::Ok);
}

QString titleOf(const vnOption* option)
{
    const vnOptionUI* ui = option ? vnOptionUI::find(option->key(), QString()) : nullptr;
    return ui ? ui->getTitle() : QStringLiteral("Frage");
}

} // namespace

vnOptionBoxBase::vnOptionBoxBase(QWidget* parent, vnOption* option, const QString& title, const QString& question,
                                 int flags)
    : vnMessageBox(ask(parent, option, title, question, flags))
{
}

int vnOptionBoxBase::ask(QWidget* parent, vnOption* option, const QString& title, const QString& question, int flags)
{
    if ((flags & OptionDialog) && option) {
        QWidget* owner = parent ? parent : KvoServices::DialogHelper::getDialogParent();
        if (option->key() == QLatin1String("ElsterSigPath"))
            return KVO::ElsterSignatureDialogs::addCertificate(owner) ? DialogButton::Ok : DialogButton::Cancel;
        if (option->key() == QLatin1String("ElsterSigArt"))
            return KVO::ElsterSignatureDialogs::manageCertificates(owner) ? DialogButton::Ok : DialogButton::Cancel;
    }
    const DialogButton::ButtonTypes buttons = dialogButtonsOf(flags);
    const int way = closedAnswer(buttons);
    KVO::Dialog box(parent ? parent : KvoServices::DialogHelper::getDialogParent(), KVO::Dialog::Plain, int(buttons),
                    buttons.testFlag(DialogButton::Yes) ? int(DialogButton::Yes) : way);
    box.setObjectName(QStringLiteral("vnOptionBox"));
    box.setWindowTitle(KvoServices::expandMessageMacros(title));
    auto* text = new QLabel(KvoServices::messageHtml(KvoServices::MessageText(question)));
    text->setObjectName(QStringLiteral("question"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setContentsMargins(16, 16, 16, 8);
    text->setMinimumWidth(420);
    box.setContent(text);
    QCheckBox* dontAsk = nullptr;
    if ((flags & DontAskAgain) && option) {
        dontAsk = new QCheckBox(dontAskAgainText());
        dontAsk->setObjectName(QStringLiteral("dontAskAgain"));
        box.setExtraWidget(dontAsk);
    }
    KvoServices::runModalDialog(box);
    const int answer = box.pressedButton() != DialogButton::NoButton ? box.pressedButton() : way;
    if (dontAsk && dontAsk->isChecked() && (answer == DialogButton::Yes || answer == DialogButton::Ok)) {
        option->setDontAskAgain(true);
        option->write();
    }
    return answer;
}

QString vnOptionBoxBase::dontAskAgainText()
{
    return vnOptionUI::defaultCheckText();
}

vnOptionBoxGlobal::vnOptionBoxGlobal(QWidget* parent, vnOption* option, const QString& question, bool, int buttons)
    : vnOptionBoxBase(parent, option, titleOf(option), question, buttons)
{
}

void vn_statusHint(QMainWindow* window, const QString& text)
{
    // Long enough to read a sentence.
    constexpr int shownMs = 5000;
    if (window)
        window->statusBar()->showMessage(text, shownMs);
}
