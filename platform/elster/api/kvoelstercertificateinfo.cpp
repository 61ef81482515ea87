#include "elster/api/kvoelstercertificateinfo.h"

#include "gui/print/elstersignaturelist.h"

ElsterAPI::CertificateConfiguration kvoElsterCertificateInfo::getCertificateConfigurationFromOptions()
{
    const KVO::ElsterSignatureList::Entry chosen = KVO::ElsterSignatureList::chosen();
    return ElsterAPI::CertificateConfiguration(chosen.path, chosen.name);
}
