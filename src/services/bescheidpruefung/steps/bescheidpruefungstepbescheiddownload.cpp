#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheiddownload.h"

#include "core/commands/wmcommand.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/options/vnoptionui.h"
#include "core/params/testmode.h"
#include "core/text/datehelper.h"
#include "elster/api/elstererror.h"
#include "elster/checks/elstererrorzeile.h"
#include "gui/application/vncommonapplication.h"
#include "gui/links/vnlinkaction.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/script/fontsizeparserfunction.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "gui/util/vncentralsplitter.h"
#include "gui/viewer/casefollower.h"
#include "kvoservices/context/appcontext.h"
#include "kvoservices/infowidget/infowidget.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace KVO {

namespace {

constexpr int kSpouse = 2;
// The filter of the notice retrieval (the e-filing's option).
const QString kFilterOption = QStringLiteral("ElsterBescheidabholungsfilter");
constexpr int kSampleCaseWithNotice = 4;
constexpr quint32 kDeveloperFunctions = 4;
// The main window's commands: fetch the notices, enter a paper notice.
constexpr unsigned kHerunterladenSteuerpflichtiger = 9328;
constexpr unsigned kHerunterladenEhegatte = 9336;
constexpr unsigned kPapierbescheidSteuerpflichtiger = 9736;
constexpr unsigned kPapierbescheidEhegatte = 9776;

QString color(const char* name)
{
    return vn_replaceMacroText(QStringLiteral("$COLOR(%1)").arg(QLatin1String(name)));
}

QString amountText(const EuroType& amount)
{
    return amount.getText(2, EuroType::Grouped | EuroType::CurrencySign);
}

void addSpacer(QGridLayout* grid, int row, int height = 10)
{
    grid->addItem(new QSpacerItem(1, height, QSizePolicy::Fixed, QSizePolicy::Minimum), row, 0);
}

// A result row: its caption, then the kind (refund or back payment) and
// the amount coloured by the kind.
// note: what the result says beside its amount (a result that is not exact).
void addResultRow(QGridLayout* grid, int row, const QString& caption, bool refund, const EuroType& amount,
                  QWidget* parent, const QString& note = QString())
{
    auto* label = new Label(note.isEmpty() ? caption
                                           : QStringLiteral("%1<br><font color=\"%2\">%3</font>")
                                                 .arg(caption, color("BASECOLOR_RED"), note.toHtmlEscaped()),
                            parent);
    label->setObjectName(note.isEmpty() ? QString() : QStringLiteral("download-ungenau"));
    label->setWordWrap(!note.isEmpty());
    grid->addWidget(label, row, 0);
    grid->addWidget(new Label(refund ? QStringLiteral("Erstattung:  ") : QStringLiteral("Abschlusszahlung:  "), parent),
                    row, 1, Qt::AlignRight);
    grid->addWidget(new Label(QStringLiteral("<font color=\"%1\" size=\"+1\"><nobr>%2</nobr></font>")
                                  .arg(color(refund ? "BASECOLOR_GREEN" : "BASECOLOR_RED"), amountText(amount)),
                              parent),
                    row, 2, Qt::AlignRight);
}

} // namespace

BescheidpruefungStepBescheiddownload::BescheidpruefungStepBescheiddownload(QWidget* parent, const QString& name)
    : WizardDialogInterface(parent, nullptr, name), m_follower(new CaseFollower(this, [this] { followCase(); }))
{
}

void BescheidpruefungStepBescheiddownload::followCase()
{
    if (BescheidpruefungWizardData* wizardData = data())
        wizardData->followCase();
    refreshBescheidUebersicht();
}

BescheidpruefungWizardData* BescheidpruefungStepBescheiddownload::data() const
{
    return qobject_cast<BescheidpruefungWizardData*>(DataPointer());
}

void BescheidpruefungStepBescheiddownload::activateStep()
{
    if (!wizard())
        return;
    if (!isBuilt()) {
        buildPage();
        setBuilt(true);
    } else {
        followCase();
    }
    m_follower->built();
    auto* workshop = new IconButton(QStringLiteral("Workshop: Steuerbescheid prüfen"), nullptr, IconButton::Light);
    workshop->setIcon(kvo_getPixmap(KvoServices::AppContext::instance()->isNuvVersion() ? QStringLiteral("ICON_WORKSHOP")
                                                                                         : QStringLiteral("ICON_WORKSHOP_HELL"),
                                    16, 0));
    connect(workshop, &IconButton::clicked, this, &BescheidpruefungStepBescheiddownload::showWorkshop);
    delete wizard()->setLeftSideWidget(workshop);
    workshop->show();
    WizardNavigationButtonTexts texts = navigationButtonTexts();
    texts.forward = QStringLiteral("Weiter");
    setNavigationButtonTexts(texts);
}

void BescheidpruefungStepBescheiddownload::deactivateStep()
{
    if (wizard())
        delete wizard()->setLeftSideWidget(nullptr);
}

bool BescheidpruefungStepBescheiddownload::checkInput(WizardStepDirections direction)
{
    BescheidpruefungWizardData* wizardData = data();
    return direction != WizardForward || !wizardData || wizardData->isBescheidVorhanden();
}

QString BescheidpruefungStepBescheiddownload::einspruchsfristText(int days, const QDate& deadline)
{
    // Without a deadline there is nothing to count: never "heute".
    if (!deadline.isValid())
        return QStringLiteral("Einspruchsfrist unbekannt");
    const QString orange = color("BASECOLOR_ORANGE");
    if (days < 0)
        return QStringLiteral("Einspruchsfrist endete am <font color=\"%1\">%2</font>")
            .arg(orange, DateHelper::getString(deadline));
    const QString in = days == 0 ? QString() : QStringLiteral("in ");
    const QString when = days == 0   ? QStringLiteral("heute")
                         : days == 1 ? QStringLiteral("einem Tag")
                                     : QStringLiteral("%1 Tagen").arg(days);
    return QStringLiteral("Einspruchsfrist endet %1<font color=\"%2\">%3</font>").arg(in, orange, when);
}

void BescheidpruefungStepBescheiddownload::buildPage()
{
    setObjectName(QStringLiteral("bescheidpruefung-step-download"));
    BescheidpruefungWizardData* wizardData = data();
    if (wizardData) {
        wizardData->updateProgrammwerte();
        wizardData->loadBescheidDaten();
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new vnCentralSplitter(this);
    layout->addWidget(m_splitter, 1);

    m_leftContainer = new QWidget;
    auto* leftLayout = new QVBoxLayout(m_leftContainer);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    m_scrollArea = new QScrollArea(m_leftContainer);
    // Narrower than its lines (a small screen, a wide side panel), the
    // overview scrolls instead of cutting them.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    leftLayout->addWidget(m_scrollArea);
    m_uebersicht = buildBescheidUebersicht();
    if (m_uebersicht)
        m_scrollArea->setWidget(m_uebersicht);
    leftLayout->addWidget(buildLinks());

    m_info = new KvoServices::InfoWidget(nullptr, KvoServices::InfoWidget::Large);
    m_info->setObjectName(QStringLiteral("download-infobox"));
    m_info->setTitle(QStringLiteral("Steuerbescheid Übersicht"));
    FontSizeParserfunction::registerOnce();
    m_info->setStyleSheet(m_info->styleSheet()
                          + vn_replaceMacroText(QStringLiteral(
                              "KvoServices--InfoWidget#download-infobox QWidget#titleLabel { font-size: "
                              "$VAL(dynamicFontSizeHtml(,$IF(isProg('NV*');2;6))); $IF(isProg('NV*');$SEMIBOLD);}")));
    m_info->setText(infoText());
    m_splitter->setPanes(m_leftContainer, m_info);
}

QString BescheidpruefungStepBescheiddownload::infoText() const
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData || !wizardData->isBescheidVorhanden())
        return QStringLiteral("Sie haben noch keinen elektronischen Steuerbescheid heruntergeladen.");
    QString text = QStringLiteral(
        "ELSTER-Steuerbescheid erfolgreich geladen.<br/><br/>Der ELSTER-Steuerbescheid enthält alle Daten, um die "
        "Berechnung des Finanzamtes mit der $TR(des_PROGNAMENS) zu vergleichen.<br/><br/>$SEMIBOLD_ON()Wichtig:"
        "$SEMIBOLD_OFF() Der ELSTER-Steuerbescheid ist nicht identisch mit dem Steuerbescheid auf Papier. Rechtlich "
        "zählt nur der Steuerbescheid, den Sie per Post erhalten.");
    if (!wizardData->getSteuerbescheid().getError().isEmpty())
        text.remove(QStringLiteral("erfolgreich "));
    return vn_replaceMacroText(text);
}

QWidget* BescheidpruefungStepBescheiddownload::buildLinks()
{
    // The further download and its settings, which no page of the wizard
    // offers otherwise; the settings while the retrieval has its filter.
    auto* links = new Label(m_leftContainer);
    links->setObjectName(QStringLiteral("download-links"));
    links->setContentsMargins(20, 5, 20, 10);
    QString html = QStringLiteral("<a href=\"weitere\">Weitere Steuerbescheide herunterladen</a>");
    if (vnOptionsGlobal::getOptionUI(kFilterOption))
        html += QStringLiteral("&nbsp;&nbsp;&nbsp;<a href=\"einstellungen\">Einstellungen zum Herunterladen</a>");
    links->setText(html);
    connect(links, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == QLatin1String("weitere"))
            weitereHerunterladen();
        else
            einstellungenAnzeigen();
    });
    return links;
}

QWidget* BescheidpruefungStepBescheiddownload::buildBescheidUebersicht()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return nullptr;
    auto* overview = new QWidget;
    overview->setObjectName(QStringLiteral("download-leftcontainer"));
    auto* grid = new QGridLayout(overview);
    grid->setContentsMargins(20, 10, 20, 10);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(5);

    const bool changed = wizardData->isGeaenderterBescheid();
    grid->addWidget(new Label(QStringLiteral("<font size=\"+2\">Steuerbescheid vom %1 %2</font>")
                                  .arg(DateHelper::getString(wizardData->getBescheiddatum()),
                                       changed ? QStringLiteral("(geänderter Bescheid)") : QString()),
                              overview),
                    0, 0, 1, 3);
    const ElsterErrorZeile error = ElsterErrorZeile::fromError(
        wizardData->getSteuerbescheid().getError(),
        ElsterErrorSourceInfo(vnElsterCheckOptions::getDefaultValuesFromOtherData()));
    const int e = error.isEmpty() ? 0 : 2;
    if (e) {
        const QString text =
            !error.errorText().isEmpty()
                ? error.errorText()
                : vn_replaceMacroText(QStringLiteral(
                    "<p>ELSTER-Steuerbescheid heruntergeladen. Der Datensatz enthält allerdings Fehler. Einzelne Daten "
                    "konnten $TR(vom_PROGNAMEN) eventuell nicht richtig verarbeitet werden. Das kann beim Vergleich zu "
                    "Abweichungen führen, die in Ihrem Papiersteuerbescheid vielleicht nicht enthalten sind.</p><p>Bitte "
                    "wenden Sie sich an unseren Support, damit wir herausfinden können, wie es zu diesem Fehler "
                    "gekommen ist.</p>"));
        addSpacer(grid, 1);
        auto* errorLabel = new Label(QStringLiteral("<font color=\"%1\">%2</font>").arg(color("BASECOLOR_RED"), text),
                                     overview);
        errorLabel->setObjectName(QStringLiteral("download-error"));
        errorLabel->setWordWrap(true);
        grid->addWidget(errorLabel, 2, 0, 1, 3);
    }
    addSpacer(grid, e + 1);
    auto* deadline = new Label(
        einspruchsfristText(wizardData->getTageBisEinspruchsfrist(), wizardData->getEinspruchsfrist()), overview);
    deadline->setVisible(!changed);
    grid->addWidget(deadline, e + 2, 0);
    addSpacer(grid, e + 3);
    addResultRow(grid, e + 4, QStringLiteral("Ergebnis laut Bescheid"), wizardData->isFinanzamtErstattung(),
                 wizardData->getFinanzamtBetrag(), overview);
    addSpacer(grid, e + 5);
    addResultRow(grid, e + 6, QStringLiteral("Vom Programm berechnet"), wizardData->isProgrammErstattung(),
                 wizardData->getProgrammBetrag(), overview, wizardData->getProgrammHinweis());
    addSpacer(grid, e + 7);
    auto* separator = new HairLine(Qt::Horizontal, vn_getColor(QStringLiteral("COLOR_BESCHEIDPRUEFUNG_SEPARATOR")), 1,
                                   overview);
    separator->setObjectName(QStringLiteral("bescheiddownload-separator"));
    grid->addWidget(separator, e + 8, 1, 1, 2);
    addSpacer(grid, e + 9);
    const EuroType difference = wizardData->getDifferenz();
    const QString kind = difference.isNull() || difference == EuroType() ? QStringLiteral("Alles anerkannt:  ")
                         : difference.isNegative()                      ? QStringLiteral("Zu Ihrem Nachteil:  ")
                                                                        : QStringLiteral("Zu Ihrem Vorteil:  ");
    grid->addWidget(new Label(kind, overview), e + 10, 1, Qt::AlignRight);
    grid->addWidget(new Label(QStringLiteral("<font size=\"+1\"><nobr>%2</nobr></font>").arg(amountText(difference.abs())),
                              overview),
                    e + 10, 2, Qt::AlignRight);
    addSpacer(grid, e + 11, e + 10);

    const bool developer = vn_getTestFlags() & kDeveloperFunctions;
    auto* developerTitle = new Label(
        QStringLiteral("<font color=\"%1\" size=\"+2\">Test-Flag 4 Funktionen</font>").arg(color("BASECOLOR_RED")),
        overview);
    developerTitle->setVisible(developer);
    grid->addWidget(developerTitle, e + 12, 0, 1, 3);
    const struct
    {
        const char* icon;
        const char* text;
        void (BescheidpruefungStepBescheiddownload::*slot)();
    } developerButtons[] = {
        {"ICON_STEUERBESCHEIDLADENUNDPRUEFEN", "Steuerbescheid abtippen",
         &BescheidpruefungStepBescheiddownload::papierBescheidEingeben},
        {"ICON_LOESCHEN", "Alle ELSTER-Bescheide löschen", &BescheidpruefungStepBescheiddownload::elsterBbescheideLoeschen},
        {"ICON_OEFFNEN", "Steuerbescheid importieren", &BescheidpruefungStepBescheiddownload::bescheidImportieren},
    };
    int row = e + 13;
    for (const auto& entry : developerButtons) {
        auto* button = new IconButton(QString::fromUtf8(entry.text), overview);
        button->setIcon(kvo_getPixmap(QLatin1String(entry.icon), 16, 0));
        connect(button, &IconButton::clicked, this, entry.slot);
        button->setVisible(developer);
        grid->addWidget(button, row++, 0, 1, 3, Qt::AlignLeft);
    }
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(e + 16, 1);
    return overview;
}

void BescheidpruefungStepBescheiddownload::refreshBescheidUebersicht()
{
    if (!data() || !m_scrollArea)
        return;
    delete m_scrollArea->takeWidget();
    m_uebersicht = buildBescheidUebersicht();
    m_scrollArea->setWidget(m_uebersicht);
}

void BescheidpruefungStepBescheiddownload::showWorkshop()
{
    vnLinkAction::getSingleInstanz()->doLinkAction(vn_translate(QStringLiteral("WORKSHOP_BESCHEIDPRUEFEN")));
}

void BescheidpruefungStepBescheiddownload::bescheidPruefen()
{
    if (wizard())
        wizard()->showNextStep();
}

void BescheidpruefungStepBescheiddownload::weitereHerunterladen()
{
    QWidget* mainWidget = vnCommonApplication::commonMainWidget();
    if (mainWidget && mainWidget->property("MusterfallType").toInt() == kSampleCaseWithNotice
        && vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), OptionSection::FileProperties)) {
        Hinweis(this, QStringLiteral("<p>Es liegt kein neuer ELSTER - Steuerbescheid vor.</p>"),
                QStringLiteral("ELSTER-Steuerbescheid herunterladen"));
        return;
    }
    if (mainWidget)
        PostQtWmCommand(*mainWidget, data() && data()->getBesitzer() == kSpouse ? kHerunterladenEhegatte
                                                                                 : kHerunterladenSteuerpflichtiger);
}

void BescheidpruefungStepBescheiddownload::einstellungenAnzeigen()
{
    vnOptionsDict* options = data() ? data()->getOptionsDict() : nullptr;
    vnOption* option = options ? options->getOption(kFilterOption) : nullptr;
    const vnOptionUI* ui = vnOptionsGlobal::getOptionUI(kFilterOption);
    if (!option || !ui)
        return;
    constexpr int kButtons = 9;
    const vnOptionBoxGlobal box(this, option, ui->getQuestion(), false, kButtons);
}

void BescheidpruefungStepBescheiddownload::papierBescheidEingeben()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return;
    wizardData->initManualBescheidDialog();
    if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*mainWidget, wizardData->getBesitzer() == kSpouse ? kPapierbescheidEhegatte
                                                                          : kPapierbescheidSteuerpflichtiger);
}

void BescheidpruefungStepBescheiddownload::elsterBbescheideLoeschen()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return;
    kvoMessageQuestion question(
        this,
        QStringLiteral("<h3>Achtung</h3>Alle in der Datei $TR(gespeicherten) ELSTER-Bescheide werden gelöscht. Nach dem "
                       "nächsten $TR(Speichern) der Datei sind sie unwiderruflich verloren und können nur durch ein "
                       "erneutes Herunterladen wieder gesetzt werden.<br><br>Alle ELSTER-Bescheide löschen?"));
    if (!question.isYes())
        return;
    wizardData->deleteElsterBescheide();
    refreshBescheidUebersicht();
}

void BescheidpruefungStepBescheiddownload::bescheidImportieren()
{
    if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(mainWidget, "importSteuerbescheidFromFile", Qt::DirectConnection);
    if (BescheidpruefungWizardData* wizardData = data()) {
        wizardData->loadBescheidDaten();
        refreshBescheidUebersicht();
    }
}

} // namespace KVO
