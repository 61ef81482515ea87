#pragma once

#include "elster/taxoffice/taxofficefolder.h"

#include <QJsonObject>

class ElsterCertificate;

// The certificates the local tax office issued: the public part of each
// (ElsterCertificate::publicPart), one file "<idnr>.json" in the office's
// folder "zertifikate". One certificate per identification number: issuing
// another replaces the registration, and the earlier certificate is then
// unknown to the office.
//
// The office's test certificate ("fenu-taxoffice certificate --test") is
// registered under the identification number kTestIdNr: a filing it signs
// is taken for any holder and is a test the office does not process.
class TaxOfficeCertificates
{
public:
    static const QString kTestIdNr;

    static bool registerCertificate(const TaxOfficeFolder& folder, const ElsterCertificate& certificate,
                                    QString* problem);
    // The registered public part for the identification number; empty when
    // there is none (or it does not read).
    static QJsonObject registered(const TaxOfficeFolder& folder, const QString& idnr);
    // The certificate a filing names is the registered test certificate.
    static bool isTestCertificate(const TaxOfficeFolder& folder, const QJsonObject& certificate);
};
