#pragma once

#include "elster/api/steuerbescheid.h"
#include "elster/taxoffice/taxofficefolder.h"

#include <QList>
#include <QStringList>

// The local tax office's answer to a filing: one file in its folder
// "inbox/bescheide", UTF-8 JSON, either
//
//   a notice: the notice JSON of steuerbescheid.h, "info": {"source":
//     "Finanzamt", "received": <when the office sent it>, "transferTicket":
//     <the filing's ticket>}, "meta": {"idnr": <the holder's identification
//     number>}; its record 0680000853 counts the changes (1, 4 and up for
//     an amended notice); file "<ticket>.json", "<ticket>-<n>.json" for
//     later ones;
//   a rejection: {"format": "fenu-ablehnung", "version": 1,
//     "transferTicket": <ticket>, "idnr": <holder>, "date": <ISO date>,
//     "reasons": [<text>, ...]}; file "<ticket>-ablehnung.json".
struct TaxOfficeAnswer
{
    static const QString kRejectionFormat;
    enum Kind { Notice, Rejection };

    Kind kind = Notice;
    QString fileName;
    QString ticket;
    QString idnr;
    ElsterAPI::Steuerbescheid notice;
    QStringList reasons;
    // False with the German reason when the file is neither (then the
    // fields may be empty).
    bool valid = false;
    QString problem;

    static QByteArray rejectionContent(const QString& ticket, const QString& idnr, const QDate& date,
                                       const QStringList& reasons);
    // Every "*.json" of the folder, in the order of the names.
    static QList<TaxOfficeAnswer> readAll(const TaxOfficeFolder& folder);
    static TaxOfficeAnswer fromContent(const QByteArray& content, const QString& fileName);
};
