#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class FabuDB;

// The logbook's lists that trips name by text (fabudb.h): places,
// business partners, purposes and routes. A trip stored by a window or an
// import adds what it names, each once, so that later trips are offered it.
class FabuListen
{
public:
    explicit FabuListen(FabuDB& db) : m_db(db) {}

    // A route joins with the distance of this trip (in kilometres) when its
    // start and destination are known places.
    void ausFahrt(const QString& start, const QString& ziel, const QString& ueber, const QString& partner,
                  const QString& zweck, qint64 entfernung);
    // Every stored trip's texts, as ausFahrt (after an import that wrote
    // trips of its own).
    void ausAllenFahrten();

private:
    qint64 ort(const QString& name);
    qint64 neu(const QString& table, const QString& key, const QStringList& columns, const QVariantList& values);

    FabuDB& m_db;
};
