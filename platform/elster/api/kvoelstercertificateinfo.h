#pragma once

#include "elster/api/certificateconfiguration.h"

// The certificate the user chose for filing with a signature
// (KVO::ElsterSignatureList); empty when none is set up.
class kvoElsterCertificateInfo
{
public:
    static ElsterAPI::CertificateConfiguration getCertificateConfigurationFromOptions();
};
