#pragma once

#include "elster/taxoffice/taxofficeenvelope.h"
#include "gui/print/epa.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// One filed return as the program hands it to the local tax office: a file of
// its outbox in the office's envelope (taxofficeenvelope.h):
//
//   {"format": "fenu-abgabe", "version": 2,
//    "submission": {
//       "year": 2017,
//       "kind": 2 | 4,                2 ELSTER without certificate (the cover
//                                     letter is signed and posted), 4 with one
//       "owner": 1 | 2 | 3,           taxpayer, spouse, both jointly
//       "idnr": "41673011925",        the holder: the filing person's number
//                                     (the taxpayer's for a joint return)
//       "persons": [{"idnr": <text>, "name": <text>}],   taxpayer first
//       "steuernummer": <text>,       the tax number as entered
//       "ElsterBescheidrueck": <bool>, the notice is to come back electronically
//       "noticeEmail": <text>,
//       "title": <text>,
//       "values": {<data path>: <stored text>, ...},   the filed values: the
//                                     case's values of the filed forms, by the
//                                     data path of their field
//       "result": {"balance": "-123.45", the computed balance: positive a
//                                     back payment, negative a refund
//                  "incomeTax": "1234.00"},  the income tax assessed
//       "forms": [{"title", "rows": [{"section"} | {"label", "value"}]}],
//       "test": true,                 only in a test filing (the filer's
//                                     "ElsterTestversandAnwender"): the office
//                                     takes it and does not process it
//       "dataType": 7 | 8             only for another return than the
//                                     income-tax return (EPA_::ElsterSteuerart:
//                                     7 a VAT advance declaration, 8 its
//                                     permanent extension; "values" then the
//                                     declaration's, "result" empty): the
//                                     office files it without a notice
//    },
//    "digest": <hexadecimal SHA-256 of the "submission" object in compact
//               JSON (keys sorted, as Qt writes it)>,
//    "signature": {"algorithm": "Ed25519",      only with kind 4: over the
//                  "value": <base64>,           digest's text
//                  "certificate": {"idnr", "name", "publicKey"}},
//    "transferTicket": "FA-...", "received": <ISO time>}   added by the
//                                                 reception, not in the digest
class TaxOfficeSubmission : public TaxOfficeSeal
{
public:
    static const QString kFormat;
    static constexpr int kVersion = 2;
    static constexpr int kMaxFileBytes = TaxOfficeEnvelope::kMaxFileBytes;
    enum Kind { WithoutCertificate = 2, WithCertificate = 4 };

    struct Person
    {
        QString idnr;
        QString name;
    };

    int year = 0;
    int kind = WithoutCertificate;
    int owner = 3;
    QString idnr;
    QList<Person> persons;
    QString steuernummer;
    bool bescheidRueck = true;
    QString noticeEmail;
    QString title;
    QMap<QString, QString> values;
    QString balance;
    QString incomeTax;
    QJsonArray forms;
    bool test = false;
    int dataType = EPA_::Einkommensteuer;
    // The seal: signed for kind 4 (signSubmission); ticket and time set by
    // the reception.

    QJsonObject payload() const;
    // The hexadecimal SHA-256 of the payload, which a signature signs.
    QString digest() const;
    QByteArray toFileContent() const;
    // A VAT advance declaration or its permanent extension: filed without
    // a notice.
    bool isVatDeclaration() const;

    // Reads a submission and checks its format and digest (not the
    // signature: that is the reception's); false with the German reason.
    static bool read(const QByteArray& content, TaxOfficeSubmission* submission, QString* problem);
};
