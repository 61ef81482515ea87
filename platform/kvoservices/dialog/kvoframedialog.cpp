#include "kvoservices/dialog/kvoframedialog.h"

#include <iterator>

namespace KvoServices {

namespace {

int flagsOf(const QList<int>& types)
{
    int flags = KVO::DialogButton::NoButton;
    for (int type : types)
        flags |= KvoFrameDialog::buttonOfType(type);
    return flags;
}

} // namespace

KvoFrameDialog::KvoFrameDialog(const QString& title, const QList<int>& buttonTypes, bool framed, QWidget* parent)
    : KVO::Dialog(parent, framed ? Framed : Plain),
      m_buttonFlags(flagsOf(buttonTypes)),
      m_defaultButton(buttonTypes.isEmpty() ? KVO::DialogButton::NoButton : buttonOfType(buttonTypes.first()))
{
    setButtons(m_buttonFlags, m_defaultButton);
    setWindowTitle(title);
}

KVO::DialogButton::ButtonType KvoFrameDialog::buttonOfType(int type)
{
    static const KVO::DialogButton::ButtonType kButtons[] = {
        KVO::DialogButton::Ok,    KVO::DialogButton::Cancel, KVO::DialogButton::Yes,   KVO::DialogButton::No,
        KVO::DialogButton::Retry, KVO::DialogButton::Ignore, KVO::DialogButton::Close,
    };
    return type >= 0 && type < int(std::size(kButtons)) ? kButtons[type] : KVO::DialogButton::NoButton;
}

void KvoFrameDialog::setHelpPath(const QString& path, const QString&)
{
    setWindowFilePath(path);
    setButtons(m_buttonFlags, m_defaultButton, path.isEmpty() ? NoDialogFlags : ShowHelpButton);
}

} // namespace KvoServices
