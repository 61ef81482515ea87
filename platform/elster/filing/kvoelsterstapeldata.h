#pragma once

#include "elster/preview/kvoelsterjahressteuerdata.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The ELSTER batch: returns prepared for filing, kept in a private folder of
// the user's data ("elster-stapel", 0700) until they are sent. One row is
// one file "<id>.json" (0600):
//
//   {"format": "fenu-stapel", "version": 1,
//    "id": <the row's id>, "owner": <1 taxpayer | 2 spouse | 3 both>,
//    "person": <the names>, "steuernummer": <the tax number>,
//    "title": <"Einkommensteuererklärung 2017">,
//    "stored": <ISO time>, "printed": <ISO time or "">,
//    "sent": <ISO time or "">, "ticket": <the transfer ticket or "">,
//    "submission": <base64 of the submission as the office takes it, without
//                   certificate (taxofficesubmission.h)>,
//    "pdf": <base64 of the return as PDF, for printing>,
//    "sha256": <hexadecimal SHA-256 of the submission's and the PDF's bytes>}
//
// A row whose file cannot be read or whose bytes fail their digest is
// damaged: it shows, but is never sent or printed.
class kvoElsterStapelData
{
public:
    struct Row
    {
        QString id;
        int owner = 0;
        QString person;
        QString steuernummer;
        QString title;
        QDateTime stored;
        QDateTime printed;
        QDateTime sent;
        QString ticket;
        bool damaged = false;
    };

    // The batch in the user's data folder.
    kvoElsterStapelData();
    // The batch in the folder (tests).
    explicit kvoElsterStapelData(const QString& folder);

    QString folder() const { return m_folder; }

    // Puts the return on the batch and records it in its case (the e-filing
    // history as process kind 7 and the filing list). The row's id, or empty
    // with the German reason.
    QString storeProjekt(const kvoElsterJahressteuerData& data, QString* problem);
    // The rows, oldest first.
    QList<Row> rows() const;
    // Sends the row's return to the local tax office: its ticket, or empty
    // with the German reason (damaged, already sent, refused by the office).
    QString send(const QString& id, QString* problem);
    // The return as PDF, for printing; empty for a damaged row.
    QByteArray pdf(const QString& id) const;
    bool markPrinted(const QString& id);
    bool remove(const QString& id);

private:
    QString rowPath(const QString& id) const;

    QString m_folder;
};
