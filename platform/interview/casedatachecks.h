#pragma once

#include "core/case/projektindex.h"

#include <QList>
#include <QString>

class DatenBase;

// The checks of the stored personal data that a tax office would reject and
// that a script condition of the catalogue cannot say: impossible dates (a
// birth after the tax year, a marriage before the birth), a missing marital
// status, an identification number whose check digit is wrong (from a file
// or an earlier version), a tax number that does not fit its state's format
// (taxnumberformat.h), a missing tax office, and an amount beyond what the
// computation takes (FieldCheck::maxAmountCents; the computation would hold
// it at that bound). Each finding names the form and the field that shows it.
class CaseDataChecks
{
public:
    struct Finding
    {
        // The check's class, as the catalogue's checks: "Fehler", "Pflicht"
        // or "Hinweis".
        QString klass;
        QString dlgPath;
        QString recordPath;
        QString field;
        QString formTitle;
        QString text;
        // 1 the taxpayer, 2 the spouse, 3 both.
        int owner = 3;
    };

    // taxYear: the year whose end no birth may lie after.
    CaseDataChecks(const DatenBase& root, int taxYear);

    QList<Finding> run() const;

private:
    void checkPerson(QList<Finding>& findings, bool spouse) const;
    void checkChildren(QList<Finding>& findings) const;
    void checkTaxNumbers(QList<Finding>& findings) const;
    void checkAmounts(QList<Finding>& findings) const;
    void add(QList<Finding>& findings, const QString& klass, const QString& dlgPath, const QString& recordPath,
             const QString& field, const QString& text, int owner) const;

    const DatenBase& m_root;
    int m_taxYear;
};
