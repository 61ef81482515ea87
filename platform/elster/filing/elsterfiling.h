#pragma once

#include "elster/history/kvoabgabedaten.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "elster/taxoffice/taxofficefolder.h"

#include <QDateTime>

class ElsterCertificate;
class TaxOfficeSubmission;

// Files a return with the local tax office: the return goes to the office's
// reception as a submission (taxofficesubmission.h: the filed values by data
// path, the computed result and a SHA-256 digest; with a certificate also
// its Ed25519 signature), which answers at once with the transfer ticket.
// The case's e-filing history records the filing (process kind 1, the
// return's owner, the ticket, the filing kind, the filed values and the
// computed balance; document 2 the return as PDF, document 4 a send report
// as PDF; without a certificate document 1, the cover letter the user signs
// and posts), and so does its filing list with the send report as RTF; the
// office's note for the owner ("note" of office.json) becomes the case's
// "AbgabeAbgabeElsterInfo" (the spouse's "AbgabeAbgabeElsterInfoGatte"; none
// clears the last one). Nothing is transmitted anywhere else. A VAT
// declaration (kvoElsterJahressteuerData::dataType 7 or 8) files its own
// values under its data type, without a computed result.
class ElsterFiling
{
public:
    // The filing as recorded (with its id); an empty one, with the German
    // reason, when the return has no form with values, the PIN does not
    // unlock the certificate's key or the office refuses the submission.
    // Then nothing is recorded and nothing is left in the outbox. Without a
    // certificate the filing is of kind 2, with one of kind 4.
    //
    // A return that asks for its notice electronically keeps the notice key
    // pair the reception makes (documents 5 and 6, the notice PIN, the
    // notice certificate type kBescheidZertifikatSchluesselpaar). While the
    // option "Printer" / "ElsterTestversandAnwender" is on, the filing is a
    // test the office does not process. With an item, the reception's answer
    // is written for it into a private temporary folder (trash type 0): the
    // return as PDF (the response's PDF), the send report as PDF and the key
    // files.
    static kvoAbgabeDaten file(const kvoElsterJahressteuerData& data, const TaxOfficeFolder& folder,
                               const ElsterCertificate* certificate, const QString& pin, QString* problem,
                               kvoElsterJahressteuerItem* item = nullptr);
    static constexpr int kBescheidZertifikatSchluesselpaar = 1;

    // The submission of the return, unsigned and without a ticket.
    static TaxOfficeSubmission submission(const kvoElsterJahressteuerData& data, int kind);
    // The return in the outbox's format without the filing's digest, ticket
    // and time: what "ELSTER-Daten als JSON exportieren" writes.
    static QByteArray returnJson(const kvoElsterJahressteuerData& data);
    // Adds the filing to the case's filing list (VNFallInfoXml) with its
    // send reports (RTF; none for a return put on the batch).
    static void recordInFilingList(const kvoElsterJahressteuerData& data, const kvoAbgabeDaten& filing,
                                   const QStringList& reports);
};
