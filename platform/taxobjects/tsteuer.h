#pragma once

#include "base/files/wholefilewriter.h"
#include "core/flags/vnstatusflags.h"
#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/assessment/caseinput.h"
#include "taxobjects/steuervariablenliste.h"
#include "taxobjects/tgrunddaten.h"

#include <QHash>
#include <QStringList>

#include <memory>

class DatenBase;
class QFileInfo;

// One income-tax computation: the variables of the variable catalogue
// (steuervariablenkatalog.h) filled from an assessment of the platform's
// tax law (platform/taxcalc), with the partial computations of a couple and
// the computation of the following year.
//
// The computation of a case (the root) shows the figures of the joint or
// basic assessment; its balance ("ZahlungErstattungAbschlusszahlung", the
// "Erstattung." variables and the refund members) is that of the assessment
// the case files, for a couple filing individually the sum of both
// individual balances. Partial computations (MultiSteuerPtr):
//   0  the joint assessment, or the basic one without a couple
//   1, 2  the taxpayer's and the spouse's individual assessment (code 8)
//   3, 4  the same individual assessments (code 4)
// Partial computations and the next-year computation are TSteuer objects of
// their own that recompute themselves (Steuerberechnung) for their own kind.
//
// Copies are deep: a copy shares nothing with its source, so a what-if copy
// never reaches the case. Amounts are exact (EuroType); the doubles of the
// refund members are the same amounts in euros.
class TSteuer
{
public:
    TSteuer();
    // A deep copy with its own partial and next-year computations.
    TSteuer(const TSteuer& other);
    // Copies every value and result; the partial computations only when
    // SetCopyMitMannFrauPtr(true) was set on this object before (otherwise
    // it keeps none).
    TSteuer& operator=(const TSteuer& other);
    virtual ~TSteuer();

    // The variable of a name ("Sonderausgaben.Aktuell.Spenden.Partei", also
    // written with "\"); a group node gives a variable of the generic type.
    // sub is appended with a dot when not empty. With create an unknown name
    // becomes an amount variable of its own; otherwise unknown gives null.
    SteuerVariable* getVar(const QString& name, const QString& sub = QString(), bool create = false)
    {
        return m_vars.getVar(name, sub, create);
    }
    const SteuerVariable* findVar(const QString& name) const { return m_vars.findVar(name); }
    QStringList variableNames() const { return m_vars.names(); }

    void SetCopyMitMannFrauPtr(bool on) { m_copyWithParts = on; }

    // Takes the inputs of a case and computes every assessment (the root of
    // a case; filedKind 1, 2 or 8), and the next year under its own law
    // when withNextYear.
    void setEingaben(const TaxCalc::CaseInput& input, int filedKind, bool withNextYear);
    const TaxCalc::CaseInput& eingaben() const { return *m_input; }
    // Recomputes from the inputs and, in delta mode, the delta variables.
    void Steuerberechnung();

    // Threshold and limit of a what-if category (delta id, the category
    // codes of TaxCalc::WhatIfCategory) for a person (0 taxpayer, 1 spouse,
    // 2 both) in this computation, in euros; the flags of
    // TaxCalc::CategoryBounds (1, 2, 4, 16).
    vnStatusFlags get_delta_Schwellwert(int deltaId, int person, double& threshold, double& limit) const;

    // The assessment shown by this computation.
    const TaxCalc::AssessmentResult& ergebnis() const { return m_result; }
    bool isTeilberechnung() const { return m_part; }
    TSteuer* getNeujahrSteuer() const { return m_nextYear.get(); }

    TGrunddaten Grunddaten;
    TSteuer* MultiSteuerPtr[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    // This computation's assessment code, and the code the case files.
    int Veranlagungsart = 1;
    int VeranlagungsartAbgabe = 1;
    // A married couple with a choice of assessments (the root of a couple).
    bool Ehegatten = false;
    // Refund members (refund positive, back payment negative): the total,
    // its two parts (income tax; surcharges) summed when the mode is 1, and
    // the two pairs of balance and refund amount of which the mode picks
    // the second when it is 1. All of them give the balance.
    int ErstattungsModus = 0;
    double Erstattung = 0;
    double ErstattungTeil[2] = {0, 0};
    double Saldo[2] = {0, 0};
    double ErstattungsBetrag[2] = {0, 0};

    // The values of the variables (not the delta variables) and of the
    // partial computations as case values below a record, and back
    // (tsteuerliste.h describes the layout). A computation read back keeps
    // its values: Steuerberechnung does not change them.
    void store(DatenBase* record) const;
    void restore(const DatenBase& record);

    // The DOM tree of this computation beside a case for the regression run
    // (computationtree.h gives the format): the files "<case file
    // name>.compact.xml" and ".detail.xml" in the folder "Referenz"
    // (toReference) or in the generation folder beside the case. taxOnly:
    // the compact tree holds only the taxes fixed and the balance;
    // withParts, withNextYear: the partial and next year's computations
    // follow; logWritten: an information line names each file. Each file is
    // written whole or left as it was. 1 when both files were written, else
    // 0 (a warning names the file, error says why).
    int writeDOMTree(const QFileInfo& caseFile, bool toReference, bool taxOnly, bool withParts,
                     bool withNextYear, bool logWritten, KvoPlatformApi::WriteError* error = nullptr) const;
    // Compares this computation with the reference trees of a case: the
    // compact tree, and with details the detail tree too; taxOnly compares
    // only the taxes fixed and the balance. Each differing, missing or
    // added value is one error line (a warning with warningsOnly) naming
    // it, the reference's and the generated value. writeGenerated writes
    // the generated trees into the generation folder. A missing reference is
    // a warning; with createRefIfMissing it is made from this computation
    // (with a warning that says so). The number of differences; -1 when a
    // reference was missing or unreadable and nothing differed.
    int compareDOMTree(const QFileInfo& caseFile, bool details, bool taxOnly, bool writeGenerated,
                       bool warningsOnly, bool createRefIfMissing) const;

    // The developer's XML of this computation (the detail tree of
    // computationtree.h with the partial computations, "Teil[<i>].<name>";
    // taxOnly as there, withNextYear adds "Folgejahr.<name>"). 1 with the
    // text in xml, else 0.
    int writeDOMTree(QString& xml, bool taxOnly, bool withNextYear) const;
    // Reads the values of an XML text into this fresh computation:
    //   kind 0  the tree writeDOMTree writes (compact or detail); values of
    //           "Teil[<i>]." (i 0 to 4) fill the partial computation i and
    //           "Folgejahr." the next year's, each made when missing, so an
    //           export reads back unchanged
    //   kind 1  the tax estimator's flat form, of this tax year only:
    //             <?xml version="1.0" encoding="UTF-8"?>
    //             <SteuerSchaetzer jahr="2017">
    //              <Wert name="Einkuenfte.Nichtselbstaendig">35000,00</Wert>
    //             </SteuerSchaetzer>
    // Values are display texts (as SteuerVariable::toQString writes them); a name the
    // computation lacks becomes an amount variable. A document type
    // declaration is refused, so no entity is ever expanded. True with one
    // report line per value, "<name> = <value>"; false with the reason
    // (the values read so far stay: the caller drops the object).
    bool importXMLData(int kind, const QString& text, QString& report);

private:
    void makeVariables();
    void setRefundMembers(TaxCalc::Cents balance, TaxCalc::Cents incomeTaxPart);
    void copyFrom(const TSteuer& other, bool withParts);
    void dropParts();
    TaxCalc::WhatIf whatIf() const;
    void show(const TaxCalc::AssessmentResult& result, TaxCalc::Cents balance);
    void showPart(int index, const TaxCalc::AssessmentResult& result, int code);

    SteuerVariablenListe m_vars;
    std::shared_ptr<const TaxCalc::CaseInput> m_input;
    TaxCalc::AssessmentResult m_result;
    TaxCalc::AssessmentKind m_kind = TaxCalc::AssessmentKind::Single;
    int m_person = 0;
    bool m_part = false;
    bool m_copyWithParts = false;
    bool m_stored = false;
    std::unique_ptr<TSteuer> m_nextYear;
};
