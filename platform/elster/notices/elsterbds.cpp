#include "elster/notices/elsterbds.h"

#include "elster/notices/elsterbdsliste.h"

ElsterBDS::ElsterBDS(const ElsterAPI::Steuerbescheid& bescheid) : m_bescheid(bescheid)
{
}

void ElsterBDS::setBescheiddatum(const QDate& date)
{
    m_bescheid.setBescheiddatum(date);
    changed();
}

void ElsterBDS::setUebermittlungsZeitpunkt(const QDateTime& time)
{
    m_bescheid.setUebermittlungsZeitpunkt(time);
    changed();
}

void ElsterBDS::changed()
{
    if (m_list)
        m_list->changed();
}
