#include "logbook/fabuglobal.h"

#include "logbook/fabudb.h"
#include "logbook/faburegelmaessig.h"

#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/global/casedatabasesource.h"
#include "core/project/programmode.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"

namespace {

const QString kKeeper = QStringLiteral("FabuGlobal");

FabuGlobal* keptBy(const Steuer* steuer)
{
    return steuer ? static_cast<FabuGlobal*>(steuer->recordKeeper(kKeeper)) : nullptr;
}

bool isLogbookCase(const Steuer& steuer)
{
    return (steuer.programMode() & quint32(PROGRAM_MODE::FAHRTENBUCH)) != 0;
}

FabuGlobal* keptOrMade(Steuer& steuer)
{
    if (FabuGlobal* kept = keptBy(&steuer))
        return kept;
    if (!isLogbookCase(steuer))
        return nullptr;
    return static_cast<FabuGlobal*>(steuer.addRecordKeeper(kKeeper, std::make_unique<FabuGlobal>(&steuer)));
}

} // namespace

// The logbook database travels with the case file: read into the working
// copy inside every load, written back inside every save.
class FabuGlobalLoad
{
public:
    static bool read(CaseFileConnection& file, Steuer& steuer)
    {
        // Without a journey in the file no working copy is made (an empty
        // one would be dropped).
        if (!CaseFileFormat::holdsRows(file, CaseFileFormat::logbookTables()))
            return true;
        auto db = std::make_unique<FabuDB>();
        if (!db->isValid() || !db->readFrom(file))
            return false;
        if (db->isEmpty())
            return true;
        FabuGlobal* logbook = keptOrMade(steuer);
        if (!logbook)
            return true;
        db->setChangeHandler([&steuer] { steuer.SetSichernNoetig(); });
        logbook->m_db = std::move(db);
        return true;
    }

    static bool copy(const Steuer& steuer, CaseFileFormat::TableWriter* write)
    {
        const FabuGlobal* logbook = keptBy(&steuer);
        return CaseWorkingCopy::snapshotFor(logbook ? logbook->m_db.get() : nullptr, write);
    }
};

void FabuGlobal::registerModule()
{
    static const bool registered = [] {
        CaseStore::addTableHook({&FabuGlobalLoad::read, &FabuGlobalLoad::copy});
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {

// Cases load before the first mode switch (start parameters, test runs).
const bool s_tablesTravel = (FabuGlobal::registerModule(), true);

} // namespace

FabuGlobal::FabuGlobal(Steuer* steuer) : m_steuer(steuer)
{
    Q_UNUSED(s_tablesTravel)
}

FabuGlobal::~FabuGlobal() = default;

int FabuGlobal::regelmaessigBuchen(int kind, int flags)
{
    FabuDB* db = database();
    if (!db)
        return 0;
    const QDate today = QDate::currentDate();
    const auto hinweis = [](const KvoServices::MessageText& text) {
        KvoServices::Message::message(KvoServices::DialogHelper::getDialogParent(), QStringLiteral("Hinweis"), text);
    };
    switch (kind) {
    case 0:
    case 2: {
        const int entered = FabuRegelmaessig(*db, jahr()).eintragen(today);
        if (kind == 2 && flags != 0 && entered == 0)
            hinweis(KvoServices::MessageText(QStringLiteral("Es sind keine regelmäßigen Kosten fällig.")));
        return entered;
    }
    case 1: {
        const QVector<FabuRegelmaessig::Faelligkeit> due = FabuRegelmaessig(*db, jahr()).faellig(today, true);
        if (flags != 0) {
            KvoServices::MessageList texts;
            for (const FabuRegelmaessig::Faelligkeit& entry : due)
                texts.appendValue(entry.text);
            texts.logUnshown(QStringLiteral("Fahrtenbuch: fällige regelmäßige Kosten"));
            hinweis(due.isEmpty() ? KvoServices::MessageText(QStringLiteral("Es sind keine Erinnerungen fällig."))
                                  : texts.lines(QStringLiteral("Fällig sind diese regelmäßigen Kosten:")));
        }
        return due.size();
    }
    default: return 0;
    }
}

void FabuGlobal::fabuParser(const QString& query, bool, QString& result, int& type)
{
    const QString sql = query == QLatin1String("ANZAHL")   ? QStringLiteral("SELECT COUNT(*) FROM fabuFahrten WHERE geloescht = 0")
                        : query == QLatin1String("FAHRER") ? QStringLiteral("SELECT COUNT(*) FROM fabuFahrer")
                                                           : QString();
    if (sql.isEmpty()) {
        result.clear();
        type = 0;
        return;
    }
    result = QString::number(database() ? database()->value(sql).toLongLong() : 0);
    type = 1;
}

namespace {

// Database slot 25 is the open case's logbook database.
const bool kLogbookSlot = [] {
    setCaseDatabaseSource(25, []() -> QSqlDatabase* {
        FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
        return logbook ? logbook->database()->databaseHandle() : nullptr;
    });
    return true;
}();

} // namespace

FabuDB* FabuGlobal::database()
{
    if (!m_db) {
        m_db = std::make_unique<FabuDB>();
        if (m_steuer) {
            Steuer* steuer = m_steuer;
            m_db->setChangeHandler([steuer] { steuer->SetSichernNoetig(); });
        }
    }
    return m_db->isValid() ? m_db.get() : nullptr;
}

QSqlDatabase FabuGlobal::GetDBConnectFabu_Ptr()
{
    FabuDB* db = database();
    return db ? db->database() : QSqlDatabase();
}

void FabuGlobal::Clear()
{
    m_db.reset();
}

std::unique_ptr<FabuDB> FabuGlobal::takeDatabase()
{
    return std::move(m_db);
}

void FabuGlobal::restoreDatabase(std::unique_ptr<FabuDB> database)
{
    m_db = std::move(database);
}

int FabuGlobal::jahr() const
{
    return m_steuer ? m_steuer->taxYear() : 0;
}

FabuGlobal* FabuGlobal::install(ProjektIndex slot, std::unique_ptr<FabuGlobal> module)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return nullptr;
    return static_cast<FabuGlobal*>(steuer->addRecordKeeper(kKeeper, std::move(module)));
}

FabuGlobal* GetFabuGlobalExternal(int slot)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex(slot));
    return steuer ? keptOrMade(*steuer) : nullptr;
}
