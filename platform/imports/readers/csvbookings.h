#pragma once

#include "core/text/csvreader.h"
#include "imports/booking/hbsqifbuchung.h"
#include "imports/readers/csvcolumns.h"

// Which CSV column holds which part of a booking (-1: none). Date and
// amount are required; the rest may be missing.
struct CsvMapping
{
    int date = -1;
    int amount = -1;
    int name = -1;
    int memo = -1;
    int currency = -1;

    bool isComplete() const { return date >= 0 && amount >= 0; }
    bool operator==(const CsvMapping& o) const
    {
        return date == o.date && amount == o.amount && name == o.name && memo == o.memo && currency == o.currency;
    }

    // The fields of a booking, in the order of the members above.
    static const CsvFields& fields();
    CsvColumns columns() const;
    static CsvMapping fromColumns(const CsvColumns& columns);

    // The mapping the header's words suggest (German bank exports).
    static CsvMapping guess(const CsvHeader& header);
    // The form kept in the settings ("0,3,1,2,-1") and back; an invalid
    // text or one that does not fit the header gives a mapping that is not
    // complete.
    QString toText() const;
    static CsvMapping fromText(const QString& text, int columns);
};

// The mapping the user confirmed for a header line, remembered in the
// program's settings.
namespace CsvMappingMemory {
CsvMapping recall(const CsvHeader& header);
void remember(const CsvHeader& header, const CsvMapping& mapping);
} // namespace CsvMappingMemory

// The CSV records as bookings of the import type and account, one record at
// a time as the file is read (CsvReader::stream): all of them or, when a
// record fails (a date or amount that is none, another currency), none, and
// every failing line in errors. Equal rows are equal bookings of one day
// (numberEqualBookings); a booking imported before is found by the tree.
class CsvBookingReader
{
public:
    CsvBookingReader(const CsvMapping& mapping, int importType, const QString& account);

    void take(const QStringList& row, int line);
    // Appends the bookings taken when neither the file (fileErrors) nor a
    // record failed and the mapping has date and amount; otherwise false
    // with the errors.
    bool finish(const QVector<TextLineError>& fileErrors, HbsQifBuchungListe& bookings,
                QVector<TextLineError>& errors);

private:
    CsvMapping m_mapping;
    int m_importType;
    QString m_account;
    HbsQifBuchungListe m_read;
    QVector<TextLineError> m_errors;
};

// The rows of a table read whole, as CsvBookingReader takes them.
bool csvToBookings(const CsvTable& table, const CsvMapping& mapping, int importType, const QString& account,
                   HbsQifBuchungListe& bookings, QVector<TextLineError>& errors);

// A date as German ("31.01.2017", "1.2.17") or ISO ("2017-01-31") writes it;
// invalid otherwise.
QDate parseImportDate(const QString& text);
// An amount as German or plain writes it, with an optional "€" or "EUR"
// after it; null otherwise.
EuroType parseImportAmount(const QString& text);
// Why the amount read from text is not taken: none, or beyond what the tax
// computation takes (TaxCalc::inputLimitProblem). Empty when it is taken.
QString importAmountProblem(const QString& text, const EuroType& amount);
