#include "mainapp/opendialog/takeoverpages.h"

#include "mainapp/fenu.h"
#include "mainapp/opendialog/opendialogpage.h"

#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/style/vnstyle.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QVBoxLayout>

namespace {

// Heading, explanation and start button of a takeover page; the caller adds
// what follows and the closing stretch.
QVBoxLayout* buildPage(QWidget* page, const QString& heading, const QString& explanation, const QString& button,
                       const QString& icon, QAbstractButton** start)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 5, 20, 0);
    layout->setSpacing(10);
    layout->addWidget(OpenDialogPage::heading(heading, page));
    auto* text = new KVO::Label(explanation, page);
    text->setObjectName(QStringLiteral("explanation"));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(10);
    auto* startButton = new KVO::OverviewButton(page, KVO::OverviewButton::Card);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setTitle(button);
    startButton->setIcon(vn_getPixmap(icon));
    layout->addWidget(startButton);
    *start = startButton;
    return layout;
}

// Steps 2 to 5 of a start: the open case left through the gate (its
// windows closed), the property, the main window's takeover, then the
// dialog may close.
template<typename Page>
void startTakeover(Page* page, PROGRAM_MODE mode, const char* property, unsigned short command)
{
    vnFhoMainWindow* window = OpenDialogPage::mainWindow();
    const std::optional<CasePassage> passage = OpenDialogPage::leaveOpenCase();
    if (!window || !passage)
        return;
    window->setProperty(property, true);
    window->handleModeSelection(*passage, mode, command);
    emit page->canClose();
}

} // namespace

DidoPage::DidoPage(PROGRAM_MODE mode, QWidget* parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("DidoPage"));
    QAbstractButton* start = nullptr;
    QVBoxLayout* layout = buildPage(
        this, QStringLiteral("Daten aus ElsterFormular übernehmen"),
        vn_replaceMacroText(QStringLiteral("<p>Haben Sie im letzten Jahr für die Steuererklärung noch ElsterFormular "
                                           "verwendet?</p>")
                            + QStringLiteral("<p>Dann übernehmen Sie Ihre Daten jetzt einfach und bequem in "
                                             "$TR(den_PROGNAMENJAHR).</p>")),
        QStringLiteral("Datenübernahme aus ElsterFormular starten"),
        QStringLiteral("ICON_DATENUEBERNAHME_ANDERE_STEUERPROGRAMME"), &start);
    connect(start, &QAbstractButton::clicked, this, &DidoPage::dueDidoStart);
    if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_WORKSHOP_DIDO"))) {
        layout->addSpacing(10);
        auto* workshop = new KVO::OverviewButton(this, KVO::OverviewButton::Card);
        workshop->setObjectName(QStringLiteral("workshopButton"));
        workshop->setTitle(QStringLiteral("Workshop: So übernehmen Sie Daten aus ElsterFormular"));
        workshop->setIcon(vn_getPixmap(QStringLiteral("ICON_HILFE")));
        connect(workshop, &QAbstractButton::clicked, this, &DidoPage::showWorkshopDido);
        layout->addWidget(workshop);
    }
    layout->addStretch();
}

DidoPage::~DidoPage() = default;

void DidoPage::dueDidoStart()
{
    startTakeover(this, m_mode, "DidoStart", CommandId::ImportFromOtherProgram);
}

void DidoPage::showWorkshopDido()
{
    vnLinkDispatcher::dispatch(vn_translate(QStringLiteral("WORKSHOP_DIDO_ONLINE_LINK")), LinkOrigin::Program);
}

QuindorPage::QuindorPage(PROGRAM_MODE mode, QWidget* parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("QuindorPage"));
    QAbstractButton* start = nullptr;
    QVBoxLayout* layout = buildPage(
        this, QStringLiteral("Daten aus Quindor übernehmen"),
        vn_replaceMacroText(QStringLiteral("<p>Sie haben für die Steuererklärung $Y(-1) Quindor verwendet oder "
                                           "bereits die Arbeit an der Steuererklärung $Y() in Quindor begonnen?</p>")
                            + QStringLiteral("<p>Dann übernehmen Sie einfach und bequem Ihre Daten aus Quindor in "
                                             "$TR(den_PROGNAMEN) $TR(PROGJAHR).</p>")),
        QStringLiteral("Datenübernahme starten"), QStringLiteral("ICON_QUINDOR"), &start);
    connect(start, &QAbstractButton::clicked, this, &QuindorPage::dueQuindorStart);
    layout->addStretch();
}

QuindorPage::~QuindorPage() = default;

void QuindorPage::dueQuindorStart()
{
    startTakeover(this, m_mode, "QuindorStart", CommandId::ImportFromOnlineProduct);
}

StapelPage::StapelPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StapelPage"));
    QAbstractButton* start = nullptr;
    QVBoxLayout* layout
        = buildPage(this, QStringLiteral("Stapeldatenübernahme"),
                    QStringLiteral("Mit der Stapeldatenübernahme können Sie Dateien aus dem Vorjahr mehrerer ")
                        + QStringLiteral("Mandanten gleichzeitig in das neue Steuerjahr übernehmen."),
                    QStringLiteral("Stapeldatenübernahme starten"), QStringLiteral("ICON_DATENUEBERNAHME"), &start);
    connect(start, &QAbstractButton::clicked, this, &StapelPage::canClose);
    layout->addStretch();
}

StapelPage::~StapelPage() = default;
