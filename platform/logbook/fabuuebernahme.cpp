#include "logbook/fabuuebernahme.h"

#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/hortelprojectinfoprogramdata.h"
#include "core/case/steuer.h"
#include "core/project/programmode.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The logbook's tables in the order they are written: what a record names
// comes first. Per table the columns are copied as they are, but for those
// that name a record of a part left behind.
struct Tabelle
{
    const char* name;
    bool FabuUebernahme::Teile::*teil;
};

const Tabelle kTabellen[] = {
    {"fabuFahrer", &FabuUebernahme::Teile::fahrer},
    {"fabuOrte", &FabuUebernahme::Teile::orte},
    {"fabuFahrzeuge", &FabuUebernahme::Teile::fahrzeuge},
    {"fabuGeschaeftspartner", &FabuUebernahme::Teile::geschaeftspartner},
    {"fabuRouten", &FabuUebernahme::Teile::routen},
    {"fabuZwecke", &FabuUebernahme::Teile::zwecke},
    {"fabuKostenarten", &FabuUebernahme::Teile::kostenarten},
    {"fabuRegelmaessig", &FabuUebernahme::Teile::regelmaessig},
};

FabuUebernahme::Anzahl anzahlIn(const FabuDB& db)
{
    const auto count = [&db](const char* table, const char* where = "") {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(QLatin1String(table), QLatin1String(where))).toInt();
    };
    FabuUebernahme::Anzahl anzahl;
    anzahl.fahrzeuge = count("fabuFahrzeuge");
    anzahl.fahrer = count("fabuFahrer");
    anzahl.geschaeftspartner = count("fabuGeschaeftspartner");
    anzahl.orte = count("fabuOrte");
    anzahl.routen = count("fabuRouten");
    anzahl.zwecke = count("fabuZwecke");
    anzahl.kostenarten = count("fabuKostenarten");
    anzahl.regelmaessig = count("fabuRegelmaessig", "WHERE Naechste <> ''");
    return anzahl;
}

} // namespace

QString FabuUebernahme::Anzahl::text(const Teile& teile) const
{
    QStringList parts;
    const auto add = [&parts](bool taken, int n, const char* one, const char* many) {
        if (taken)
            parts.append(QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many)));
    };
    add(teile.fahrzeuge, fahrzeuge, "Fahrzeug", "Fahrzeuge");
    add(teile.fahrer, fahrer, "Fahrer", "Fahrer");
    add(teile.geschaeftspartner, geschaeftspartner, "Geschäftspartner", "Geschäftspartner");
    add(teile.orte, orte, "Ort", "Orte");
    add(teile.routen, routen, "Route", "Routen");
    add(teile.zwecke, zwecke, "Zweck", "Zwecke");
    add(teile.kostenarten, kostenarten, "Kostenart", "Kostenarten");
    add(teile.regelmaessig, regelmaessig, "regelmäßige Kosten", "regelmäßige Kosten");
    return parts.isEmpty() ? QStringLiteral("nichts") : parts.join(QStringLiteral(", "));
}

FabuUebernahme::FabuUebernahme(const QString& path, int jahr, ProjektIndex slot) : m_slot(slot)
{
    const QString name = QFileInfo(path).fileName();
    const HortelProjectInfo info(path);
    const HortelProjectInfoProgramData* program = info.getProgramInfoPtr();
    if (!info.valid() || !program) {
        m_fehler = QStringLiteral("Die Datei \"%1\" ist kein Fall dieses Programms.").arg(name);
    } else if ((program->programMode & quint32(PROGRAM_MODE::FAHRTENBUCH)) == 0) {
        m_fehler = QStringLiteral("Die Datei \"%1\" ist kein Fahrtenbuch.").arg(name);
    } else if (program->taxYear != jahr - 1) {
        m_fehler = QStringLiteral("Die Datei \"%1\" ist das Fahrtenbuch %2, nicht das des Vorjahres %3.")
                       .arg(name)
                       .arg(program->taxYear)
                       .arg(jahr - 1);
    } else if (!m_slot.isValid() || GetSteuerPtr(m_slot)) {
        m_fehler = QStringLiteral("Es kann kein weiterer Fall geöffnet werden.");
    } else {
        m_geladen = CaseStore::load(path, m_slot, 1, nullptr, 0) >= 0;
        if (!m_geladen || !quelle())
            m_fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(name);
    }
}

FabuUebernahme::~FabuUebernahme()
{
    if (m_geladen)
        DeleteSteuerPtr(m_slot);
}

FabuDB* FabuUebernahme::quelle() const
{
    FabuGlobal* logbook = m_fehler.isEmpty() ? GetFabuGlobalExternal(m_slot.slot()) : nullptr;
    return logbook ? logbook->database() : nullptr;
}

FabuUebernahme::Anzahl FabuUebernahme::vorhanden() const
{
    const FabuDB* db = quelle();
    return db ? anzahlIn(*db) : Anzahl();
}

bool FabuUebernahme::uebernehmen(FabuDB& ziel, const Teile& teile, Anzahl* anzahl) const
{
    const FabuDB* source = quelle();
    if (!source)
        return false;
    FabuDB::Transaction transaction(ziel);
    QSqlQuery write = ziel.query();
    for (const Tabelle& tabelle : kTabellen) {
        if (!ziel.exec(write, QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabelle.name))))
            return false;
    }
    ziel.exec(write, QStringLiteral("DELETE FROM fabuFahrten"));
    ziel.exec(write, QStringLiteral("DELETE FROM fabuKosten"));
    ziel.exec(write, QStringLiteral("DELETE FROM fabuTanken"));
    for (const Tabelle& tabelle : kTabellen) {
        if (!(teile.*tabelle.teil))
            continue;
        const QString table = QLatin1String(tabelle.name);
        QSqlQuery read = source->query();
        if (!source->exec(read, QStringLiteral("SELECT * FROM %1").arg(table)))
            return false;
        while (read.next()) {
            QVariantList values;
            QStringList marks;
            for (int i = 0; i < read.record().count(); ++i) {
                values.append(read.value(i));
                marks.append(QStringLiteral("?"));
            }
            if (!ziel.exec(write, QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(table, marks.join(QLatin1Char(','))), values))
                return false;
        }
    }
    // A vehicle starts where its last trip of last year ended.
    if (teile.fahrzeuge) {
        QSqlQuery last = source->query();
        if (!source->exec(last, QStringLiteral("SELECT FahrzeugID, MAX(KilometerstandAnkunft) FROM fabuFahrten WHERE geloescht = 0 "
                                               "GROUP BY FahrzeugID")))
            return false;
        while (last.next()) {
            if (!ziel.exec(write, QStringLiteral("UPDATE fabuFahrzeuge SET Anfangskilometerstand = MAX(Anfangskilometerstand, ?) "
                                                 "WHERE FahrzeugID = ?"),
                           {last.value(1), last.value(0)}))
                return false;
        }
    }
    // What names a record left behind names none, or stays behind itself.
    const QStringList loose{
        QStringLiteral("UPDATE fabuFahrzeuge SET HalterID = 0 WHERE HalterID NOT IN (SELECT FahrerID FROM fabuFahrer)"),
        QStringLiteral("UPDATE fabuFahrzeuge SET StandardFahrerID = 0 WHERE StandardFahrerID NOT IN (SELECT FahrerID FROM fabuFahrer)"),
        QStringLiteral("UPDATE fabuGeschaeftspartner SET OrtID = 0 WHERE OrtID NOT IN (SELECT OrtID FROM fabuOrte)"),
        QStringLiteral("DELETE FROM fabuRouten WHERE Start NOT IN (SELECT OrtID FROM fabuOrte) OR Ziel NOT IN (SELECT OrtID FROM fabuOrte)"),
        QStringLiteral("DELETE FROM fabuRegelmaessig WHERE Naechste = '' OR FahrzeugID NOT IN (SELECT FahrzeugID FROM fabuFahrzeuge)"),
        QStringLiteral("UPDATE fabuRegelmaessig SET KostenartID = 0 WHERE KostenartID NOT IN (SELECT KostenartID FROM fabuKostenarten)"),
    };
    for (const QString& sql : loose) {
        if (!ziel.exec(write, sql))
            return false;
    }
    if (!transaction.commit())
        return false;
    if (anzahl)
        *anzahl = anzahlIn(ziel);
    return true;
}
