#pragma once

#include "elster/taxoffice/taxofficefolder.h"

#include <QJsonObject>

class ElsterCertificate;

// The certificates the local tax office issued: the public part of each
// (ElsterCertificate::publicPart), one file "<idnr>.json" in the office's
// folder "zertifikate". One certificate per identification number: issuing
// another replaces the registration, and the earlier certificate is then
// unknown to the office.
class TaxOfficeCertificates
{
public:
    static bool registerCertificate(const TaxOfficeFolder& folder, const ElsterCertificate& certificate,
                                    QString* problem);
    // The registered public part for the identification number; empty when
    // there is none (or it does not read).
    static QJsonObject registered(const TaxOfficeFolder& folder, const QString& idnr);
};
