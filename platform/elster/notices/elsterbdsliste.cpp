#include "elster/notices/elsterbdsliste.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "elster/notices/losst.h"

#include <QDateTime>

ElsterBDSListe_::ElsterBDSListe_(Losst_* group, int index) : m_group(group), m_owner(index + 1)
{
}

int ElsterBDSListe_::GetAktuellerBescheidNr() const
{
    int current = -1;
    for (int i = 0; i < m_list.count(); ++i) {
        if (current < 0 || m_list.at(i)->getBescheiddatum() >= m_list.at(current)->getBescheiddatum())
            current = i;
    }
    return current;
}

bool ElsterBDSListe_::append(ElsterBDS* bescheid)
{
    if (!bescheid)
        return false;
    if (bescheid->m_bescheid.toJson(QJsonDocument::Compact).size() > ElsterAPI::Steuerbescheid::kMaxJsonBytes) {
        vn_logWarning(QStringLiteral("Steuerbescheid zu groß für die Falldatei, nicht übernommen"));
        delete bescheid;
        return false;
    }
    bescheid->m_rowId = m_group->steuer()->newRecordId(CaseRecordTables::kNotices);
    const QDateTime now = QDateTime::currentDateTime();
    bescheid->m_created = now.toString(Qt::ISODate);
    m_group->steuer()->setProperty(QStringLiteral("AbgabeBescheidabholungAmDatum"), DatenTyp(now.date()));
    restore(bescheid);
    changed();
    return true;
}

void ElsterBDSListe_::restore(ElsterBDS* bescheid)
{
    bescheid->m_list = this;
    m_list.append(bescheid);
}

void ElsterBDSListe_::changed()
{
    m_group->steuer()->SetSichernNoetig();
}
