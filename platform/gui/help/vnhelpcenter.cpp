#include "gui/help/vnhelpcenter.h"

#include "core/options/vnoptionsglobal.h"

vnHelpCenter::vnHelpCenter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HelpCenter"));
    updateFromOption();
}

void vnHelpCenter::updateFromOption()
{
    setVisible(vnOptionsGlobal::getBoolOption(QStringLiteral("ShowInfoCenter")));
}
