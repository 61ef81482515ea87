#include "services/bescheidpruefung/steps/bescheidpruefungstepeinspruch.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/objection/elstereinspruchfiling.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/links/vnlinkaction.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/elstersignaturedialogs.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/print/vnprinterlist.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "gui/util/vncentralsplitter.h"
#include "gui/viewer/documentviewer.h"
#include "gui/wizard/wizardinsetshadowwidget.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "gui/settings/vnprofilespropertiesdlg.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungeinspruchdokument.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/combo/combobox.h"
#include "widgets/flyout/flyout.h"
#include "widgets/flyout/tooltip.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>

namespace KVO {

namespace {

constexpr int kPdfDokumentOwner = 1;
const QString kLetterFile = QStringLiteral("Einspruch.pdf");

Label* titleLabel(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QStringLiteral("bescheidpruefungwizard-options-title"));
    return label;
}

Label* subtitleLabel(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QStringLiteral("bescheidpruefungwizard-options-subtitle"));
    return label;
}

Label* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setWordWrap(true);
    return label;
}

HairLine* separator(QWidget* parent)
{
    return new HairLine(Qt::Horizontal, vn_getColor(QStringLiteral("COLOR_BESCHEIDPRUEFUNG_INFOWIDGETSEPARATOR")), 1,
                        parent);
}

// The holder's identification number of a certificate file, or why it
// cannot be used.
QString certificateHolder(const QString& path, QString* problem)
{
    ElsterCertificate certificate;
    if (!ElsterCertificate::readFile(path, &certificate, problem))
        return QString();
    return certificate.idnr;
}

} // namespace

BescheidpruefungStepEinspruch::BescheidpruefungStepEinspruch(QWidget* parent, Wizard* wizard, const QString& name)
    : WizardDialogInterface(parent, wizard, name)
{
    m_savedTexts.forward = QStringLiteral("Weiter");
    m_savedTexts.finish = QStringLiteral("Fertig");
    m_savedTexts.back = QStringLiteral("Zurück");
    m_savedTexts.fourth = QStringLiteral("Weiter - ohne Prüfung");
    if (vnCommonMainWindow* window = vn_getCommonMainWindow()) {
        connect(this, &BescheidpruefungStepEinspruch::progressBarStart, window, &vnCommonMainWindow::progressBarStart);
        connect(this, &BescheidpruefungStepEinspruch::progressBarStep, window, &vnCommonMainWindow::progressBarStep);
        connect(this, &BescheidpruefungStepEinspruch::progressBarStop, window, &vnCommonMainWindow::progressBarStop);
    }
}

BescheidpruefungStepEinspruch::~BescheidpruefungStepEinspruch()
{
    deletePrintItems();
}

QString BescheidpruefungStepEinspruch::keinDruckerText()
{
    return QStringLiteral("Es konnte kein aktiver Drucker gefunden werden. Bitte prüfen Sie ob ein Drucker installiert "
                          "und aktiviert ist.");
}

BescheidpruefungWizardData* BescheidpruefungStepEinspruch::data() const
{
    return qobject_cast<BescheidpruefungWizardData*>(DataPointer());
}

void BescheidpruefungStepEinspruch::buildPage()
{
    setObjectName(QStringLiteral("bescheidpruefung-step-einspruch"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new vnCentralSplitter(this);
    layout->addWidget(m_splitter);

    m_viewer = new DocumentViewer(this);
    m_viewer->setObjectName(QStringLiteral("document-preview"));
    m_viewer->setTitle(QStringLiteral("Ihr Einspruch"));
    m_viewer->hideMaximizeButton(false);
    m_zoomSlider = createZoomSlider(m_viewer->documentsView());

    m_optionsScroll = new QScrollArea(this);
    m_optionsScroll->setObjectName(QStringLiteral("einspruch-optionen"));
    m_optionsScroll->setFrameStyle(0);
    m_optionsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_optionsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_optionsScroll->setWidgetResizable(true);
    auto* container = new WizardInsetShadowWidget;
    container->setObjectName(QStringLiteral("einspruch-optionscontainer"));
    m_optionsLayout = new QVBoxLayout(container);
    m_optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_optionsLayout->setSpacing(10);
    m_optionsScroll->setWidget(container);
    // Maximized, the letter takes the options' room.
    connect(m_viewer, &DocumentViewer::maximizeToggled, m_optionsScroll, &QWidget::setHidden);

    m_splitter->setPanes(m_viewer, m_optionsScroll);
    showOptionsPanel();
}

void BescheidpruefungStepEinspruch::showOptionsPanel()
{
    delete m_rightcontent;
    m_rightcontent = buildOptionsPanel();
    if (!m_rightcontent) {
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("m_rightcontent nullptr, Optionen wurden nicht erstellt"));
        return;
    }
    m_optionsLayout->addWidget(m_rightcontent);
    // The options are never cut at the window's edge: their pane is as wide
    // as they are, and the letter gives way.
    m_optionsScroll->setMinimumWidth(m_optionsScroll->widget()->sizeHint().width()
                                     + m_optionsScroll->verticalScrollBar()->sizeHint().width());
}

QWidget* BescheidpruefungStepEinspruch::buildOptionsPanel()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return nullptr;
    auto* panel = new QWidget(this);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 3);
    m_versandart = static_cast<EinspruchVersandart>(wizardData->getVersandart());
    m_printerCombo = m_mailCombo = nullptr;
    m_signatureCombo = nullptr;
    switch (m_versandart) {
    case EinspruchVersandart::ELSTER: buildElsterPanel(panel, layout); break;
    case EinspruchVersandart::BRIEF: buildBriefPanel(panel, layout); break;
    case EinspruchVersandart::EMAIL: buildEmailPanel(panel, layout); break;
    default:
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("m_versandart != EinspruchVersandart::UNKNOWN Unbekannte versandart"));
        break;
    }
    return panel;
}

void BescheidpruefungStepEinspruch::buildElsterPanel(QWidget* panel, QGridLayout* layout)
{
    layout->addWidget(titleLabel(QStringLiteral("Einspruch senden"), panel), 1, 2);
    layout->addWidget(subtitleLabel(QStringLiteral("ELSTER-Zertifikat wählen"), panel), 2, 2);
    auto* tip = new ToolTip(
        QStringLiteral("ELSTER-Zertifikat wählen"),
        vn_replaceMacroText(
            QStringLiteral("ELSTER ist das elektronische Abgabeverfahren der Finanzämter, mit dem Sie Ihren Einspruch "
                           "über das Internet abgeben.")
            + QStringLiteral("<br /><br />Sie können Ihren Einspruch nur mit einem ELSTER-Zertifikat zur "
                             "Authentifizierung abgeben. Dieses Zertifikat wählen Sie hier aus und versenden damit den "
                             "Einspruch.")
            + QStringLiteral("<br /><br />Wie Sie ein Zertifikat online anfordern verraten wir Ihnen in einem leicht "
                             "verständlichen <a href=\"$TR(WORKSHOP_ELSTERZERTIFIKAT)\">Workshop</a>.")
            + QStringLiteral("<br /><br /><a href=\"help:///tech/elster.html\">Mehr...</a>")),
        panel);
    connect(tip, &ToolTip::linkActivated, this, &BescheidpruefungStepEinspruch::processLinks);
    layout->addWidget(tip, 3, 1, Qt::AlignCenter);
    m_signatureCombo = new OverviewComboBox(panel);
    layout->addWidget(m_signatureCombo, 3, 2);
    fillSignatures();
    connect(m_signatureCombo, &OverviewComboBox::actionTriggered, this,
            &BescheidpruefungStepEinspruch::onAddSignatureClicked);
    connect(m_signatureCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BescheidpruefungStepEinspruch::onSignatureSelectionChanged);

    const bool test = data()->isElsterTestversand();
    HairLine* line = separator(panel);
    layout->addWidget(line, 5, 0, 1, 4);
    Label* testTitle = titleLabel(QStringLiteral("ELSTER-Testversand ist aktiv"), panel);
    layout->addWidget(testTitle, 6, 2);
    Label* testText = wrappedLabel(QStringLiteral("Der Einspruch wird dabei von der Finanzverwaltung <b>nicht</b> "
                                                  "verarbeitet und gelöscht.</b>"),
                                   panel);
    layout->addWidget(testText, 7, 2, 1, 2);
    auto* settings = new Link(QStringLiteral("Einstellungen zum Testversand ändern"), panel);
    connect(settings, &QAbstractButton::clicked, this, &BescheidpruefungStepEinspruch::onShowPropertiesClicked);
    layout->addWidget(settings, 8, 2, 1, 2, Qt::AlignLeft);
    layout->addItem(new QSpacerItem(10, 10), 9, 2);
    for (QWidget* widget : std::initializer_list<QWidget*>{line, testTitle, testText, settings})
        widget->setVisible(test);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(4, 1);
}

void BescheidpruefungStepEinspruch::buildBriefPanel(QWidget* panel, QGridLayout* layout)
{
    layout->addWidget(titleLabel(QStringLiteral("Einspruch ausdrucken"), panel), 1, 2);
    layout->addWidget(subtitleLabel(QStringLiteral("Drucker"), panel), 2, 2);
    m_printerCombo = new ComboBox(ComboBox::Normal, panel);
    m_printerCombo->setObjectName(QStringLiteral("einspruch-printerselection"));
    const QStringList printers = vnPrinterList::printers();
    const QString current = vnPrinterList::getCurrentPrinter();
    const QIcon icon(kvo_getPixmap(QStringLiteral("ICON_DRUCK"), 16, 0));
    for (const QString& printer : printers)
        m_printerCombo->addItem(icon, printer);
    if (printers.isEmpty() || !printers.contains(current)) {
        m_printerCombo->clear();
        m_printerCombo->addItem(keinDruckerText());
    } else {
        m_printerCombo->setCurrentText(current);
    }
    layout->addWidget(m_printerCombo, 3, 2);
    auto* properties = new Link(QStringLiteral("Druckereigenschaften"), panel);
    properties->setObjectName(QStringLiteral("druck-druckereigenschaften"));
    connect(properties, &QAbstractButton::clicked, this, &BescheidpruefungStepEinspruch::onDruckereigenschaftenClicked);
    layout->addWidget(properties, 4, 2, Qt::AlignRight);
    auto* docx = new Link(QStringLiteral("Als Word-Dokument speichern"), panel);
    docx->setObjectName(QStringLiteral("einspruch-docx"));
    connect(docx, &QAbstractButton::clicked, this, &BescheidpruefungStepEinspruch::saveDocx);
    layout->addWidget(docx, 6, 2, Qt::AlignLeft);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(5, 1);
}

void BescheidpruefungStepEinspruch::buildEmailPanel(QWidget* panel, QGridLayout* layout)
{
    layout->addWidget(titleLabel(QStringLiteral("Einspruch per E-Mail versenden"), panel), 1, 2);
    Label* description = wrappedLabel(
        vn_replaceMacroText(
            QStringLiteral("Nutzen Sie ein Mail-Programm, das auf Ihrem Computer installiert ist, wie zum Beispiel "
                           "$IF(isMac();Mail;Outlook oder Thunderbird)?<br />")
            + QStringLiteral("Dann kann $TR(der_PROGNAME) für Sie eine E-Mail automatisch erzeugen.<br /><br />")
            + QStringLiteral("Schreiben Sie Ihre E-Mails im Web-Browser, zum Beispiel bei einem Web-Mail-Dienst? Dann "
                             "stellt Ihnen $TR(der_PROGNAME) alle Bestandteile der E-Mail zum Kopieren bereit.")),
        panel);
    description->setObjectName(QStringLiteral("bescheidpruefungwizard-options-description"));
    layout->addWidget(description, 2, 2);
    layout->addWidget(subtitleLabel(QStringLiteral("Wie wollen Sie die E-Mail erzeugen?"), panel), 3, 2);
    m_mailCombo = new ComboBox(ComboBox::Normal, panel);
    m_mailCombo->setObjectName(QStringLiteral("einspruch-mail-creationtypes"));
    m_mailCombo->addItem(QIcon(kvo_getPixmap(QStringLiteral("ICON_EMAILSENDEN"), 16, 0)),
                         QStringLiteral("Automatisch (nur für installierte E-Mail-Programme)"), kMailAutomatisch);
    m_mailCombo->addItem(QIcon(kvo_getPixmap(QStringLiteral("ICON_EMAILBESTANDTEILEKOPIEREN"), 16, 0)),
                         QStringLiteral("E-Mail-Bestandteile kopieren"), kMailKopieren);
    layout->addWidget(m_mailCombo, 4, 2);
    auto* docx = new Link(QStringLiteral("Als Word-Dokument speichern"), panel);
    docx->setObjectName(QStringLiteral("einspruch-docx"));
    connect(docx, &QAbstractButton::clicked, this, &BescheidpruefungStepEinspruch::saveDocx);
    layout->addWidget(docx, 6, 2, Qt::AlignLeft);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(5, 1);
}

void BescheidpruefungStepEinspruch::fillSignatures()
{
    if (!m_signatureCombo)
        return;
    const QList<ElsterSignatureList::Entry> entries = ElsterSignatureList::entries();
    {
        const QSignalBlocker blocker(m_signatureCombo);
        m_signatureCombo->clear();
        m_signatureCombo->addItem(kvo_getPixmap(QStringLiteral("ICON_ELSTER"), 24, 0),
                                  QStringLiteral("<b>Kein ELSTER-Zertifikat ausgewählt</b>"), QString(), QString(), 0);
        // The chosen certificate counts while filings are signed.
        const bool signing = vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt() == 4;
        const QString chosen = signing ? ElsterSignatureList::chosen().name : QString();
        int current = 0;
        for (int i = 0; i < entries.size(); ++i) {
            const ElsterSignatureList::Entry& entry = entries.at(i);
            QString problem;
            const QString holder = certificateHolder(entry.path, &problem);
            QString name = entry.name.toHtmlEscaped();
            if (!problem.isEmpty())
                name += QStringLiteral("<br><font color=\"red\">%1</font>").arg(problem.toHtmlEscaped());
            m_signatureCombo->addItem(kvo_getPixmap(QStringLiteral("ICON_ELSTERABGABEMITSIGNATUR"), 24, 0),
                                      QStringLiteral("<b>ELSTER-Zertifikat</b>"), name, holder, i + 1);
            if (!chosen.isEmpty() && entry.name == chosen)
                current = i + 1;
        }
        m_signatureCombo->setCurrentIndex(current);
        m_signatureCombo->addActionItem(QStringLiteral("Zertifikat hinzufügen oder bearbeiten"), -1);
    }
}

void BescheidpruefungStepEinspruch::onSignatureSelectionChanged(int index)
{
    if (!m_signatureCombo || index < 0)
        return;
    const int registry = m_signatureCombo->itemData(index).toInt();
    if (registry < 0)
        return;
    storeSignatureChoice(registry);
}

void BescheidpruefungStepEinspruch::storeSignatureChoice(int index)
{
    const QList<ElsterSignatureList::Entry> entries = ElsterSignatureList::entries();
    if (index > 0 && index <= entries.size()) {
        ElsterSignatureList::choose(entries.at(index - 1).name);
        vnOptionsGlobal::updateOptionData(DatenTyp(4), OptionKey::Abgabeart, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(index), QStringLiteral("ElsterSigSelection"), OptionSection::Printer);
    } else {
        vnOptionsGlobal::updateOptionData(DatenTyp(2), OptionKey::Abgabeart, OptionSection::Printer);
    }
}

void BescheidpruefungStepEinspruch::onAddSignatureClicked()
{
    const QList<ElsterSignatureList::Entry> before = ElsterSignatureList::entries();
    if (before.isEmpty()) {
        if (ElsterSignatureDialogs::addCertificate(this)) {
            // The certificate just added is the one to sign with.
            storeSignatureChoice(ElsterSignatureList::entries().size());
        }
    } else if (ElsterSignatureDialogs::manageCertificates(this)) {
        const QList<ElsterSignatureList::Entry> after = ElsterSignatureList::entries();
        const int chosen = after.indexOf(ElsterSignatureList::chosen());
        if (after != before)
            storeSignatureChoice(chosen + 1);
    }
    fillSignatures();
}

void BescheidpruefungStepEinspruch::onDruckereigenschaftenClicked()
{
    if (!m_printerCombo || !vnPrinterList::printers().contains(m_printerCombo->currentText()))
        return;
    m_pageSetup = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!vnPrinterList::isPdfPrinter(m_printerCombo->currentText()))
        m_pageSetup->setPrinterName(m_printerCombo->currentText());
    QPageSetupDialog dialog(m_pageSetup.get(), this);
    KvoServices::runModalDialog(dialog);
}

void BescheidpruefungStepEinspruch::onShowPropertiesClicked()
{
    vnProfilesPropertiesDlg::showCategory(this, vnProfilesPropertiesDlg::kDatenuebertragung);
}

void BescheidpruefungStepEinspruch::processLinks(const QString& link)
{
    vnLinkAction::getSingleInstanz()->postLinkAction(link);
}

std::unique_ptr<QTextDocument> BescheidpruefungStepEinspruch::buildBrief(bool email) const
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return nullptr;
    return BescheidpruefungEinspruchDokument::build(*wizardData, email ? BescheidpruefungEinspruchDokument::EMail
                                                                       : BescheidpruefungEinspruchDokument::Brief);
}

void BescheidpruefungStepEinspruch::activateStep()
{
    emit progressBarStart(QStringLiteral("Einspruch wird erstellt"), 0, 3, true, true);
    BescheidpruefungWizardData* wizardData = data();
    // The letter is made on every entry, from the figures as the case is now.
    if (wizardData)
        wizardData->followCase();
    if (!isBuilt()) {
        buildPage();
        setBuilt(true);
    } else if (wizardData && static_cast<EinspruchVersandart>(wizardData->getVersandart()) != m_versandart) {
        // The user went back and chose another way.
        showOptionsPanel();
    }
    emit progressBarStep();
    if (wizard()) {
        wizard()->setLeftSideWidget(m_zoomSlider);
        m_zoomSlider->show();
    }
    if (!wizardData) {
        emit progressBarStop();
        return;
    }
    m_savedTexts = navigationButtonTexts();
    WizardNavigationButtonTexts texts = m_savedTexts;
    QString forward;
    switch (m_versandart) {
    case EinspruchVersandart::BRIEF: forward = QStringLiteral("Jetzt drucken"); break;
    case EinspruchVersandart::EMAIL: forward = QStringLiteral("Jetzt E-Mail erzeugen"); break;
    case EinspruchVersandart::ELSTER:
        forward = wizardData->isElsterTestversand()
                          || vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties)
                      ? QStringLiteral("Testweise senden")
                      : QStringLiteral("Jetzt senden");
        break;
    default: break;
    }
    if (!forward.isEmpty())
        texts.forward = texts.finish = forward;
    setNavigationButtonTexts(texts);
    emit progressBarStep();
    if (m_versandart == EinspruchVersandart::ELSTER) {
        int reasons = 0;
        kvoElsterEinspruchData einspruch = wizardData->buildElsterEinspruchData(&reasons);
        if (!kvoElsterTaxCore().preview(einspruch))
            kvoElsterTaxGui(this).showError(-9969, einspruch, false);
        setPrintItems(einspruch.getPreviewPDFItemList());
    } else {
        makeLetterPdf();
    }
    emit progressBarStep();
    emit progressBarStop();
}

void BescheidpruefungStepEinspruch::makeLetterPdf()
{
    // A folder of the user's alone: the letter names the user and the case.
    m_tempFolder = std::make_unique<QTemporaryDir>(KvoPlatformApi::Directories::tempDir()
                                                   + QStringLiteral("/einspruch-XXXXXX"));
    const QString file = QDir::toNativeSeparators(m_tempFolder->filePath(kLetterFile));
    const QString title = ElsterEinspruchFiling::title(QDateTime::currentDateTime());
    std::unique_ptr<QTextDocument> letter = m_tempFolder->isValid() ? buildBrief(false) : nullptr;
    if (letter && BescheidpruefungEinspruchDokument::writePdf(*letter, file, title))
        setPrintItems({{file, title}});
    else
        setPrintItems({});
}

void BescheidpruefungStepEinspruch::setPrintItems(const QList<kvoElsterPDFPrintItem>& items)
{
    m_printItems = items;
    PdfDokumentList documents;
    for (const kvoElsterPDFPrintItem& item : m_printItems) {
        PdfDokument document(item.pdfDateiname, kPdfDokumentOwner, 0);
        document.setTitles({item.titel, item.titel, item.titel});
        documents.append(document);
    }
    m_viewer->updateContent(documents);
    m_viewer->fullWidthView();
}

void BescheidpruefungStepEinspruch::afterShow()
{
    if (m_splitter)
        m_splitter->setSizes({width() * 2 / 3, width() / 3});
}

void BescheidpruefungStepEinspruch::deactivateStep()
{
    if (wizard() && m_zoomSlider) {
        QWidget* side = wizard()->setLeftSideWidget(nullptr);
        if (side == m_zoomSlider) {
            m_zoomSlider->setParent(this);
            m_zoomSlider->hide();
        } else {
            wizard()->setLeftSideWidget(side);
        }
    }
    if (data())
        setNavigationButtonTexts(m_savedTexts);
    deletePrintItems();
    closeMailMessage();
    m_mailConfirmed = false;
}

void BescheidpruefungStepEinspruch::deletePrintItems()
{
    kvoElsterTaxCore::removePreview(m_printItems);
    m_tempFolder.reset();
}

void BescheidpruefungStepEinspruch::saveDocx()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return;
    QString path = wizardData->getPdfDateiname(false, 0);
    path.replace(QRegularExpression(QStringLiteral("\\.pdf$")), QStringLiteral(".docx"));
    path = vnFileDialog::getSaveFileName(this, vn_replaceMacroText(QStringLiteral("Einspruch als Word-Dokument $TR(speichern)")),
                                         path, QStringLiteral("*.docx"));
    if (path.isEmpty() || KvoServices::refuseOpenCaseFile(this, path))
        return;
    std::unique_ptr<QTextDocument> letter = buildBrief(false);
    QString error;
    if (!BescheidpruefungEinspruchDokument::writeDocx(*letter, path, &error)) {
        kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Das Word-Dokument konnte nicht $TR(gespeichert) "
                                                                      "werden. %1"))
                                  .arg(error)
                                  .withFileName(path));
        return;
    }
    kvoMessageHinweis(this,
                      KvoServices::MessageText(QStringLiteral("Der Einspruch wurde als Word-Dokument $TR(gespeichert)."))
                          .withFileName(path),
                      false, QStringLiteral("Einspruch als Word-Dokument"));
}

} // namespace KVO
