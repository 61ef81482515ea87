#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The state of the tax-data retrieval service of one storage account, kept
// in the account as the record "abrufstatus":
//
//   {"format": 1, "key": <text>, "account": <text>, "status": 0|1|2,
//    "entries": [{"person": 0|1, "steuerIdNr": <text>, "status": <text>}]}
//
// status: 0 not set up, 1 registered and waiting for the unlock codes,
// 2 active. key and account are those of the retrieval at the tax office;
// an entry names a registered person (0 taxpayer, 1 spouse) by tax
// identification number with the office's status text ("genehmigt").
struct vnAbrufStatusEntry
{
    int person = 0;
    QString steuerIdNr;
    QString status;

    bool operator==(const vnAbrufStatusEntry& other) const
    {
        return person == other.person && steuerIdNr == other.steuerIdNr && status == other.status;
    }
};

struct vnAbrufStatus
{
    enum Status { NotSetUp = 0, CodesPending = 1, Active = 2 };

    QString key;
    QString account;
    int status = NotSetUp;
    QList<vnAbrufStatusEntry> entries;

    static QString recordName() { return QStringLiteral("abrufstatus"); }

    QByteArray toJson() const;
    // An unreadable record or a status outside 0..2 gives false (NotSetUp);
    // entries without a tax number or with an unknown person are skipped.
    static bool fromJson(const QByteArray& json, vnAbrufStatus& out);
};
