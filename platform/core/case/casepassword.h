#pragma once

#include <QString>

class Steuer;

// The password of a case. A case never keeps the password itself: its
// property "FallPasswort" holds a salted digest (PasswordDigest) and
// "FallPasswortschutz" reads "aktiviert" while the protection is on. The
// digest travels with the case in its file and, while the case is active, in
// the options section "FileProperties", which never reaches the option file.
namespace CasePassword {

const QString kDigestProperty = QStringLiteral("FallPasswort");
const QString kProtectionProperty = QStringLiteral("FallPasswortschutz");
const QString kProtectionOn = QStringLiteral("aktiviert");

// The case's digest; empty when the case has no password (or for no case).
QString digestOf(const Steuer* steuer);
// Protects the case with the password (a fresh digest); an empty password
// removes the protection.
void setPassword(Steuer* steuer, const QString& password);
// Whether the password fits the digest.
bool matches(const QString& digest, const QString& password);

// The state of one password question before a load ("Private"/"TempPasswort":
// the digest the user was asked for; "Private"/"PasswortAbgefragt": the
// question was passed). Session values only, never stored in the option file.
QString vettedDigest();
bool wasQueryPassed();
void clearQueryState();

} // namespace CasePassword
