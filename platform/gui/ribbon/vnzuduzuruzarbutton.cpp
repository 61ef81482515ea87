#include "gui/ribbon/vnzuduzuruzarbutton.h"

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnicons.h"
#include "ztools/zapp/zapph/vncommandid.h"

vnZuduzuRuzarButton::vnZuduzuRuzarButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("vnZuduzuRuzarButton"));
    setText(QStringLiteral("Steuertacho"));
    setIcon(vn_iconForKey(QStringLiteral("ICON_TACHO")));
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [] {
        if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*window, CommandId::TaxMeter);
    });
}
