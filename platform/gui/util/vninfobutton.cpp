#include "gui/util/vninfobutton.h"

#include "gui/links/vnlinkaction.h"

vnInfoButton::vnInfoButton(QWidget* parent) : KVO::ToolTip(QString(), QString(), parent)
{
    connect(this, &KVO::ToolTip::linkActivated, this,
            [](const QString& link) { vnLinkAction::getSingleInstanz()->postLinkAction(link); });
}

void vnInfoButton::setToolTipInfo(const QString& title, const QString& text)
{
    setTitle(title);
    setInfoText(text);
}
