#pragma once

#include "gui/print/formulardruck.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;
class vnFviewTreeModel;
class vnFviewTreeNode;

// The print dialog: the filing kind ("Abgabeart": 1 print, 2 ELSTER without
// certificate, 4 ELSTER with the certificate chosen from "ElsterSigArray",
// which the option boxes of "ElsterSigPath" and "ElsterSigArt" fill) and
// whether the notice comes back electronically ("ElsterBescheidrueck", on by
// default), the pages to print (the page tree with its marks), the persons,
// the copies and their number, and the printer or PDF file. It starts from
// the options of section "Printer" and stores the choice there
// ("AuswahlStpfl", "AuswahlGatte", "AusdruckFinanzamt",
// "AusdruckEigeneUnterlagen", "AusdruckMandant", "AusdruckAnzahl",
// "Drucker"). Its widgets carry those option names as object names, the
// PDF file line "PdfDatei". It runs through the user-interaction seam. The
// filing itself is the caller's (the view controller's doPrint).
class vnPrintDialog : public QDialog
{
    Q_OBJECT

public:
    // The tree is the caller's and outlives the dialog; quickPrintFile is
    // the PDF file proposed.
    vnPrintDialog(QWidget* parent, vnFviewTreeNode* tree, const QString& proposedPdfFile);
    ~vnPrintDialog() override;

    // Checks the choice and stores it in the options; false (after telling
    // the user why) when nothing is marked or the PDF printer has no file.
    bool takeChoices();
    bool choicesTaken() const { return m_taken; }
    FormularDruck::Target target() const;

    void accept() override;

    // "ElsterBescheidrueck" as the dialog shows it: on until the user chose.
    // Every filing asks for the notice by it.
    static bool noticeBackRequested();

private:
    void ownerToggled(int owner, bool checked);
    void printerChanged();
    void browse();
    void kindChanged();
    void fillCertificates();
    void certificateBox(const QString& key);

    vnFviewTreeNode* m_tree;
    vnFviewTreeModel* m_model;
    QTreeView* m_pages;
    QCheckBox* m_taxpayer;
    QCheckBox* m_spouse;
    QCheckBox* m_taxOffice;
    QCheckBox* m_ownFiles;
    QCheckBox* m_client;
    QSpinBox* m_count;
    QComboBox* m_printer;
    QLineEdit* m_pdfFile;
    QPushButton* m_browse;
    QComboBox* m_kind;
    QCheckBox* m_noticeBack;
    QComboBox* m_certificate;
    QPushButton* m_addCertificate;
    QPushButton* m_manageCertificates;
    QPushButton* m_accept;
    bool m_taken = false;
};
