#pragma once

#include <QMap>
#include <QString>

// Form test data: the values of a return as ELSTER fields, in a JSON file
// (UTF-8) of this form:
//
//   {
//     "Kopf": {"VZ": 2017, "Typ": 1, "FehlerNr": 0, "FehlerText": ""},
//     "Felder": {
//       "0201002": "38.400,00",
//       "0201003": "5.805,00",
//       "0101003": "14.03.1990"
//     }
//   }
//
// Kopf (the header, required):
//   VZ          the assessment year the data are for (a number, required)
//   Typ         0 a return's data: every field must be one of the table;
//               1 form test data: fields the table does not have are
//               passed over (optional, 0)
//   FehlerNr    non-zero when whoever wrote the data found them faulty
//               (optional, 0); the data are then not taken
//   FehlerText  what was faulty (optional)
// Felder: ELSTER identifier -> value, both texts. The identifiers are those
// of resources/elster/kennziffern.tsv; a value is the text a user would
// enter in the field (German dates and amounts, choices by their stored
// value). A key given twice in an object refuses the data (FieldTwice).
namespace KvoImport {

class DidoImportHeader
{
public:
    int getVZ() const { return m_vz; }
    int getTyp() const { return m_typ; }
    int getErrorNr() const { return m_errorNr; }
    QString getErrorMessage() const { return m_errorMessage; }

private:
    friend class Dido;
    int m_vz = 0;
    int m_typ = 0;
    int m_errorNr = 0;
    QString m_errorMessage;
};

class DidoImportInterface
{
public:
    enum ErrorCode {
        NoError = 0,
        UnknownInputType = 1,
        NotJson = 2,
        NoHeader = 3,
        NoAssessmentYear = 4,
        NoFields = 5,
        FieldNotText = 6,
        FieldTwice = 7,
    };
    // The German text of an error code of Dido::import.
    static QString mapErrorCode(int code);
};

class Dido
{
public:
    // Test data of one return's forms is read up to this size.
    static constexpr qint64 kMaxJsonBytes = 16 << 20;

    // Reads form test data; input type 0 is the JSON text above (the only
    // one). Answers a DidoImportInterface::ErrorCode; only with NoError are
    // the header and the fields (identifier -> value) filled.
    static int import(const QString& text, int inputType, DidoImportHeader& header, QMap<QString, QString>& fields);
};

// Stores the fields of form test data in the active case through the table
// of ELSTER identifiers, whole or not at all; each stored value carries the
// takeover's status bit (ElsterKennziffernTabelle::kTakeoverStatus). Data of
// another year than the program's (previousYear) are refused: the table is
// that of this year's forms. Form-test kind 1 passes over identifiers the
// table does not have. Each problem is an error line. Answers 0 when the
// values were stored.
class ElsterKennziffernImport
{
public:
    static int import(const QMap<QString, QString>& fields, bool previousYear, int kind);
};

} // namespace KvoImport
