#pragma once

#include "core/cloud/abrufstatus.h"
#include "elster/retrieval/retrievalpersons.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "kvoservices/message/messagetext.h"

#include <QMap>

// The set-up of the retrieval service for the logged-in storage account,
// without windows: the persons are registered at the tax office (status 1,
// each entry "beantragt"; the office sends each an unlock letter), then the
// letters' codes are entered (an entry unlocked is "genehmigt"; status 2
// once every entry is). The status is the account's record
// (vnTolmCloudUtils::loadAbrufStatus/saveAbrufStatus).
class AstEinrichtung
{
public:
    static QString requestedState() { return QStringLiteral("beantragt"); }
    static QString unlockedState() { return QStringLiteral("genehmigt"); }

    explicit AstEinrichtung(const TaxOfficeFolder& office = TaxOfficeFolder()) : m_office(office) {}

    // The account's status as stored (NotSetUp without a session).
    vnAbrufStatus status() const;
    // The persons with the state the status gives them ("Freischaltcode
    // fehlt", "freigeschaltet", "nicht angemeldet").
    QList<RetrievalPerson> withStates(QList<RetrievalPerson> persons) const;

    // Registers the persons whose number can be matched and stores status 1.
    // False with the reason (nobody to register, no session, the office).
    bool registerPersons(const QList<RetrievalPerson>& persons, KvoServices::MessageText* problem);

    struct UnlockResult
    {
        int unlocked = 0;    // entries unlocked now
        QStringList wrong;   // numbers whose code was refused
        bool complete = false; // status 2 was stored
        KvoServices::MessageText problem; // a failure beyond wrong codes
    };
    // The codes entered, by identification number, for the entries still
    // pending; an empty code is skipped. A registration the office no longer
    // knows sets the status back to 0, so that the persons can register anew.
    UnlockResult unlock(const QMap<QString, QString>& codes);

private:
    bool save(const vnAbrufStatus& status, KvoServices::MessageText* problem) const;

    TaxOfficeFolder m_office;
};
