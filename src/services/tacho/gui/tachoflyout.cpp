#include "services/tacho/gui/tachoflyout.h"

#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/help/fenuhelp.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnstyle.h"
#include "gui/viewer/casefollower.h"
#include "gui/util/guihelper.h"
#include "kvoservices/overview/kvooverviewpage.h"
#include "kvoservices/parser/parser.h"
#include "services/tacho/core/tachoeurdata.h"
#include "services/tacho/core/tachogstdata.h"
#include "services/tacho/core/tachosteuerdata.h"
#include "services/tacho/core/tachoustdata.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/flyout/flyout.h"
#include "widgets/label/kvolabel.h"
#include "widgets/scroll/scrollarea.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace KVO {

namespace {

constexpr int kFlyoutFlags = Flyout::ClosesOnOutsideClick;
constexpr int kPointerLeftShift = 73;
constexpr int kHeadingAndButtonsHeight = 160;

struct ModeLook
{
    unsigned long mode;  // 0: any other
    const char* heading;
    int width;
};

// Tested in this order; the first match wins.
const ModeLook kLooks[] = {
    {PROGRAM_MODE::EUE, "$SEMIBOLD_ON()Gewinnermittlung$SEMIBOLD_OFF()", 450},
    {PROGRAM_MODE::UST, "$SEMIBOLD_ON()Umsatzsteuer-Berechnung$SEMIBOLD_OFF()", 600},
    {PROGRAM_MODE::GEWST, "$SEMIBOLD_ON()Gewerbesteuer-Berechnung$SEMIBOLD_OFF()", 600},
    {0, "$SEMIBOLD_ON()Zuduzuruzar$SEMIBOLD_OFF()", 600},
};

const ModeLook& lookForMode()
{
    for (const ModeLook& look : kLooks) {
        if (look.mode == 0 || KVO::Project::isModiActive(look.mode))
            return look;
    }
    return kLooks[3];
}

QString expanded(const QString& text)
{
    return KvoServices::Parser::instance()->replaceMacro(text, KvoServices::ParserConfig());
}

QWidget* visibleDescendant(QWidget* widget, const QString& name)
{
    for (QWidget* child : widget->findChildren<QWidget*>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace

void openTachoFlyout(QWidget* parent)
{
    QWidget* anchor = GuiHelper::getTargetWidget(QStringLiteral("vnZuduzuRuzarTool"));
    if (!anchor)
        anchor = GuiHelper::getTargetWidget(QStringLiteral("vnZuduzuRuzarButton"));
    Flyout* flyout = nullptr;
    if (anchor && anchor->isVisible()) {
        const bool nuv = GetGlobal()->isNUVVersion();
        QPoint point = anchor->mapToGlobal(nuv ? anchor->rect().topRight() : anchor->rect().bottomRight());
        point.rx() -= kPointerLeftShift;
        if (!nuv) {
            if (QWidget* optimise = visibleDescendant(anchor, QStringLiteral("OptimierenWidget")))
                point.ry() -= optimise->height();
        }
        flyout = new Flyout(anchor, point, kFlyoutFlags, parent);
    } else {
        vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
        QWidget* central = factory ? factory->getCentralWidget(false) : nullptr;
        flyout = new Flyout(central ? central : anchor, kFlyoutFlags, parent);
        flyout->setPointerPosition(0);
    }
    flyout->setObjectName(QStringLiteral("TachoFlyout"));
    auto* content = new tachoContentWidget(flyout);
    flyout->setContent(content);
    flyout->setDeleteOnClose(true);
    flyout->show();
}

TachoData* tachoContentWidget::meterForMode()
{
    switch (lookForMode().mode) {
    case PROGRAM_MODE::EUE: return TachoEurData::instance();
    case PROGRAM_MODE::UST: return TachoUstData::instance();
    case PROGRAM_MODE::GEWST: return TachoGstData::instance();
    default: return TachoSteuerData::instance();
    }
}

tachoContentWidget::tachoContentWidget(Flyout* flyout)
    : QFrame(flyout), m_page(new KvoServices::KvoOverviewPage(this)), m_einschalten(new Button(this)),
      m_beenden(new Button(this)), m_hilfe(new IconButton(this, IconButton::Accent)), m_flyout(flyout)
{
    const ModeLook& look = lookForMode();
    setFrameStyle(QFrame::NoFrame);
    setFixedWidth(look.width);

    auto* heading = new Label(expanded(QLatin1String(look.heading)), this);
    heading->setObjectName(QStringLiteral("TachoUeberschrift"));
    // As high as the page, as far as the screen allows beside the heading
    // and the buttons.
    auto* scroll = new LargerScrollArea(this, 0, kHeadingAndButtonsHeight);
    m_page->setAutoFillBackground(true);
    scroll->setWidget(m_page);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, vn_translate(QStringLiteral("OverviewPage_Layout_Margin_Right")).toInt() + 20, 0);
    m_hilfe->setObjectName(QStringLiteral("PlanspielHilfe"));
    m_hilfe->setText(QStringLiteral("Hilfe"));
    m_hilfe->setIcon(vn_getIcon(QStringLiteral("ICON_HILFE")));
    m_einschalten->setObjectName(QStringLiteral("PlanspielEinschalten"));
    m_einschalten->setText(expanded(QStringLiteral("$TR(Planspielmodus) einschalten")));
    m_beenden->setObjectName(QStringLiteral("PlanspielBeenden"));
    m_beenden->setText(expanded(QStringLiteral("$TR(Planspielmodus) beenden")));
    buttons->addWidget(m_hilfe);
    buttons->addStretch(1);
    buttons->addWidget(m_einschalten);
    buttons->addWidget(m_beenden);

    connect(m_hilfe, &QAbstractButton::clicked, this, &tachoContentWidget::hilfeClicked);
    connect(m_einschalten, &QAbstractButton::clicked, this, &tachoContentWidget::planspielAnClicked);
    connect(m_beenden, &QAbstractButton::clicked, this, &tachoContentWidget::planspielAusClicked);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 0, 10);
    column->addWidget(heading);
    column->addWidget(scroll);
    column->addLayout(buttons);

    auto* follower = new CaseFollower(this, [this] { m_page->setPageXml(meterForMode()->toXML()); });
    m_page->setPageXml(meterForMode()->toXML());
    follower->built();
    updatePlanspielButtons();
    // Figures that move without the case (the remembered computation, filters).
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        connect(window, &vnCommonMainWindow::steuerDataChanged, this,
                [this] { m_page->setPageXml(meterForMode()->toXML()); });
}

void tachoContentWidget::updatePlanspielButtons()
{
    constexpr unsigned long kBusinessModes = PROGRAM_MODE::EUE | PROGRAM_MODE::GEWST | PROGRAM_MODE::UST;
    if (GetGlobal()->TMP_isModiActive(kBusinessModes)) {
        m_einschalten->hide();
        m_beenden->hide();
        m_hilfe->hide();
        return;
    }
    const bool planning = vnOptionsGlobal::getBoolOption(OptionKey::PlanspielModus, QString());
    m_einschalten->setVisible(!planning);
    m_beenden->setVisible(planning);
    m_hilfe->setVisible(planning);
}

void tachoContentWidget::planspielAnClicked()
{
    leaveForCommand(CommandId::PlanningOn);
}

void tachoContentWidget::planspielAusClicked()
{
    leaveForCommand(CommandId::PlanningOff);
}

void tachoContentWidget::hilfeClicked()
{
    constexpr int kProgramHelpPage = 2;
    FenuHelp::call(GetGlobal()->Getfenu_hlp(), kProgramHelpPage, QStringLiteral("tech/planspielmodus.html"));
}

void tachoContentWidget::leaveForCommand(unsigned command)
{
    m_flyout->hide();
    // A hidden fly-out would stay alive: closing lets it delete itself
    // (and this panel with it) once the slot has returned.
    m_flyout->close();
    if (QWidget* window = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*window, command, 0);
}

} // namespace KVO
