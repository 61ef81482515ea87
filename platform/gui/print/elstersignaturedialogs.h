#pragma once

class QWidget;

namespace KVO {

// The dialogs of the certificate list (ElsterSignatureList): the option
// boxes of "ElsterSigPath" (pick a certificate file and name it) and
// "ElsterSigArt" (rename or remove the certificates set up). They run
// through the user-interaction seam; true when the list changed.
namespace ElsterSignatureDialogs {

bool addCertificate(QWidget* parent);
bool manageCertificates(QWidget* parent);

} // namespace ElsterSignatureDialogs

} // namespace KVO
