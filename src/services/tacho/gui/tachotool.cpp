#include "services/tacho/gui/tachotool.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnstyle.h"
#include "gui/tools/vntoolinterface.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QVBoxLayout>

namespace KVO {

TachoTool::TachoTool(QWidget* parent) : QWidget(parent), m_open(new Button(QStringLiteral("Zuduzuruzar öffnen"), this, Button::Primary))
{
    setObjectName(QStringLiteral("vnZuduzuRuzarTool"));
    auto* text = new Label(QStringLiteral("Der Zuduzuruzar vergleicht Ihre Steuerberechnung mit dem Stand beim Einschalten "
                                          "des Planspielmodus."),
                           this);
    text->setWordWrap(true);
    m_open->setIcon(vn_getIcon(QStringLiteral("ICON_TACHO")));
    m_open->setIconSize(QSize(24, 24));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(text);
    column->addWidget(m_open, 0, Qt::AlignLeft);
    connect(m_open, &QAbstractButton::clicked, this, [] {
        if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
            window->specialAction(QStringLiteral("vnTachoOpen"));
    });
}

namespace {

// The tool is as high as its content; the rest of the panel stays free.
class TachoToolFrameInterface : public vnToolFrameInterface
{
public:
    using vnToolFrameInterface::vnToolFrameInterface;

    int preferredHeight(int width) override
    {
        QLayout* layout = tool()->layout();
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    }
};

QWidget* buildTachoTool(QWidget* frame, int)
{
    auto* tool = new TachoTool(frame);
    vnToolInterface::setInterface(tool, QStringLiteral("vnTachoWidgetToolFrameInterface"));
    return tool;
}

vnToolFrameInterface* newTachoToolFrameInterface(QWidget* tool)
{
    return new TachoToolFrameInterface(tool);
}

const vnAddToolBuildList tachoTool(QStringLiteral("vnTachoWidget"), buildTachoTool);
const vnToolInterface tachoToolAdapter(QStringLiteral("vnTachoWidgetToolFrameInterface"), newTachoToolFrameInterface);

} // namespace

} // namespace KVO
