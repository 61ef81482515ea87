#pragma once

#include "elster/objection/kvoelstereinspruchdata.h"
#include "gui/wizard/wizarddialoginterface.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"

#include <QList>
#include <QPointer>

#include <memory>

class QGridLayout;
class QPrinter;
class QScrollArea;
class QSlider;
class QTemporaryDir;
class QTextDocument;
class QVBoxLayout;
class vnCentralSplitter;

namespace KVO {

class BescheidpruefungWizardData;
class ComboBox;
class Dialog;
class DocumentViewer;
class OverviewComboBox;

// Last step of the assessment notice check: the objection in the way the
// result step chose. The letter (or, for ELSTER, the tax office's preview)
// shows on the left; on the right the options of the way: the certificate
// for ELSTER, the printer for a letter, how the e-mail is made. Going on
// sends, prints or mails it (bescheidpruefungeinspruchversand.cpp), stores
// the PDFs of a letter or e-mail with the case's filings, offers copies for
// the user's records and opens the chapter "Nach der Abgabe".
//
// The letter's PDF lives in a private temporary folder while the step is
// active and is deleted when it is left.
class BescheidpruefungStepEinspruch : public WizardDialogInterface
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepEinspruch(QWidget* parent, Wizard* wizard = nullptr, const QString& name = QString());
    ~BescheidpruefungStepEinspruch() override;

    void activateStep() override;
    bool checkInput(KVO::WizardStepDirections direction) override;
    void deactivateStep() override;

    // The mail kinds of the e-mail panel (item data).
    static constexpr int kMailAutomatisch = 2;
    static constexpr int kMailKopieren = 3;
    // The text of the printer combo box without any printer.
    static QString keinDruckerText();

    EinspruchVersandart versandart() const { return m_versandart; }
    QList<kvoElsterPDFPrintItem> printItems() const { return m_printItems; }
    // Shows these PDFs in place of those the step made; they are stored,
    // copied and deleted as the step's own.
    void setPrintItems(const QList<kvoElsterPDFPrintItem>& items);
    QWidget* optionsPanel() const { return m_rightcontent; }
    ComboBox* druckerAuswahl() const { return m_printerCombo; }
    ComboBox* mailArt() const { return m_mailCombo; }
    OverviewComboBox* zertifikatAuswahl() const { return m_signatureCombo; }
    DocumentViewer* viewer() const { return m_viewer; }
    // The letter in its letter or e-mail form, built anew.
    std::unique_ptr<QTextDocument> buildBrief(bool email) const;

signals:
    void progressBarStart(const QString& text, int min = 0, int max = 100, bool cancel = true, bool modal = true);
    void progressBarStep();
    void progressBarStop();

public slots:
    void afterShow() override;
    void onAddSignatureClicked();
    void onSignatureSelectionChanged(int index);
    void onDruckereigenschaftenClicked();
    void onShowPropertiesClicked();
    void processLinks(const QString& link);
    void savePDFFile();
    void savePDFFileToAbgabedaten();
    // Ours: the letter as a DOCX the user can edit.
    void saveDocx();

private:
    BescheidpruefungWizardData* data() const;
    void buildPage();
    QWidget* buildOptionsPanel();
    // Builds the way's options anew and makes their pane wide enough.
    void showOptionsPanel();
    void buildElsterPanel(QWidget* panel, QGridLayout* layout);
    void buildBriefPanel(QWidget* panel, QGridLayout* layout);
    void buildEmailPanel(QWidget* panel, QGridLayout* layout);
    void fillSignatures();
    void storeSignatureChoice(int index);
    void makeLetterPdf();
    void deletePrintItems();

    // Dispatch (bescheidpruefungeinspruchversand.cpp).
    bool versendeBrief();
    bool versendeEmail();
    // The mail program's answer: says what failed, else asks whether the
    // mail went; true when it did.
    bool mailConfirmed(bool handedOver);
    bool mailSent();
    // Closes the message of a mail under way; false when there was none.
    bool closeMailMessage();
    bool versendeElster();
    bool sendElster();
    void showSuccess(const QString& title, const QString& html);
    void finalStep();

    EinspruchVersandart m_versandart = EinspruchVersandart::UNKNOWN;
    DocumentViewer* m_viewer = nullptr;
    QScrollArea* m_optionsScroll = nullptr;
    QVBoxLayout* m_optionsLayout = nullptr;
    QWidget* m_rightcontent = nullptr;
    // The combo boxes of the panel shown; null while another panel shows.
    ComboBox* m_printerCombo = nullptr;
    ComboBox* m_mailCombo = nullptr;
    OverviewComboBox* m_signatureCombo = nullptr;
    vnCentralSplitter* m_splitter = nullptr;
    std::unique_ptr<QTemporaryDir> m_tempFolder;
    std::unique_ptr<QPrinter> m_pageSetup;
    QList<kvoElsterPDFPrintItem> m_printItems;
    WizardNavigationButtonTexts m_savedTexts;
    QSlider* m_zoomSlider = nullptr;
    // Shown while a mail is under way.
    QPointer<Dialog> m_mailMessage;
    bool m_mailConfirmed = false;
};

} // namespace KVO
