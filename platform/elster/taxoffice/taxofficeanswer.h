#pragma once

#include "elster/api/steuerbescheid.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "gui/widgets/backgroundread.h"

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
    // The bytes of the file.
    qint64 size = 0;

    static QByteArray rejectionContent(const QString& ticket, const QString& idnr, const QDate& date,
                                       const QStringList& reasons);
    // Every "*.json" of the folder, one at a time in the order of the names,
    // handed to take, which keeps what it needs of it: one file is held at a
    // time. take returns false to stop; progress hears the files done of all
    // and stops the reading with false. False when either stopped it.
    static bool readEach(const TaxOfficeFolder& folder, const std::function<bool(TaxOfficeAnswer&)>& take,
                         const BackgroundProgress& progress = BackgroundProgress());
    static TaxOfficeAnswer fromContent(const QByteArray& content, const QString& fileName);
};
