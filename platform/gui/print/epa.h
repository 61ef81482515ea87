#pragma once

#include "core/case/caserevision.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class FormularType;
class FormularTypeBase;
class vnFviewTreeNode;

// The print information of the view controller: the form contents of the
// open case, the page tree and the target of an open print dialog, and the
// printer options of section "Printer" as one flag word.
class EPA_
{
public:
    // Bits of the flag word (getOption).
    enum OptionBit : unsigned long {
        AusdruckMandant = 0x400,            // "AusdruckMandant": a copy for the client
        AusdruckEigeneUnterlagen = 0x800,   // "AusdruckEigeneUnterlagen": a copy for the user's files
        AusdruckFinanzamt = 0x1000,         // "AusdruckFinanzamt": a copy for the tax office
        AbgabeartElster = 0x2000,           // "Abgabeart" 2: filed through ELSTER
        AbgabeartElsterSignatur = 0x10000,  // "Abgabeart" 4: filed through ELSTER with a signature
        AuswahlStpfl = 0x20000,             // "AuswahlStpfl": the taxpayer's pages
        AuswahlGatte = 0x40000,             // "AuswahlGatte": the spouse's pages
        AllOptionBits = 0xFFFFFFFFul,       // a mask that keeps the whole word
    };
    // The ELSTER data types of the filings.
    enum ElsterSteuerart {
        KeineSteuerart = 0,
        Einkommensteuer = 1,
        Gewinnermittlung = 2,         // Anlage EÜR
        Umsatzsteuer = 4,
        Gewerbesteuer = 6,
        UStVoranmeldung = 7,
        Dauerfristverlaengerung = 8,
    };
    // The data type of the return the active program mode files; none for
    // a mode without a return of its own.
    static int mapCurrentModi2ElsterSteuerart();

    // The form set a print makes (setFormularSatz).
    enum FormularSatz { CaseForms = 0, HouseholdMiniJobForms = 11 };

    EPA_();
    ~EPA_();
    EPA_(const EPA_&) = delete;
    EPA_& operator=(const EPA_&) = delete;

    // The bits of mask in the flag word; with fromOptions the word is read
    // from the options first, else it is the word of the last reading. A
    // person whose option was never set counts as chosen.
    unsigned long getOption(unsigned long mask, bool fromOptions);
    // The flag word of the last reading, and putting one back (a preview
    // that reads the options for a while restores the caller's word).
    unsigned long optionWord() const { return m_options; }
    void restoreOptionWord(unsigned long word) { m_options = word; }
    // The flag word as the print dialog last set it.
    unsigned long printerDialogFlags() const { return optionWord(); }
    // The flag word of the print options as they stand (the options the
    // print dialog writes; the filing's script functions read it).
    static unsigned long optionWordOfOptions();

    // The form contents of the active case, made on first use and anew with
    // refresh; null without a case.
    FormularTypeBase* getFInhalt(bool refresh);
    void clearFInhalt();
    // The contents are made and the case moved since (CaseRevision).
    bool isBehind() const { return m_content && m_contentRevision.isBehind(); }

    // The page tree of the open print dialog (owned by the dialog's
    // caller); null while none is open.
    vnFviewTreeNode* getTvData() const { return m_tree; }
    void setTvData(vnFviewTreeNode* tree) { m_tree = tree; }

    // The open print dialog, whose target (printer or PDF file) a print
    // takes; null while none is open. A print without the dialog runs with
    // it set to null (WithoutPrintDialog) and prints to the current printer.
    QWidget* printDialog() const { return m_printDialog; }
    void setPrintDialog(QWidget* dialog) { m_printDialog = dialog; }

    // For its lifetime the print information has no print dialog; the one it
    // had comes back afterwards.
    class WithoutPrintDialog
    {
    public:
        explicit WithoutPrintDialog(EPA_* info);
        ~WithoutPrintDialog();
        WithoutPrintDialog(const WithoutPrintDialog&) = delete;
        WithoutPrintDialog& operator=(const WithoutPrintDialog&) = delete;

    private:
        EPA_* m_info;
        QPointer<QWidget> m_saved;
    };

    int formularSatz() const { return m_formularSatz; }
    void setFormularSatz(int satz) { m_formularSatz = satz; }

private:
    unsigned long m_options = 0;
    std::unique_ptr<FormularType> m_content;
    BuiltRevision m_contentRevision;
    vnFviewTreeNode* m_tree = nullptr;
    QPointer<QWidget> m_printDialog;
    int m_formularSatz = CaseForms;
};
