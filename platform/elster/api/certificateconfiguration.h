#pragma once

namespace ElsterAPI {

// The certificate a filing is signed with. The local tax office takes no
// certificates (kvoElsterTaxData::isAuthenticationNecessary is always
// false), so there is nothing to configure.
class CertificateConfiguration
{
};

} // namespace ElsterAPI
