#include "gui/print/vnprintdialog.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/vnfviewtreemodel.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/print/vnprinterlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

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
QCheckBox* optionBox(const QString& text, const QString& key, bool byDefault)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(key);
    const bool set = vnOptionsGlobal::getOption(key, OptionSection::Printer) != nullptr;
    box->setChecked(set ? vnOptionsGlobal::getBoolOption(key, OptionSection::Printer) : byDefault);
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
      m_browse(new QPushButton(QStringLiteral("Durchsuchen …")))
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

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Drucken"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &vnPrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &vnPrintDialog::reject);

    auto* side = new QVBoxLayout;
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

FormularDruck::Target vnPrintDialog::target() const
{
    QString pdf = m_pdfFile->text().trimmed();
    if (!pdf.isEmpty() && QFileInfo(pdf).suffix().isEmpty())
        pdf += QStringLiteral(".pdf");
    return {m_printer->currentText(), pdf};
}

bool vnPrintDialog::takeChoices()
{
    declSlist<DruckSeite> marked;
    if (!m_tree || m_tree->getSelected(&marked, 0, BesitzerBeide, 1, false, true, 0) == 0) {
        kvoMessageHinweis(this, QStringLiteral("Bitte wählen Sie mindestens eine Seite zum Drucken aus."));
        return false;
    }
    if (vnPrinterList::isPdfPrinter(m_printer->currentText()) && target().pdfPath.isEmpty()) {
        kvoMessageHinweis(this, QStringLiteral("Bitte geben Sie die PDF-Datei an, in die gedruckt werden soll."));
        return false;
    }
    for (const QCheckBox* box : {m_taxpayer, m_spouse, m_taxOffice, m_ownFiles, m_client})
        store(box);
    vnOptionsGlobal::updateOptionData(DatenTyp(m_count->value()), OptionKey::AusdruckAnzahl, OptionSection::Printer);
    vnPrinterList::setCurrentPrinter(m_printer->currentText());
    m_taken = true;
    return true;
}

void vnPrintDialog::accept()
{
    if (takeChoices())
        QDialog::accept();
}
