/*
 * Wraps one assessment notice, derives a SHA-256 identifier from the text of its data and reports
 * each date set here to the list that holds it.
 */
#include "elster/notices/elsterbds.h"

#include "elster/notices/elsterbdsliste.h"

#include <QCryptographicHash>

ElsterBDS::ElsterBDS(const ElsterAPI::Steuerbescheid& bescheid) : m_bescheid(bescheid)
{
}

QString ElsterBDS::getKennung() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(getData().toString().toUtf8(), QCryptographicHash::Sha256).toHex());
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
    // Without a list, a change stays in the notice alone.
    if (m_list)
        m_list->changed();
}
