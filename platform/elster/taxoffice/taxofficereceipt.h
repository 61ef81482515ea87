#pragma once

#include "kvoservices/message/messagetext.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

class FormCatalog;
struct FieldDef;
struct RecordDef;

// A receipt of pre-filled tax-office data (a wage certificate, a pension
// notice, ...) as the local tax office delivers it: one JSON file in its
// inbox (taxofficefolder.h), UTF-8, at most kMaxFileBytes:
//
//   {
//     "format": "fenu-beleg",
//     "version": 1,
//     "id": "LSTB-2017-0001",            unique among the receipts; 1..64 of
//                                        A-Z a-z 0-9 . _ -
//     "kind": "Lohnsteuerbescheinigung", what it is, 1..100 characters
//     "year": 2017,                      the tax year it belongs to
//     "idnr": "12345678903",             the identification number of the
//                                        person it is for (11 digits)
//     "sender": "Muster GmbH",           who issued it (may be left out)
//     "values": {                        at least one value
//       "N_[M]\\N0001_\\n1_Bruttoarbeitslohn": "42000.00",
//       "N_[M]\\N0001_\\n1_Steuerklasse": 1
//     }
//   }
//
// A value is named by a field of the form catalogue (resources/forms,
// platform/interview): the data path of its record as the catalogue writes
// it, a backslash, and the field's name. In a record kept per person [M]
// stands for the receipt's person (the spouse's values go below [F]). Only
// fields a user may enter are allowed: not derived ones, not those of list
// entries. A value is a JSON string in the stored text form of the field's
// type ("1234.56", "2017-12-31", "1"), or a JSON number or true/false.
class TaxOfficeReceipt
{
public:
    static constexpr int kMaxFileBytes = 256 * 1024;
    static const QString kFormat;

    QString id;
    QString kind;
    int year = 0;
    QString idnr;
    QString sender;
    // Field path -> value in the stored text form of the field's type.
    QList<QPair<QString, QString>> values;
    // Where it was read: the inbox file's name and the SHA-256 of its
    // content (hexadecimal).
    QString fileName;
    QString hash;

    QJsonObject toJson() const;
    // The file's content (indented JSON).
    QByteArray toFileContent() const;

    // Reads and checks a receipt. On failure the answer is false with the
    // reason (values of the file in it as literals); the fields read up to
    // then (id, idnr, year) are filled where they could be.
    static bool read(const QByteArray& content, const FormCatalog& catalog, TaxOfficeReceipt* receipt,
                     KvoServices::MessageText* problem);
    static bool fromJson(const QJsonObject& object, const FormCatalog& catalog, TaxOfficeReceipt* receipt,
                         KvoServices::MessageText* problem);

    // The catalogue's field of a field path that a receipt may fill (with its
    // record); null when there is none.
    static const FieldDef* fieldOf(const FormCatalog& catalog, const QString& fieldPath,
                                   const RecordDef** record = nullptr);
    // The data path in a case of a field path for the person (0 taxpayer,
    // 1 spouse).
    static QString casePath(const FormCatalog& catalog, const QString& fieldPath, int person);
    // The identification number without blanks.
    static QString normalizedIdNr(const QString& text);
};
