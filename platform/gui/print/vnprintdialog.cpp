#include "gui/print/vnprintdialog.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/options/vnoption.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/print/epa.h"
#include "gui/print/vnfviewtreemodel.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/print/vnprinterlist.h"
#include "kvoservices/files/opencasefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The filing kinds ("Abgabeart").
constexpr int kPrintOnly = 1;
constexpr int kElster = 2;
constexpr int kElsterWithCertificate = 4;

bool hasPagesOf(const vnFviewTreeNode* node, BesitzerType owner)
{
    if (node->isPage() && node->page().besitzer() == owner)
        return true;
    for (int row = 0; row < node->childCount(); ++row) {
        if (hasPagesOf(node->child(row), owner))
            return true;
    }
    return false;
}

// An option of section "Printer" as a check box, checked by default.
bool chosen(const QString& key, bool byDefault)
{
    const bool set = vnOptionsGlobal::getOption(key, OptionSection::Printer) != nullptr;
    return set ? vnOptionsGlobal::getBoolOption(key, OptionSection::Printer) : byDefault;
}

constexpr bool kNoticeBackByDefault = true;

QCheckBox* optionBox(const QString& text, const QString& key, bool byDefault)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(key);
    box->setChecked(chosen(key, byDefault));
    return box;
}

void store(const QCheckBox* box)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(box->isChecked() ? 1 : 0), box->objectName(), OptionSection::Printer);
}

} // namespace

vnPrintDialog::vnPrintDialog(QWidget* parent, vnFviewTreeNode* tree, const QString& proposedPdfFile)
    : QDialog(parent),
      m_tree(tree),
      m_model(new vnFviewTreeModel(true, this)),
      m_pages(new QTreeView),
      m_taxpayer(optionBox(QStringLiteral("Steuerpflichtige Person"), OptionKey::AuswahlStpfl, true)),
      m_spouse(optionBox(QStringLiteral("Ehegatte / Lebenspartner"), OptionKey::AuswahlGatte, true)),
      m_taxOffice(optionBox(QStringLiteral("für das Finanzamt"), OptionKey::AusdruckFinanzamt, true)),
      m_ownFiles(optionBox(QStringLiteral("für Ihre Unterlagen"), OptionKey::AusdruckEigeneUnterlagen, true)),
      m_client(optionBox(QStringLiteral("für den Mandanten"), OptionKey::AusdruckMandant, false)),
      m_count(new QSpinBox),
      m_printer(new QComboBox),
      m_pdfFile(new QLineEdit(proposedPdfFile)),
      m_browse(new QPushButton(QStringLiteral("Durchsuchen …"))),
      m_kind(new QComboBox),
      m_noticeBack(optionBox(QStringLiteral("Steuerbescheid elektronisch zurück"), OptionKey::ElsterBescheidrueck,
                             kNoticeBackByDefault)),
      m_certificate(new QComboBox),
      m_addCertificate(new QPushButton(QStringLiteral("Hinzufügen …"))),
      m_manageCertificates(new QPushButton(QStringLiteral("Verwalten …"))),
      m_accept(nullptr)
{
    setObjectName(QStringLiteral("vnPrintDialog"));
    setWindowTitle(QStringLiteral("Drucken"));
    m_model->setRoot(tree);
    m_pages->setObjectName(QStringLiteral("Seiten"));
    m_pages->setModel(m_model);
    m_pages->setHeaderHidden(true);
    m_pages->expandAll();
    m_pages->setMinimumSize(360, 320);

    auto* persons = new QGroupBox(QStringLiteral("Personen"));
    auto* personLayout = new QVBoxLayout(persons);
    personLayout->addWidget(m_taxpayer);
    personLayout->addWidget(m_spouse);
    persons->setVisible(tree && hasPagesOf(tree, BesitzerFrau));
    connect(m_taxpayer, &QCheckBox::toggled, this, [this](bool on) { ownerToggled(BesitzerMann, on); });
    connect(m_spouse, &QCheckBox::toggled, this, [this](bool on) { ownerToggled(BesitzerFrau, on); });

    auto* copies = new QGroupBox(QStringLiteral("Exemplare"));
    auto* copyLayout = new QVBoxLayout(copies);
    copyLayout->addWidget(m_taxOffice);
    copyLayout->addWidget(m_ownFiles);
    copyLayout->addWidget(m_client);
    m_count->setObjectName(OptionKey::AusdruckAnzahl);
    m_count->setRange(1, 10);
    m_count->setValue(
        qMax(1, vnOptionsGlobal::getOptionData(OptionKey::AusdruckAnzahl, OptionSection::Printer).toInt()));
    auto* countRow = new QFormLayout;
    countRow->addRow(QStringLiteral("Anzahl je Exemplar"), m_count);
    copyLayout->addLayout(countRow);

    auto* target = new QGroupBox(QStringLiteral("Drucker"));
    auto* targetLayout = new QFormLayout(target);
    m_printer->setObjectName(QStringLiteral("Drucker"));
    m_printer->addItems(vnPrinterList::printers());
    m_printer->setCurrentText(vnPrinterList::getCurrentPrinter());
    m_pdfFile->setObjectName(QStringLiteral("PdfDatei"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pdfFile, 1);
    fileRow->addWidget(m_browse);
    targetLayout->addRow(QStringLiteral("Drucker"), m_printer);
    targetLayout->addRow(QStringLiteral("PDF-Datei"), fileRow);
    connect(m_printer, &QComboBox::currentTextChanged, this, &vnPrintDialog::printerChanged);
    connect(m_browse, &QPushButton::clicked, this, &vnPrintDialog::browse);
    printerChanged();

    auto* filing = new QGroupBox(QStringLiteral("Abgabe"));
    auto* filingLayout = new QFormLayout(filing);
    m_kind->setObjectName(OptionKey::Abgabeart);
    m_kind->addItem(QStringLiteral("Ausdruck (Abgabe auf Papier)"), kPrintOnly);
    // ELSTER takes the returns of the modes that have its data type; the
    // others (the wage-tax reduction application) go on paper.
    const bool electronic = EPA_::mapCurrentModi2ElsterSteuerart() != EPA_::KeineSteuerart;
    if (electronic) {
        m_kind->addItem(QStringLiteral("ELSTER ohne Zertifikat"), kElster);
        m_kind->addItem(QStringLiteral("ELSTER mit Zertifikat"), kElsterWithCertificate);
    }
    m_kind->setCurrentIndex(
        qMax(0, m_kind->findData(vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt())));
    m_certificate->setObjectName(QStringLiteral("ElsterSigArray"));
    m_addCertificate->setObjectName(QStringLiteral("ElsterSigPath"));
    m_manageCertificates->setObjectName(QStringLiteral("ElsterSigArt"));
    auto* certificateRow = new QHBoxLayout;
    certificateRow->addWidget(m_certificate, 1);
    certificateRow->addWidget(m_addCertificate);
    certificateRow->addWidget(m_manageCertificates);
    filingLayout->addRow(QStringLiteral("Abgabeart"), m_kind);
    filingLayout->addRow(QStringLiteral("Zertifikat"), certificateRow);
    filingLayout->addRow(m_noticeBack);
    if (!electronic) {
        // Certificate and notice belong to an electronic filing.
        for (QWidget* widget : {filingLayout->labelForField(certificateRow), static_cast<QWidget*>(m_certificate),
                                static_cast<QWidget*>(m_addCertificate), static_cast<QWidget*>(m_manageCertificates),
                                static_cast<QWidget*>(m_noticeBack)})
            widget->hide();
        auto* paperOnly = new QLabel(QStringLiteral("Diese Abgabe wird ausgedruckt und auf Papier eingereicht: mit "
                                                    "ELSTER lässt sie sich nicht übermitteln."));
        paperOnly->setObjectName(QStringLiteral("paperOnly"));
        paperOnly->setWordWrap(true);
        filingLayout->addRow(paperOnly);
    }
    fillCertificates();
    connect(m_kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &vnPrintDialog::kindChanged);
    connect(m_addCertificate, &QPushButton::clicked, this, [this] { certificateBox(QStringLiteral("ElsterSigPath")); });
    connect(m_manageCertificates, &QPushButton::clicked, this, [this] { certificateBox(QStringLiteral("ElsterSigArt")); });

    auto* buttons = new QDialogButtonBox;
    m_accept = buttons->addButton(QStringLiteral("Drucken"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &vnPrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &vnPrintDialog::reject);

    kindChanged();
    auto* side = new QVBoxLayout;
    side->addWidget(filing);
    side->addWidget(persons);
    side->addWidget(copies);
    side->addWidget(target);
    side->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(m_pages, 1);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

vnPrintDialog::~vnPrintDialog()
{
    m_model->setRoot(nullptr);
}

void vnPrintDialog::ownerToggled(int owner, bool checked)
{
    if (!m_tree)
        return;
    m_tree->setOwnerSelected(BesitzerType(owner), checked);
    m_model->marksChanged();
}

void vnPrintDialog::printerChanged()
{
    const bool pdf = vnPrinterList::isPdfPrinter(m_printer->currentText());
    m_pdfFile->setEnabled(pdf);
    m_browse->setEnabled(pdf);
}

void vnPrintDialog::browse()
{
    const QString chosen = vnFileDialog::getSaveFileName(this, QStringLiteral("Ausdruck als PDF-Datei speichern"),
                                                         m_pdfFile->text(), QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!chosen.isEmpty())
        m_pdfFile->setText(chosen);
}

void vnPrintDialog::kindChanged()
{
    const int kind = m_kind->currentData().toInt();
    const bool withCertificate = kind == kElsterWithCertificate;
    m_certificate->setEnabled(withCertificate);
    m_addCertificate->setEnabled(withCertificate);
    m_manageCertificates->setEnabled(withCertificate);
    m_noticeBack->setEnabled(kind != kPrintOnly);
    if (m_accept)
        m_accept->setText(kind == kPrintOnly ? QStringLiteral("Drucken") : QStringLiteral("Senden und drucken"));
}

void vnPrintDialog::fillCertificates()
{
    m_certificate->clear();
    for (const KVO::ElsterSignatureList::Entry& entry : KVO::ElsterSignatureList::entries())
        m_certificate->addItem(entry.name, entry.path);
    const int chosen = m_certificate->findText(KVO::ElsterSignatureList::chosen().name);
    m_certificate->setCurrentIndex(chosen);
}

// The option box of the certificate option with its own dialog (flags 41:
// OK, Cancel and the option's dialog).
void vnPrintDialog::certificateBox(const QString& key)
{
    if (!vnOptionsGlobal::getOption(key, OptionSection::Printer))
        vnOptionsGlobal::updateOptionData(DatenTyp(QString()), key, OptionSection::Printer);
    constexpr int flags = vnOptionBoxBase::OptionDialog | vnOptionBoxBase::Cancel | vnOptionBoxBase::Ok;
    const vnOptionBoxGlobal box(this, vnOptionsGlobal::getOption(key, OptionSection::Printer), QString(), false, flags);
    if (box.isOk())
        fillCertificates();
}

FormularDruck::Target vnPrintDialog::target() const
{
    QString pdf = m_pdfFile->text().trimmed();
    if (!pdf.isEmpty() && QFileInfo(pdf).suffix().isEmpty())
        pdf += QStringLiteral(".pdf");
    return {m_printer->currentText(), pdf};
}

bool vnPrintDialog::takeChoices()
{
    const int kind = m_kind->currentData().toInt();
    declSlist<DruckSeite> marked;
    // An electronic filing needs no page on paper.
    if (kind == kPrintOnly && (!m_tree || m_tree->getSelected(&marked, 0, BesitzerBeide, 1, false, true, 0) == 0)) {
        kvoMessageHinweis(this, QStringLiteral("Bitte wählen Sie mindestens eine Seite zum Drucken aus."));
        return false;
    }
    if (kind == kElsterWithCertificate && m_certificate->currentIndex() < 0) {
        kvoMessageHinweis(this, QStringLiteral("Bitte wählen Sie das Zertifikat, mit dem die Erklärung signiert wird."));
        return false;
    }
    if (vnPrinterList::isPdfPrinter(m_printer->currentText())) {
        if (target().pdfPath.isEmpty()) {
            kvoMessageHinweis(this, QStringLiteral("Bitte geben Sie die PDF-Datei an, in die gedruckt werden soll."));
            return false;
        }
        if (KvoServices::refuseOpenCaseFile(this, target().pdfPath))
            return false;
    }
    for (const QCheckBox* box : {m_taxpayer, m_spouse, m_taxOffice, m_ownFiles, m_client, m_noticeBack})
        store(box);
    vnOptionsGlobal::updateOptionData(DatenTyp(kind), OptionKey::Abgabeart, OptionSection::Printer);
    if (kind == kElsterWithCertificate)
        KVO::ElsterSignatureList::choose(m_certificate->currentText());
    vnOptionsGlobal::updateOptionData(DatenTyp(m_count->value()), OptionKey::AusdruckAnzahl, OptionSection::Printer);
    vnPrinterList::setCurrentPrinter(m_printer->currentText());
    m_taken = true;
    return true;
}

bool vnPrintDialog::noticeBackRequested()
{
    return chosen(OptionKey::ElsterBescheidrueck, kNoticeBackByDefault);
}

void vnPrintDialog::accept()
{
    if (takeChoices())
        QDialog::accept();
}
