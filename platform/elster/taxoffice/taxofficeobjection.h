#pragma once

#include "elster/taxoffice/taxofficeenvelope.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// An objection against a notice as the program hands it to the local tax
// office: a file of its folder "einsprueche" in the office's envelope
// (taxofficeenvelope.h):
//
//   {"format": "fenu-einspruch", "version": 1,
//    "objection": {
//       "notice": <transfer ticket of the filing whose notice it answers>,
//       "idnr": <the holder's identification number (the certificate's)>,
//       "owner": 1 | 2 | 3,
//       "steuernummer": <ELSTER tax number of the notice>,
//       "bescheiddatum": "2018-05-17",
//       "aussetzung": <bool: suspension of enforcement requested>,
//       "test": <bool: a test send the office does not process>,
//       "reasons": [{"title", "text" (HTML)}]   "Allgemein", one per
//                                               deviation, "Abschluss"
//    },
//    "digest": <hexadecimal SHA-256 of the "objection" object in compact JSON>,
//    "signature": {"algorithm": "Ed25519", "value": <base64 over the digest's
//                  text>, "certificate": {"idnr", "name", "publicKey"}},
//    "transferTicket": "EA-...", "received": <ISO time>}   added by the
//                                                 reception, not in the digest
//
// An objection is always signed: the office takes it only from the holder of
// the notice (TaxOfficeReception::receiveObjection).
class TaxOfficeObjection : public TaxOfficeSeal
{
public:
    static const QString kFormat;
    static constexpr int kVersion = 1;
    static constexpr int kMaxFileBytes = TaxOfficeEnvelope::kMaxFileBytes;

    QString notice;
    QString idnr;
    int owner = 1;
    QString steuernummer;
    QString bescheiddatum;
    bool aussetzung = false;
    bool test = false;
    QJsonArray reasons;

    QJsonObject payload() const;
    QString digest() const;
    QByteArray toFileContent() const;

    // Reads an objection and checks its format and digest (the signature is
    // the reception's); false with the German reason.
    static bool read(const QByteArray& content, TaxOfficeObjection* objection, QString* problem);
};
