#pragma once

#include "elster/taxoffice/taxofficefolder.h"

#include <QByteArray>
#include <QString>

class ElsterCertificate;
class TaxOfficeObjection;
class TaxOfficeSubmission;

// The reception of the local tax office: takes a submission
// (taxofficesubmission.h), checks its digest, and for a filing with
// certificate that the certificate is the one the office registered for the
// holder (taxofficecertificates.h) and that it signed the digest. A taken
// submission goes into the outbox as "<ticket>.json" with its transfer
// ticket and the time it came; the ticket is the answer, at once. The office
// answers later (tools/taxoffice).
class TaxOfficeReception
{
public:
    // The transfer ticket, or empty with the German reason; a refused
    // submission leaves nothing in the outbox.
    static QString receive(const TaxOfficeFolder& folder, const QByteArray& content, QString* problem);
    // The checks of receive alone: the submission read, or false with the
    // German reason. The office checks again what it processes.
    static bool check(const TaxOfficeFolder& folder, const QByteArray& content, TaxOfficeSubmission* submission,
                      QString* problem);
    // Takes an objection (taxofficeobjection.h) only from the holder of the
    // notice it answers: the filing of its notice ticket is in the outbox,
    // filed for the objection's identification number, and the certificate
    // the office registered for that number signed the objection. It goes
    // into the folder "einsprueche" as "<ticket>.json"; the ticket ("EA-")
    // is the answer. Empty with the German reason; nothing is left then.
    static QString receiveObjection(const TaxOfficeFolder& folder, const QByteArray& content, QString* problem);
    static bool checkObjection(const TaxOfficeFolder& folder, const QByteArray& content, TaxOfficeObjection* objection,
                               QString* problem);
    // The notice key pair the office makes for a taken submission that asks
    // for its notice electronically: a key of the holder (our certificate
    // format) locked with the notice PIN, the filer's own or, without one,
    // six random digits. False with the German reason.
    static bool makeNoticeKey(const TaxOfficeSubmission& submission, const QString& ticket, QString* pin,
                              ElsterCertificate* key, QString* problem);
    // The office's note that comes back with every ticket: "note" of
    // "office.json" (plain text, at most 4000 characters); empty when there is
    // none or the file cannot be read.
    static QString note(const TaxOfficeFolder& folder);
    // The office takes no filings for now: "blocked" true in "office.json"
    // (false when there is none or the file cannot be read).
    static bool isBlocked(const TaxOfficeFolder& folder);
};
