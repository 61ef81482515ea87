#pragma once

#include "elster/preview/kvoelsterjahressteuerdata.h"

#include <QStringList>

class DatenBase;

// The ELSTER record of one VAT declaration ("Va0000_", a record below the
// declaration it files: an entry of "Va_[M]\Va0010_" and its neighbours,
// "Va_[M]\Va0031_" the permanent extension, or the declaration form's
// "Va_[M]\Va0001_"). The declaration's own values are what it files: a
// return of its own data type, signed and without a notice.
class Va0000_
{
public:
    explicit Va0000_(DatenBase& record) : m_record(record) {}

    // The ELSTER data type of the record's declaration: the permanent
    // extension (EPA_::Dauerfristverlaengerung) below "Va0031_", else the
    // advance declaration (EPA_::UStVoranmeldung).
    int dataType() const;
    // A corrected declaration: "va0_Berichtigung" is 1.
    bool isKorrigiert() const;

    // Prepares the filing: the identifiers (field names) of the
    // declaration's values, in the order of the form catalogue's fields
    // (names it does not know after them). False (the list empty) when the
    // record is no declaration's of a case or the declaration holds no value.
    bool initAbgabe(QStringList* kennziffern) const;
    // The declaration as e-filing data: the values of the identifiers, one
    // form titled by the data type, the taxpayer as filer.
    kvoElsterJahressteuerData buildElsterData(const QStringList& kennziffern) const;

private:
    DatenBase* declaration() const;

    DatenBase& m_record;
};
