#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheidpruefung.h"

#include "base/dirs/devdirectories.h"
#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/text/datehelper.h"
#include "gui/application/vnbusinessversion.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/styleresource.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "gui/util/vncentralsplitter.h"
#include "gui/viewer/casefollower.h"
#include "kvoservices/context/appcontext.h"
#include "kvoservices/cursor/nowaitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "services/bescheidpruefung/steps/bescheidpruefunganerkannttext.h"
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/steps/findformularpreview.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/buttons/segmentedcontrol.h"
#include "widgets/containers/infobox.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"
#include "widgets/overview/overviewbutton.h"
#include "widgets/style/pictures.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace KVO {

namespace {

constexpr const char* kSource = "services\\bescheidpruefung\\steps\\bescheidpruefungstepbescheidpruefung";
const QString kOpenDialogOption = QStringLiteral("BescheidpruefungOpenDialogVariable");
// The navigation's chapter of the check pages.
const QString kNachDerAbgabe = QStringLiteral("NB[B]");
// With this developer test flag the sheet comes from the working copy.
constexpr quint32 kDeveloperStyleFlag = 0x400000;
constexpr int kVollstaendigerVergleich = 2566;
constexpr int kKommentareDesFinanzamtes = 2567;
constexpr int kSegmentCount = 4;
const char* const kSegmentTitles[kSegmentCount] = {"Relevante Abweichungen", "Ungeprüfte Abweichungen",
                                                   "Geprüfte Abweichungen", "Alles"};

int reopenDelay = 1000;

bool isNuv()
{
    return KvoServices::AppContext::instance()->isNuvVersion();
}

// A button of the wizard's left side; the first icon in the second product
// line, the light one otherwise.
IconButton* leftSideButton(const QString& text, const char* nuvIcon, const char* icon, QWidget* parent)
{
    auto* button = new IconButton(text, parent, IconButton::Light);
    button->setIcon(kvo_getPixmap(QLatin1String(isNuv() ? nuvIcon : icon), 16, 0));
    return button;
}

QString openDialogVariable()
{
    const vnOption* option = vnOptionsGlobal::getOptionWithoutStatusCheck(kOpenDialogOption, OptionSection::Private);
    return option ? option->data().toQString() : QString();
}

} // namespace

BescheidpruefungStepBescheidpruefung::BescheidpruefungStepBescheidpruefung(QWidget* parent, Wizard* wizard,
                                                                           const QString& name)
    : WizardDialogInterface(parent, wizard, name), m_follower(new CaseFollower(this, [this] { followCase(); }))
{
    m_savedTexts.forward = QStringLiteral("Weiter");
    m_savedTexts.finish = QStringLiteral("Fertig");
    m_savedTexts.back = QStringLiteral("Zurück");
    m_savedTexts.fourth = QStringLiteral("Weiter - ohne Prüfung");
}

int BescheidpruefungStepBescheidpruefung::getSegmentID(int segment)
{
    if (segment >= 0 && segment < kSegmentCount)
        return segment;
    kvo_logAssert(kSource, __LINE__, QStringLiteral("BescheidpruefungStepBescheidpruefung::getSegmentID unbekanntes Segment"));
    return -1;
}

int BescheidpruefungStepBescheidpruefung::setReopenDelay(int milliseconds)
{
    return std::exchange(reopenDelay, milliseconds);
}

BescheidpruefungWizardData* BescheidpruefungStepBescheidpruefung::data() const
{
    return qobject_cast<BescheidpruefungWizardData*>(DataPointer());
}

bool BescheidpruefungStepBescheidpruefung::deviates() const
{
    return data() && data()->isBescheidAbweichend();
}

void BescheidpruefungStepBescheidpruefung::activateStep()
{
    if (!isBuilt()) {
        // The notice record is rebuilt once per run: the read marks and the
        // objections set meanwhile live in it.
        if (BescheidpruefungWizardData* wizardData = data())
            wizardData->processBescheidDaten();
        buildPage();
        setBuilt(true);
    } else if (m_follower->isBehind()) {
        followCase();
    }
    m_follower->built();
    if (wizard()) {
        QWidget* leftSide = buildLeftSide();
        delete wizard()->setLeftSideWidget(leftSide);
        leftSide->show();
    }
    checkSteps();
    // Back from a form the user opened from a deviation: that deviation
    // opens again once the page is shown.
    if (!openDialogVariable().isEmpty())
        QTimer::singleShot(reopenDelay, this, &BescheidpruefungStepBescheidpruefung::einspruchClickedFromDialog);
}

void BescheidpruefungStepBescheidpruefung::followCase()
{
    if (BescheidpruefungWizardData* wizardData = data())
        wizardData->followCase();
    if (!isBuilt())
        return;
    // The pages show the program's values as they were built: made anew, on
    // the segment the user was on. The marks live in the notice record.
    const int segment = m_segments ? m_segments->currentIndex() : 0;
    delete layout();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_infoBox = nullptr;
    m_detailsButton = nullptr;
    m_singlePage = nullptr;
    m_segments = nullptr;
    m_stack = nullptr;
    m_infocenter = nullptr;
    buildPage();
    if (m_segments && segment > 0) {
        m_segments->setCurrentIndex(segment);
        showSegment(segment);
    }
    checkSteps();
}

QWidget* BescheidpruefungStepBescheidpruefung::buildLeftSide()
{
    // One button under the other: side by side the narrow column cut their
    // texts short.
    auto* leftSide = new QWidget;
    auto* layout = new QVBoxLayout(leftSide);
    layout->setContentsMargins(10, 0, 10, 0);
    const bool deviating = deviates();
    m_printButton = leftSideButton(QStringLiteral("Drucken"), "ICON_DRUCK", "ICON_DRUCK_HELL", leftSide);
    connect(m_printButton, &IconButton::clicked, this, &BescheidpruefungStepBescheidpruefung::print);
    m_printButton->setVisible(deviating);
    layout->addWidget(m_printButton, 0, Qt::AlignLeft);
    IconButton* comments = leftSideButton(QStringLiteral("Erläuterungen vom Finanzamt"), "ICON_ERLAEUTERUNGENVOMFINANZAMT",
                                          "ICON_ERLAEUTERUNGENVOMFINANZAMT_HELL", leftSide);
    connect(comments, &IconButton::clicked, this, &BescheidpruefungStepBescheidpruefung::showFinanzamtKommentare);
    layout->addWidget(comments, 0, Qt::AlignLeft);
    if (deviating) {
        IconButton* comparison = leftSideButton(QStringLiteral("Vollständiger Vergleich"), "ICON_BESCHEIDKONTROLLIEREN",
                                                "ICON_DRUCKVORSCHAU_HELL", leftSide);
        connect(comparison, &IconButton::clicked, this,
                &BescheidpruefungStepBescheidpruefung::showVollstaendigenVergleich);
        layout->addWidget(comparison, 0, Qt::AlignLeft);
    }
    return leftSide;
}

void BescheidpruefungStepBescheidpruefung::buildPage()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return;
    // Built in the turn of the click, without a progress window: a window
    // of its own, shown and painted for a few milliseconds, cost more than
    // the page. Each widget is made in its final place, and the sheet is set before
    // the page is made: every widget is styled once.
    auto* splitter = new vnCentralSplitter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    auto* main = new QWidget(splitter);
    main->setObjectName(QStringLiteral("bescheidpruefung-step-main"));
    const QString sheet = vn_getTestFlags() & kDeveloperStyleFlag
                              ? kvo_styleSheetFile(KVO_DevDirectories::getFilenameInWDir(
                                  QStringLiteral("services/bescheidpruefung/steps/bescheidpruefungstepergebnispruefung.css")))
                              : kvo_styleSheet(QStringLiteral("kvo://%1/TXT/BESCHEIDPRUEFUNGSTEPERGEBNIS_CSS")
                                                   .arg(QStringLiteral("fstyle118")));
    main->setStyleSheet(styleSheet().isEmpty() ? sheet : styleSheet() + QStringLiteral(" \n") + sheet);

    if (deviates())
        buildDeviatingPage(main);
    else
        buildAgreeingPage(main);

    m_infocenter = new BescheidpruefungInfocenter(wizardData, splitter);
    m_infocenter->setInfoText(QStringLiteral("Steuerbescheid prüfen"), infoText());
    connect(m_infocenter, &BescheidpruefungInfocenter::einspruchClicked, this,
            &BescheidpruefungStepBescheidpruefung::einspruchClicked);
    splitter->setPanes(main, m_infocenter);
}

void BescheidpruefungStepBescheidpruefung::buildDeviatingPage(QWidget* main)
{
    m_segments = new SegmentedControl(main);
    for (int segment = 0; segment < kSegmentCount; ++segment)
        m_segments->insertTab(getSegmentID(segment), QString::fromUtf8(kSegmentTitles[segment]));
    auto* segmentRow = new QHBoxLayout;
    segmentRow->setContentsMargins(20, 0, 20, 0);
    segmentRow->addWidget(m_segments);
    segmentRow->addStretch(1);

    m_stack = new QStackedWidget(main);
    connect(m_segments, &SegmentedControl::currentChanged, this, &BescheidpruefungStepBescheidpruefung::showSegment);
    auto* line = new HairLine(Qt::Horizontal, vn_getColor(QStringLiteral("COLOR_BESCHEIDPRUEFUNG_SEPARATOR")), 1, main);
    line->setObjectName(QStringLiteral("bescheidpruefung-separator"));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(segmentRow);
    layout->addWidget(line);
    layout->addWidget(m_stack, 1);
    // Each page costs a build of the whole comparison: the first segment's,
    // shown now, is built now, the others when their segment is first shown.
    for (int segment = 0; segment < kSegmentCount; ++segment)
        m_stack->insertWidget(getSegmentID(segment), new QWidget(m_stack));
    segmentPage(0);
}

BescheidpruefungPruefwidget* BescheidpruefungStepBescheidpruefung::segmentPage(int segment)
{
    const int index = getSegmentID(segment);
    if (!m_stack || index < 0)
        return nullptr;
    QWidget* held = m_stack->widget(index);
    if (auto* page = qobject_cast<BescheidpruefungPruefwidget*>(held))
        return page;
    auto* page = new BescheidpruefungPruefwidget(segment, data(), false, m_stack);
    connect(page, &BescheidpruefungPruefwidget::einspruchChanged, this, &BescheidpruefungStepBescheidpruefung::checkSteps);
    const bool shown = m_stack->currentWidget() == held;
    m_stack->insertWidget(index, page);
    if (shown)
        m_stack->setCurrentWidget(page);
    delete held;
    return page;
}

void BescheidpruefungStepBescheidpruefung::buildAgreeingPage(QWidget* main)
{
    BescheidpruefungWizardData* wizardData = data();
    auto* title = new Label(QStringLiteral("Steuerbescheid vom %1").arg(DateHelper::getString(wizardData->getBescheiddatum())),
                            main);
    title->setObjectName(QStringLiteral("bescheidErgebnisTitle"));
    title->setWordWrap(true);
    m_infoBox = new InfoBox(main, InfoBox::Success);
    m_infoBox->setPixmap(kvo_getPixmap(QStringLiteral("ICON_OK"), 64, 0));
    m_infoBox->setText(bescheidAnerkanntText(QStringLiteral("Das Finanzamt kommt auf dasselbe Ergebnis wie das Programm:"),
                                             wizardData->isFinanzamtErstattung(), wizardData->getFinanzamtBetrag()));
    m_detailsButton = new Button(QStringLiteral("Details anzeigen"), main);
    connect(m_detailsButton, &QAbstractButton::clicked, this,
            &BescheidpruefungStepBescheidpruefung::showVollstaendigenVergleich);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_detailsButton);
    buttonRow->addStretch(1);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(20, 10, 20, 0);
    box->setSpacing(10);
    box->addWidget(title);
    box->addWidget(m_infoBox);
    box->addLayout(buttonRow);

    m_singlePage = new BescheidpruefungPruefwidget(BescheidpruefungPruefwidget::Alles, wizardData, true, main);
    m_singlePage->hide();
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(box);
    layout->addWidget(m_singlePage, 9999);
    layout->addStretch(1);
}

QString BescheidpruefungStepBescheidpruefung::infoText() const
{
    const QString note = data() ? data()->getProgrammHinweis() : QString();
    return (note.isEmpty() ? QString() : QStringLiteral("<p><b>%1</b></p>").arg(note.toHtmlEscaped())) + checkText();
}

QString BescheidpruefungStepBescheidpruefung::checkText() const
{
    if (!deviates())
        return QStringLiteral("<p>Die Ergebnisse von Finanzamt und Programm stimmen überein.</p><p>Das Finanzamt hat "
                              "also alle Punkte in Ihrer Steuererklärung anerkannt.</p><p><b>Bitte beachten "
                              "Sie:</b></p><p>Nur der Papiersteuerbescheid ist rechtlich relevant.</p>");
    return QStringLiteral("<p>Prüfen Sie wie es zu relevanten Abweichungen kommt. Sind sie unberechtigt, erheben Sie "
                          "Einspruch, oder Sie korrigieren Ihre Daten, damit im nächsten Jahr alles stimmt.<br></p>")
           + QStringLiteral("<table width=\"100%\"><tr><td width=\"25\"><img src=\"%1\" width=\"16\"></td><td>- "
                            "Relevante Abweichung zu Ihren Gunsten</td></tr>")
                 .arg(kvo_getImageUrl(QStringLiteral("SMILEY_LAECHELN"), 16))
           + QStringLiteral("<tr><td width=\"25\"><img src=\"%1\" width=\"16\"></td><td>- Relevante Abweichung zu Ihren "
                            "Ungunsten</td></tr></table>")
                 .arg(kvo_getImageUrl(QStringLiteral("SMILEY_TRAURIG"), 16))
           + QStringLiteral("<p>Die anderen Werte stimmen entweder überein oder ergeben sich als Folge von anderen "
                            "Abweichungen.</p><p>Einige Werte werden von einzelnen Bundesländern gar nicht übermittelt. "
                            "Es stimmen aber die Summen.</p><p><a "
                            "href=\"help:///tech/elster_herunterladensteuerbescheid.html\">mehr ...</a></p>");
}

void BescheidpruefungStepBescheidpruefung::afterShow()
{
    m_savedTexts = navigationButtonTexts();
    WizardNavigationButtonTexts texts = m_savedTexts;
    if (deviates()) {
        texts.forward = QStringLiteral("Weiter zu Prüfung abschließen");
    } else {
        texts.forward = QStringLiteral("Fertig");
        // The check step stands alone: its fourth button leads to the
        // chapter "Nach der Abgabe" instead (checkInput).
        texts.fourth = QStringLiteral("Weiter - ohne Prüfung");
    }
    setNavigationButtonTexts(texts);
}

void BescheidpruefungStepBescheidpruefung::deactivateStep()
{
    if (wizard())
        delete wizard()->setLeftSideWidget(nullptr);
    m_printButton = nullptr;
    setNavigationButtonTexts(m_savedTexts);
}

bool BescheidpruefungStepBescheidpruefung::checkInput(WizardStepDirections direction)
{
    if (direction == WizardForward) {
        if (syncWizardData() > 0) {
            KvoServices::DarkenWidgetRAII darken;
            KvoServices::NoWaitCursor cursor;
            BescheidpruefungPruefMessage message(this);
            if (KvoServices::runModalDialog(message) != QDialog::Accepted)
                return false;
        }
        checkSteps();
        return true;
    }
    if (direction == WizardFourthButton && !deviates()) {
        // Queued: opening the chapter replaces the page this step is on.
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            QMetaObject::invokeMethod(mainWidget, "openDialog", Qt::QueuedConnection, Q_ARG(QString, kNachDerAbgabe));
        return false;
    }
    return true;
}

BescheidpruefungPruefwidget* BescheidpruefungStepBescheidpruefung::allesPage()
{
    return segmentPage(BescheidpruefungPruefwidget::Alles);
}

BescheidpruefungPruefwidget* BescheidpruefungStepBescheidpruefung::currentPage() const
{
    return m_stack ? qobject_cast<BescheidpruefungPruefwidget*>(m_stack->currentWidget()) : m_singlePage;
}

int BescheidpruefungStepBescheidpruefung::syncWizardData()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData || !m_stack)
        return 0;
    BescheidpruefungPruefwidget* alles = allesPage();
    wizardData->setEinspruchPunkte(alles ? alles->getEinspruchPunkte() : BescheidpruefungPunkte());
    wizardData->setGeaenderteProgrammwerte(alles ? alles->getGeaenderteProgrammwerte() : BescheidpruefungPunkte());
    return alles ? alles->getUngepruefteAbweichungen().size() : 0;
}

void BescheidpruefungStepBescheidpruefung::checkSteps()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData || !m_stack)
        return;
    // Every segment's page holds an accordion for each deviation (some
    // hidden): the page shown gives the marked points without building the
    // "Alles" page.
    BescheidpruefungPruefwidget* page = currentPage();
    const BescheidpruefungPunkte points = page ? page->getEinspruchPunkte() : BescheidpruefungPunkte();
    wizardData->setEinspruchPunkte(points);
    if (m_infocenter)
        m_infocenter->setEinsprueche(points);
    if (wizard())
        wizard()->setStepVisible(BescheidpruefungWizard::kStepEinspruch, !points.isEmpty());
}

void BescheidpruefungStepBescheidpruefung::showSegment(int segment)
{
    if (!m_stack)
        return;
    if (BescheidpruefungPruefwidget* page = segmentPage(segment)) {
        m_stack->setCurrentWidget(page);
        page->applyFilterModus();
    }
}

void BescheidpruefungStepBescheidpruefung::einspruchClicked(const QString& variable)
{
    // The unread segment would hide the point once it is read: the relevant
    // deviations show it.
    BescheidpruefungPruefwidget* page = currentPage();
    if (page && m_segments && page->getFilterModus() == BescheidpruefungPruefwidget::Ungeprueft)
        m_segments->setCurrentIndex(getSegmentID(0));
    if ((page = currentPage()))
        page->showAccordion(variable);
}

void BescheidpruefungStepBescheidpruefung::einspruchClickedFromDialog()
{
    const QString variable = openDialogVariable();
    if (variable.isEmpty())
        return;
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), kOpenDialogOption, OptionSection::Private);
    einspruchClicked(variable);
}

void BescheidpruefungStepBescheidpruefung::print()
{
    if (!deviates()) {
        if (m_singlePage)
            m_singlePage->print();
    } else if (BescheidpruefungPruefwidget* page = currentPage()) {
        page->print();
    }
}

void BescheidpruefungStepBescheidpruefung::showHideDetails()
{
    if (!m_singlePage)
        return;
    const bool show = m_singlePage->isHidden();
    m_singlePage->setVisible(show);
    if (m_detailsButton)
        m_detailsButton->setText(show ? QStringLiteral("Details ausblenden") : QStringLiteral("Details anzeigen"));
    if (m_printButton)
        m_printButton->setVisible(show);
}

void BescheidpruefungStepBescheidpruefung::showFinanzamtKommentare()
{
    if (BescheidpruefungWizardData* wizardData = data())
        showBescheidVorschau(kKommentareDesFinanzamtes, wizardData->getBesitzer(),
                             QStringLiteral("Kommentare des Finanzamtes"));
}

void BescheidpruefungStepBescheidpruefung::showVollstaendigenVergleich()
{
    if (BescheidpruefungWizardData* wizardData = data())
        showBescheidVorschau(kVollstaendigerVergleich, wizardData->getBesitzer(),
                             QStringLiteral("Vollständiger Vergleich"));
}

BescheidpruefungPruefMessage::BescheidpruefungPruefMessage(QWidget* parent) : Dialog(parent, Framed)
{
    setWindowTitle(QStringLiteral("Steuerbescheid prüfen"));
    setWindowModality(Qt::WindowModal);
    setCloseButtonEnabled(false);
    auto* content = new QWidget;
    content->setMinimumWidth(500);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(10);
    layout->addWidget(new Label(QStringLiteral("Sie haben noch nicht alle relevanten Abweichungen geprüft."), content));
    const QString marker = QStringLiteral("<img src=\"%1\" width=\"7\" height=\"16\" />");
    layout->addWidget(new Label(
        vn_replaceMacroText(
            QStringLiteral("<table><tr><td>%1</td><td valign=\"middle\">&nbsp;<b>Ungeprüfte Abweichungen</b> erkennen Sie "
                           "an der blauen Markierung.</td></tr><tr><td>%2</td><td "
                           "valign=\"middle\">&nbsp;<b>Bereits geprüfte Abweichungen</b> haben eine graue "
                           "Markierung.</td></tr></table>"))
            .arg(marker.arg(kvo_getImageUrl(QStringLiteral("DLG_GELESEN_AUS"), 16)),
                 marker.arg(kvo_getImageUrl(QStringLiteral("DLG_GELESEN_AN"), 16))),
        content));
    layout->addWidget(new Label(QStringLiteral("Was wollen Sie tun?"), content));
    const auto addChoice = [this, content, layout](const char* name, const char* icon, const QString& title,
                                                   void (QDialog::*answer)()) {
        auto* choice = new OverviewButton(content);
        choice->setObjectName(QLatin1String(name));
        choice->setIcon(kvo_getPixmap(QLatin1String(icon), 24, 0));
        choice->setTitle(title);
        connect(choice, &QAbstractButton::clicked, this, answer);
        layout->addWidget(choice);
    };
    addChoice("weiterPruefen", "ICON_STEUERBESCHEIDLADENUNDPRUEFEN", QStringLiteral("<b>Weiter Prüfen (empfohlen)</b>"),
              &QDialog::reject);
    addChoice("zumErgebnis", "ICON_SEITEVOR", QStringLiteral("<b>Trotzdem zum Ergebnis der Prüfung wechseln</b>"),
              &QDialog::accept);
    layout->addSpacing(10);
    setContent(content);
}

} // namespace KVO
