#pragma once

#include "elster/history/kvoabgabedaten.h"
#include "elster/objection/kvoelstereinspruchdata.h"
#include "elster/taxoffice/taxofficefolder.h"

#include <QDateTime>

class ElsterCertificate;
class Steuer;
class TaxOfficeObjection;

// Sends an objection to the local tax office: signed with the holder's
// certificate (taxofficeobjection.h), taken by the office's reception only
// from the holder of the notice; the case's e-filing history records it
// (process kind 9, the objection whatever its way; the ticket; the preview
// PDFs as documents 9). Nothing is transmitted anywhere else.
class ElsterEinspruchFiling
{
public:
    // Whether the notice of the objection came through ELSTER (only then can
    // the objection go that way); else false with the German reason, before
    // anyone is asked for a PIN.
    static bool canFile(const kvoElsterEinspruchData& data, QString* problem);

    // The objection as recorded, or an empty one with the German reason
    // (the PIN does not unlock the key, the office refuses it); then nothing
    // is recorded and nothing left with the office.
    static kvoAbgabeDaten file(const kvoElsterEinspruchData& data, Steuer& steuer, const TaxOfficeFolder& folder,
                               const ElsterCertificate& certificate, const QString& pin, QString* problem);

    // The German title of an objection made at that time, as the filing
    // history, the letter and the e-mail name it.
    static QString title(const QDateTime& time);

    // The objection unsigned and without a ticket, for the holder.
    static TaxOfficeObjection objection(const kvoElsterEinspruchData& data, const QString& idnr);
};
