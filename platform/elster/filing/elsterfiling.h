#pragma once

#include "elster/history/kvoabgabedaten.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "elster/taxoffice/taxofficefolder.h"

#include <QDateTime>

// Files a return with the local tax office: the return goes into the tax
// office's outbox as one JSON file (readable by the user only), and the case's
// e-filing history records the filing (process kind 1, the return's owner,
// the transfer ticket, document 2 the return as PDF, document 4 a send
// report as PDF that says where the return went). Nothing is transmitted
// anywhere else.
//
// Outbox file "<ticket>.json":
//   {"format": "fenu-abgabe", "version": 1, "transferTicket": "FA-...",
//    "submitted": <ISO time>, "year": 2017, "owner": <1|2|3>,
//    "title": <text>, "persons": [<text>], "noticeReturn": <bool>,
//    "noticeEmail": <text>,
//    "forms": [{"title": <text>, "rows": [{"section": <text>} |
//                                         {"label": <text>, "value": <text>}]}]}
class ElsterFiling
{
public:
    // The filing as recorded (with its id); an empty one, with the German
    // reason, when the return has no form with values or the outbox cannot
    // take it. Then nothing is recorded and nothing is left in the outbox.
    static kvoAbgabeDaten file(const kvoElsterJahressteuerData& data, const TaxOfficeFolder& folder, QString* problem);

    static QByteArray outboxContent(const kvoElsterJahressteuerData& data, const QString& ticket, const QDateTime& time);
    // The return in the same format without the filing's ticket and time:
    // what "ELSTER-Daten als JSON exportieren" writes.
    static QByteArray returnJson(const kvoElsterJahressteuerData& data);
};
