/*
 * Shows the result of an assessment notice check and lets the user settle how an objection goes
 * out. The page is built on the first activation; after that each activation refreshes the wizard
 * data, redraws the result, corrections and points from it, and sets the toggle and radio buttons
 * to the stored choices. The wizard data object is the shared state: the toggle writes to it at
 * once, the radio buttons are read back when the step is left or the user goes forward. Going
 * forward must also pass two checks, one for open placeholders in the text and one that tries the
 * ELSTER preview.
 */
#include "services/bescheidpruefung/steps/bescheidpruefungstepergebnispruefung.h"

#include "base/dirs/devdirectories.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/params/testmode.h"
#include "core/text/datehelper.h"
#include "elster/notices/bds003.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/styleresource.h"
#include "gui/style/vnicons.h"
#include "gui/util/vncentralsplitter.h"
#include "gui/util/vninfobutton.h"
#include "gui/viewer/casefollower.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "services/bescheidpruefung/steps/bescheidpruefunganerkannttext.h"
#include "services/bescheidpruefung/steps/bescheidpruefungdefinition.h"
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"
#include "services/bescheidpruefung/steps/kvobescheideinspruchdialog.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/buttons/toggleswitch.h"
#include "widgets/containers/groupbox.h"
#include "widgets/containers/infobox.h"
#include "widgets/label/kvolabel.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace KVO {

namespace {

// With this developer test flag the sheet comes from the working copy.
constexpr quint32 kDeveloperStyleFlag = 0x400000;
// The error kind under which the ELSTER preview's lines are shown.
constexpr int kElsterPreviewFehler = -9969;
// The width of a placeholder snippet in the placeholder box.
constexpr int kPlatzhalterBreite = 80;
// How many snippets the box lists at most: with five open placeholders the first three are shown.
constexpr int kPlatzhalterAngezeigt = 3;

// Contains $SEMIBOLD macros, so it has to go through vn_replaceMacroText before it is shown, as
// setNichtsGeaendert does.
const QString kNichtsGeaendert = QStringLiteral(
    "<p><font style=\"font-size:16px;\">$SEMIBOLD_ON()Nichts geändert$SEMIBOLD_OFF()</font></p><p>Sie haben weder "
    "Abweichungen für einen Einspruch vorgemerkt, noch Daten in der Steuererklärung korrigiert.</p>");

// A row of the corrections table: the title, then the office's value, the
// program's at filing and now, in the check page's columns.
QString korrekturZeile(const QString& title, const QString& office, const QString& filed, const QString& now)
{
    // The first arg call fills %1 to %4 with the four texts. The next two fill the lowest markers
    // left, %5 with the amount width and then %6 with the gap width, so their order matters. One
    // call replaces all places of a marker, which is how a single width serves three amount
    // columns. The title column has no width and takes the rest.
    return QStringLiteral("<table width=\"100%\"><tr><td>%1</td><td width=\"%6\"></td><td width=\"%5\" "
                          "align=\"right\">%2</td><td width=\"%6\"></td><td width=\"%5\" align=\"right\">%3</td><td "
                          "width=\"%6\"></td><td width=\"%5\" align=\"right\">%4</td><td width=\"%6\"></td></tr></table>")
        .arg(title, office, filed, now)
        .arg(BescheidpruefungPruefAccordion::amountColumnWidth())
        .arg(BescheidpruefungPruefAccordion::gapColumnWidth());
}

// The text carries $HELP and $TR macros for the help link and the program name; buildVersandBox
// expands them before it hands the text to the info button.
QString versandInfo()
{
    return QStringLiteral("<p>Das Finanzamt akzeptiert einen Einspruch gegen einen Steuerbescheid in unterschiedlicher "
                          "Form. Sie haben drei Alternativen:</p>")
           + QStringLiteral("<ol><li><b>Einspruch über ELSTER</b><br>Genauso wie Sie die Steuererklärung mit ELSTER "
                            "abgeben können, können Sie auch einen Einspruch mit ELSTER beim Finanzamt "
                            "einreichen.<br>Allerdings geht das nur, wenn Sie zuvor ein ELSTER-Zertifikat mit Signatur "
                            "eingerichtet haben. Wie Sie solch ein Zertifikat kostenlos von der Finanzverwaltung "
                            "erhalten, erfahren Sie $HELP(tech/elster_signatur.html,hier).</li>")
           + QStringLiteral("<li><b>Einspruch als Brief</b><br>Geben Sie den Einspruch ganz klassisch als Brief beim "
                            "Finanzamt ab. Mit $TR(dem_PROGNAMEN) drucken Sie den Brief direkt aus.</li>")
           + QStringLiteral("<li><b>Einspruch über eine E-Mail</b><br>Sie können den Einspruch auch als E-Mail "
                            "versenden.</li></ol>");
}

// Word wrap lets long German sentences break within the page width. The parent owns the label, so
// callers don't delete it.
Label* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds no widgets; activateStep does that on first use. The follower's callback runs followCase,
// which reaches widgets made by buildPage, so it must not fire before the page exists.
BescheidpruefungStepErgebnispruefung::BescheidpruefungStepErgebnispruefung(QWidget* parent, Wizard* wizard,
                                                                           const QString& name)
    : WizardDialogInterface(parent, wizard, name), m_follower(new CaseFollower(this, [this] { followCase(); }))
{
}

// The wizard data is brought up to date first, because both update methods read from it. The list
// of points is not redrawn here; activateStep does that through updatePunkte.
void BescheidpruefungStepErgebnispruefung::followCase()
{
    if (BescheidpruefungWizardData* wizardData = data())
        wizardData->followCase();
    updateErgebnis();
    updateKorrekturen();
}

// The interest rate comes in through the $DEF macro, printed with one decimal place, so the text
// needs macro expansion before the rate can be read. Don't pass it through QString::arg, which
// could take the %01 of the number format for a place marker.
QString BescheidpruefungStepErgebnispruefung::aussetzungHinweis()
{
    return QStringLiteral("<p>Auch wenn Sie Einspruch gegen den Steuerbescheid einlegen, müssen Sie die "
                          "Steuernachzahlung fristgerecht begleichen. Um eine Zahlung des strittigen Betrages bis zur "
                          "Entscheidung über den Einspruch aufzuschieben, gibt es den Antrag auf Aussetzung der "
                          "Vollziehung.</p>")
           + QStringLiteral("<p><b>Wichtig:</b> Damit dem Antrag auf Aussetzung der Vollziehung stattgegeben wird, muss "
                            "Ihr Einspruch zumindest begründet sein. Ein einfacher Einspruch zur Wahrung der Frist reicht "
                            "nicht aus.</p>")
           + QStringLiteral("<p>Wenn diesem Antrag stattgegeben wird, dann müssen Sie bei einer Nachzahlung den "
                            "strittigen Betrag nicht zahlen.</p>")
           + QStringLiteral("<p>In Ausnahmefällen kann ein Antrag auf Aussetzung der Vollziehung auch bei einer "
                            "Erstattung gestellt werden. Wenn durch die Vollziehung Ihre wirtschaftliche oder "
                            "persönliche Existenz unmittelbar und ausschließlich bedroht ist.</p>")
           + QStringLiteral("<p>Bitte bedenken Sie, dass bei erfolglosem Einspruch auf den ausgesetzten Steuerbetrag "
                            "Aussetzungszinsen entstehen in Höhe von $DEF(PROZENTANSATZ;%01.1f) % für jeden vollen "
                            "Monat. Daher sollte ein Antrag auf Aussetzung der Vollziehung gut überlegt sein. </p>");
}

// Null when the wizard has no data object or one of another type. Most callers test for that;
// checkPlatzhalter and checkElster don't and rely on checkInput having done so.
BescheidpruefungWizardData* BescheidpruefungStepErgebnispruefung::data() const
{
    return qobject_cast<BescheidpruefungWizardData*>(DataPointer());
}

// Runs once, from activateStep. The left pane is a scroll area with the title, the info box and
// three sections that activateStep shows or hides; the right pane is the info centre. The member
// pointers set here are used without a null test by the update methods.
void BescheidpruefungStepErgebnispruefung::buildPage()
{
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(10);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    BescheidpruefungWizardData* wizardData = data();
    // The date is read once, while the page is built. Without wizard data an invalid QDate goes to
    // the formatter.
    auto* title = wrappedLabel(QStringLiteral("Steuerbescheid vom %1")
                                   .arg(DateHelper::getString(wizardData ? wizardData->getBescheiddatum() : QDate())),
                               content);
    title->setObjectName(QStringLiteral("bescheidErgebnisTitle"));
    contentLayout->addWidget(title);
    m_infoBox = new InfoBox(content, InfoBox::Plain);
    // Gives the box a complete state from the start. It needs m_infoBox to be set, so it can't
    // move above the line that creates it.
    setNichtsGeaendert();
    contentLayout->addWidget(m_infoBox);
    contentLayout->addWidget(m_punkteBox = buildPunkteBox(content));
    contentLayout->addWidget(m_versandBox = buildVersandBox(content));
    contentLayout->addWidget(m_korrekturen = buildKorrekturen(content));
    // Takes up the free height, so the sections stay at the top when some of them are hidden.
    contentLayout->addStretch(1);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(20, 20, 0, 20);
    auto* scroll = new QScrollArea(left);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport, which the wrapped labels need to break
    // their lines at the pane's edge.
    scroll->setWidgetResizable(true);
    // Narrower than its lines (a small screen, a wide side panel), the
    // overview scrolls instead of cutting them.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A bar that is always there keeps the viewport width the same when sections appear or vanish,
    // so the text does not wrap anew.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->verticalScrollBar()->setProperty("DRAWHINT_NOPAINT_DISABLED", true);
    scroll->setWidget(content);
    leftLayout->addWidget(scroll, 1);

    m_infocenter = new BescheidpruefungInfocenter(wizardData, this);
    auto* splitter = new vnCentralSplitter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    splitter->setPanes(left, m_infocenter);

    // The bitwise and binds tighter than the conditional, so this tests the one flag bit: set, the
    // sheet is read from a file; not set, from the built-in resource.
    const QString sheet = vn_getTestFlags() & kDeveloperStyleFlag
                              ? kvo_styleSheetFile(KVO_DevDirectories::getFilenameInWDir(
                                  QStringLiteral("services/bescheidpruefung/steps/bescheidpruefungstepergebnispruefung.css")))
                              : kvo_styleSheet(QStringLiteral("kvo://%1/TXT/BESCHEIDPRUEFUNGSTEPERGEBNIS_CSS")
                                                   .arg(QStringLiteral("fstyle118")));
    // The step's own sheet goes first and the page's sheet second, since of equally specific rules
    // the later one wins. It is set on the content widget and so does not reach the info centre in
    // the other pane.
    content->setStyleSheet(styleSheet().isEmpty() ? sheet : styleSheet() + QStringLiteral(" \n") + sheet);
}

// Row 0 of the grid stays empty here: updatePunkte puts the list of points there. Row 1 holds the
// question about suspending payment with its toggle, row 2 the button that opens the editor.
GroupBox* BescheidpruefungStepErgebnispruefung::buildPunkteBox(QWidget* parent)
{
    auto* box = new GroupBox(QStringLiteral("Sie wollen folgende Punkte beim Finanzamt beanstanden"), parent,
                             GroupBox::Framed);
    m_punkteLayout = new QGridLayout(box);
    m_punkteLayout->setContentsMargins(10, 10, 10, 10);
    auto* info = new vnInfoButton(box);
    info->setToolTipInfo(QStringLiteral("Antrag auf Aussetzung der Vollziehung"), vn_replaceMacroText(aussetzungHinweis()));
    m_punkteLayout->addWidget(info, 1, 0);
    m_punkteLayout->addWidget(
        wrappedLabel(QStringLiteral("Möchten Sie mit dem Einspruch gleichzeitig die Aussetzung der Vollziehung "
                                    "beantragen?"),
                     box),
        1, 1, 1, 2);
    m_aussetzung = new RadioToggle(box);
    // Set before the connect below, so the starting state does not reach advToggled and opens no
    // hint.
    m_aussetzung->setChecked(false);
    connect(m_aussetzung, &QAbstractButton::toggled, this, &BescheidpruefungStepErgebnispruefung::advToggled);
    m_punkteLayout->addWidget(m_aussetzung, 1, 3);
    auto* show = new Button(QStringLiteral("Einspruch ansehen"), box);
    connect(show, &QAbstractButton::clicked, this, &BescheidpruefungStepErgebnispruefung::showEinspruch);
    m_punkteLayout->addWidget(show, 2, 1);
    // Column 2 takes the spare width. The button in column 1 keeps its size, and the toggle in
    // column 3 sits at the right edge.
    m_punkteLayout->setColumnStretch(2, 1);
    return box;
}

// The radio buttons are not connected to a slot. versandartToggled reads them when the step is
// left or the user goes forward, so a click alone does not change the wizard data. Sharing one
// parent makes them exclude each other.
GroupBox* BescheidpruefungStepErgebnispruefung::buildVersandBox(QWidget* parent)
{
    auto* box = new GroupBox(QStringLiteral("Wie wollen Sie Einspruch einlegen?"), parent, GroupBox::Framed);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto* info = new vnInfoButton(box);
    info->setToolTipInfo(QStringLiteral("Wie wollen Sie Einspruch einlegen?"), vn_replaceMacroText(versandInfo()));
    leftColumn->addWidget(info);
    leftColumn->addStretch(1);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->setContentsMargins(0, 2, 0, 0);
    m_elster = new QRadioButton(QStringLiteral("Direkt übers Internet - elektronisch signiert mit Ihrem ELSTER-Zertifikat"),
                                box);
    // Only a starting value; activateStep replaces it with the stored way.
    m_elster->setChecked(true);
    m_brief = new QRadioButton(QStringLiteral("Ausdrucken und als Brief versenden"), box);
    m_email = new QRadioButton(QStringLiteral("Per E-Mail versenden"), box);
    for (QRadioButton* radio : {m_elster, m_brief, m_email})
        rightColumn->addWidget(radio);
    rightColumn->addStretch(1);
    layout->addLayout(leftColumn, 0);
    layout->addLayout(rightColumn, 1);
    return box;
}

// Makes the heading and an empty layout, m_zeilenLayout, which updateKorrekturen fills. The
// heading takes its widths from the same two functions as korrekturZeile and has the same column
// order, so a change to one table must be made in the other too.
QWidget* BescheidpruefungStepErgebnispruefung::buildKorrekturen(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("BescheidpruefungStepErgebnispruefungKorrekturenPara"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = wrappedLabel(
        QStringLiteral("<table width=\"100%\"><tr><td><b>Diese Korrekturen haben Sie vorgenommen</b></td><td "
                       "width=\"%2\"></td><td width=\"%1\" align=\"right\"><b>Finanzamt</b></td><td "
                       "width=\"%2\"></td><td width=\"%1\" align=\"right\"><b>Bei Abgabe im Programm</b></td><td "
                       "width=\"%2\"></td><td width=\"%1\" align=\"right\"><b>Jetzt im Programm</b></td><td "
                       "width=\"%2\"></td></tr></table>")
            .arg(BescheidpruefungPruefAccordion::amountColumnWidth())
            .arg(BescheidpruefungPruefAccordion::gapColumnWidth()),
        frame);
    header->setObjectName(QStringLiteral("BescheidpruefungStepErgebnispruefungKorrekturenTitle"));
    layout->addWidget(header);
    m_zeilenLayout = new QVBoxLayout;
    m_zeilenLayout->setContentsMargins(10, 10, 10, 10);
    m_zeilenLayout->setSpacing(0);
    layout->addLayout(m_zeilenLayout);
    return frame;
}

// Runs each time the step is entered, so whatever depends on the data is set here and not in
// buildPage.
void BescheidpruefungStepErgebnispruefung::activateStep()
{
    if (!isBuilt()) {
        buildPage();
        setBuilt(true);
    }
    // Comes before the visibility tests below, so that they look at refreshed data, and after the
    // build, because it writes into the page's widgets.
    followCase();
    m_follower->built();
    updatePunkte();
    BescheidpruefungWizardData* wizardData = data();
    const bool points = wizardData && !wizardData->getEinspruchPunkte().isEmpty();
    // The table shows only when there are corrections, while the list of points and the choice of
    // way both depend on there being points. With neither, all three are hidden, and if the
    // results still differ the info box says that nothing was changed.
    m_korrekturen->setVisible(wizardData && !wizardData->getGeaenderteProgrammwerte().isEmpty());
    m_punkteBox->setVisible(points);
    m_versandBox->setVisible(points);
    if (wizardData) {
        {
            // Setting the toggle from the data is no user's choice: no hint.
            const QSignalBlocker blocker(m_aussetzung);
            m_aussetzung->setChecked(wizardData->isAussetzungDerVollziehung());
        }
        // The data holds the way as a plain int. UNKNOWN and any other value without a case here
        // fall to the default, which also writes ELSTER back, so that the data and the checked
        // button agree from the start.
        switch (static_cast<EinspruchVersandart>(wizardData->getVersandart())) {
        case EinspruchVersandart::BRIEF: m_brief->setChecked(true); break;
        case EinspruchVersandart::EMAIL: m_email->setChecked(true); break;
        default:
            wizardData->setVersandart(int(EinspruchVersandart::ELSTER));
            m_elster->setChecked(true);
            break;
        }
    }
    // Starts from the current texts and changes just the forward button, so the other buttons keep
    // theirs. Without points there is nothing to send, and the button reads "Fertig".
    WizardNavigationButtonTexts texts = navigationButtonTexts();
    texts.forward = points ? QStringLiteral("Weiter zu Einspruch einlegen") : QStringLiteral("Fertig");
    setNavigationButtonTexts(texts);
}

void BescheidpruefungStepErgebnispruefung::afterShow()
{
}

// Sets style, icon and text together, because updateErgebnis turns the same box into the success
// message. Leaving one out would mix the two states.
void BescheidpruefungStepErgebnispruefung::setNichtsGeaendert()
{
    m_infoBox->setInfoBoxStyle(InfoBox::Plain);
    m_infoBox->setPixmap(kvo_getPixmap(QStringLiteral("ICON_INFO"), 64, 0));
    m_infoBox->setText(vn_replaceMacroText(kNichtsGeaendert));
}

// Fills the info box and the side panel for three cases: no data, which hides the box and clears
// the panel; results that differ; and results that agree, which shows the success box with the
// office's amount.
void BescheidpruefungStepErgebnispruefung::updateErgebnis()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData) {
        m_infoBox->hide();
        m_infocenter->setInfoText(QString(), QString());
        return;
    }
    QString title;
    QString text;
    const bool points = !wizardData->getEinspruchPunkte().isEmpty();
    if (wizardData->isAktuellAbweichend()) {
        title = QStringLiteral("Ergebnis der Prüfung");
        text = QStringLiteral("<p>Sehen Sie hier welche Korrekturen Sie gemacht haben und was Sie beanstanden wollen.</p>");
        if (points)
            text += QStringLiteral("<p><b>Ihr erster Einspruch?</b><br>Wir helfen Ihnen. Lesen Sie unsere Hilfe.</p>"
                                   "<p><a href=\"help:///ao/einspruch.html\">Wie lege ich Einspruch ein?</a></p>");
        // One correction and no points gives false, and the box is hidden because the corrections
        // table speaks for itself. Only when both lists are empty does the box say that nothing
        // was changed.
        const bool nothing = !points && wizardData->getGeaenderteProgrammwerte().isEmpty();
        if (nothing)
            setNichtsGeaendert();
        m_infoBox->setVisible(nothing);
    } else {
        title = QStringLiteral("Steuerbescheid prüfen");
        text = QStringLiteral("<p>Die Ergebnisse von Finanzamt und Programm stimmen überein.</p><p>Das Finanzamt hat "
                              "also alle Punkte in Ihrer Steuererklärung anerkannt.</p>")
               + QStringLiteral("<p><b>Bitte beachten Sie:</b></p><p>Nur der Papiersteuerbescheid ist rechtlich "
                                "relevant.</p>")
               + QStringLiteral("<p><b>Details</b></p><p>Auch wenn das Ergebnis übereinstimmt kann es zu einzelnen "
                                "Abweichungen kommen, da einige Werte von einzelnen Bundesländern nicht übermittelt "
                                "werden. Es stimmen aber die Summen.<br>Solche Abweichungen sind nicht relevant.</p>");
        m_infoBox->setInfoBoxStyle(InfoBox::Success);
        m_infoBox->setPixmap(kvo_getPixmap(QStringLiteral("ICON_OK"), 64, 0));
        m_infoBox->setText(bescheidAnerkanntText(QStringLiteral("Das Finanzamt kommt auf das selbe Ergebnis wie das Programm:"),
                                                 wizardData->isFinanzamtErstattung(), wizardData->getFinanzamtBetrag()));
        m_infoBox->show();
    }
    const QString note = wizardData->getProgrammHinweis();
    // The note is put in front in both cases, above the explanation. It is escaped because it goes
    // into HTML, where a "<" in it would otherwise start a tag.
    if (!note.isEmpty())
        text.prepend(QStringLiteral("<p><b>%1</b></p>").arg(note.toHtmlEscaped()));
    m_infocenter->setInfoText(title, text);
}

// Rebuilds the list from scratch. Deleting the old widget takes its labels with it and removes it
// from the grid; the pointer must be null before the first run for the delete to do nothing.
void BescheidpruefungStepErgebnispruefung::updatePunkte()
{
    delete m_punkteListe;
    m_punkteListe = new QWidget(m_punkteBox);
    auto* layout = new QVBoxLayout(m_punkteListe);
    layout->setContentsMargins(0, 0, 0, 0);
    if (BescheidpruefungWizardData* wizardData = data()) {
        for (const auto& point : wizardData->getEinspruchPunkte())
            layout->addWidget(wrappedLabel(QStringLiteral("- %1").arg(point.second), m_punkteListe));
    }
    // Row 0, starting at column 1 and spanning three columns, so the list lines up with the
    // question below it and leaves the info button's column free.
    m_punkteLayout->addWidget(m_punkteListe, 0, 1, 1, 3);
}

// Replaces the widget holding the rows, as updatePunkte does for the points. Without a notice
// record the new widget stays empty, so no rows of an earlier state remain.
void BescheidpruefungStepErgebnispruefung::updateKorrekturen()
{
    delete m_zeilen;
    m_zeilen = new QWidget(m_korrekturen);
    auto* layout = new QVBoxLayout(m_zeilen);
    layout->setContentsMargins(0, 0, 0, 0);
    m_zeilenLayout->addWidget(m_zeilen);
    BescheidpruefungWizardData* wizardData = data();
    const Bds003_* record = wizardData ? wizardData->getBescheidDatenBase() : nullptr;
    if (!record)
        return;
    for (const auto& correction : wizardData->getGeaenderteProgrammwerte()) {
        const BescheidVariable* entry = record->entry(correction.first);
        // A correction whose key has no entry in the record gets no row, since there are no values
        // to show for it.
        if (!entry)
            continue;
        // The values go in the order of the heading: the office's, the program's at filing, the
        // program's now. Swapping two would put amounts under the wrong title without any error.
        auto* row = wrappedLabel(
            korrekturZeile(correction.second,
                           BescheidpruefungDefinition::valueText(*entry, entry->getFinanzamtWert()),
                           BescheidpruefungDefinition::valueText(*entry, entry->getProgrammwertAbgabe()),
                           BescheidpruefungDefinition::valueText(*entry, entry->getProgrammwertAktuell())),
            m_zeilen);
        row->setMinimumHeight(40);
        layout->addWidget(row);
    }
}

// The hint appears only on switching on, but the choice is stored either way. activateStep blocks
// the signal while it sets the toggle, so a run of this slot comes from a change made on the page.
void BescheidpruefungStepErgebnispruefung::advToggled(bool on)
{
    if (on)
        Hinweis(this, aussetzungHinweis(), QStringLiteral("Antrag auf Aussetzung der Vollziehung"));
    if (BescheidpruefungWizardData* wizardData = data())
        wizardData->setAussetzungDerVollziehung(on);
}

// Ignores its argument and reads the radio buttons themselves, so checkInput and deactivateStep
// can call it directly. Without data or before the page is built it does nothing. If neither
// letter nor e-mail is checked, ELSTER is stored.
void BescheidpruefungStepErgebnispruefung::versandartToggled(bool)
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData || !m_elster)
        return;
    EinspruchVersandart kind = EinspruchVersandart::ELSTER;
    if (m_brief->isChecked())
        kind = EinspruchVersandart::BRIEF;
    else if (m_email->isChecked())
        kind = EinspruchVersandart::EMAIL;
    wizardData->setVersandart(int(kind));
}

// Keeps the chosen way when the user goes back too; checkInput stores it only on going forward.
void BescheidpruefungStepErgebnispruefung::deactivateStep()
{
    versandartToggled(false);
}

// Lets the user edit the objection built from the current points. Nothing is written unless the
// dialog is accepted; then the paragraphs go back into the wizard data and the case, if one is
// active, is marked as needing to be saved.
void BescheidpruefungStepErgebnispruefung::showEinspruch()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return;
    const QVector<BescheidpruefungEinspruchAbsatz> sections = wizardData->buildEinspruchText(QString(), QString(), nullptr);
    // Lives until the method returns, so it covers the whole time the dialog is open and ends on
    // the cancel path as well.
    KvoServices::DarkenWidgetRAII darken;
    kvoBescheidEinspruchDialog editor(this);
    editor.setModus(1);
    editor.setAbsaetze(sections);
    if (KvoServices::runModalDialog(editor) != QDialog::Accepted)
        return;
    // As the check page does: the points are cleared first, so a paragraph
    // the user deleted is gone from the objection, and the paragraphs of one
    // point are kept together.
    writeEinspruchAbsaetze(*wizardData, editor.getAbsaetze());
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->SetSichernNoetig();
}

// True means the user may go on: either no placeholder is open or the user chose to create the
// objection anyway. Needs wizard data, which checkInput makes sure of.
bool BescheidpruefungStepErgebnispruefung::checkPlatzhalter()
{
    QStringList snippets = data()->getOffenePlatzhalter(kPlatzhalterBreite);
    if (snippets.isEmpty())
        return true;
    snippets = snippets.mid(0, kPlatzhalterAngezeigt);
    // The snippets are the user's text: the box expands macros, so a dollar
    // sign goes in as its HTML entity and names none.
    const QString text = QStringLiteral("In Ihrer Begründung sind noch Platzhalter in eckigen Klammern "
                                        "enthalten.<br><br>%1<br><br>Sie sollten die Platzhalter entfernen, bevor Sie "
                                        "den Einspruch erzeugen.")
                             .arg(snippets.join(QStringLiteral("<br>")).replace(QLatin1Char('$'), QStringLiteral("&#36;")));
    const std::optional<Choices> answer = KvoServices::runSelectionMessage<Choices>(
        this, QStringLiteral("Platzhalter gefunden"), text, QString(),
        {{Choices::EinspruchBearbeiten, kvo_getPixmap(QStringLiteral("ICON_EDIT"), 24, 0),
          QStringLiteral("Einspruch bearbeiten"), QString()},
         {Choices::EinspruchDennochErzeugen, kvo_getPixmap(QStringLiteral("ICON_SEITEVOR"), 24, 0),
          QStringLiteral("Einspruch dennoch erzeugen"), QString()}},
        DialogButton::ButtonType(2), QString());
    // Closing the box without choosing counts as not going on.
    if (!answer)
        return false;
    // Returns false even after the text was edited. The user stays on this step, and going forward
    // again runs the check on the new text.
    if (*answer == Choices::EinspruchBearbeiten) {
        vn_unsetWaitCursor();
        showEinspruch();
        return false;
    }
    return true;
}

// Applies only to an objection with points that goes through ELSTER; for a letter, an e-mail or no
// points it passes at once. Otherwise it needs at least one reason and a preview that succeeds.
bool BescheidpruefungStepErgebnispruefung::checkElster()
{
    BescheidpruefungWizardData* wizardData = data();
    if (wizardData->getEinspruchPunkte().isEmpty()
        || static_cast<EinspruchVersandart>(wizardData->getVersandart()) != EinspruchVersandart::ELSTER)
        return true;
    // Filled in by the call below through the pointer. Zero stops here with a message, before a
    // preview is tried.
    int reasons = 0;
    kvoElsterEinspruchData einspruch = wizardData->buildElsterEinspruchData(&reasons);
    if (reasons == 0) {
        kvoMessageError(this,
                        QStringLiteral("Sie haben Ihren Einspruch bislang nicht begründet. Bitte ergänzen Sie die "
                                       "Begründung."),
                        false, QStringLiteral("Fehler"));
        return false;
    }
    const bool previewed = kvoElsterTaxCore().preview(einspruch);
    // Only the check counts here: the objection step makes its own preview.
    kvoElsterTaxCore::removePreview(einspruch.getPreviewPDFItemList());
    // Comes after the preview files are removed, so they are gone whether the preview worked or
    // not. The same objection object that went through the preview is handed to the error display.
    if (!previewed)
        kvoElsterTaxGui(this).showError(kElsterPreviewFehler, einspruch, false);
    return previewed;
}

// Only going forward is checked; other directions pass freely.
bool BescheidpruefungStepErgebnispruefung::checkInput(WizardStepDirections direction)
{
    if (direction != WizardForward)
        return true;
    // Must come before the checks, because checkElster reads the way from the wizard data. If the
    // user has just switched from ELSTER to the letter, the data would still say ELSTER and a
    // preview would be demanded for a letter.
    versandartToggled(false);
    if (!data())
        return true;
    // The placeholder question comes first, and if it ends in false the ELSTER preview is not run.
    return checkPlatzhalter() && checkElster();
}

} // namespace KVO
