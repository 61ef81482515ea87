#include "interview/calendar/termine.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kKeeper = QStringLiteral("Termine");
constexpr int kTerminKind = 1;

} // namespace


Termine_::Termine_(Steuer* steuer) : m_steuer(steuer)
{
    vnTerminList& list = m_list;
    // A row this program cannot read stays in the tables and goes back into
    // the file as it was read.
    steuer->recordTables().take(CaseRecordTables::kAppointments, [&list](const CaseRecordRow& row) {
        vnTermin termin;
        const BesitzerType owner = row.owner == BesitzerFrau ? BesitzerFrau : BesitzerMann;
        if (row.kind != kTerminKind || !vnTermin::fromJson(row.content, owner, &termin)) {
            vn_logWarning(QStringLiteral("Termin %1 der Falldatei nicht lesbar, bleibt unverändert").arg(row.id));
            return false;
        }
        list.append(termin);
        return true;
    });
    std::stable_sort(m_list.begin(), m_list.end());
}

bool Termine_::setList(vnTerminList list)
{
    std::stable_sort(list.begin(), list.end());
    if (list == m_list)
        return false;
    m_list = list;
    return true;
}

bool Termine_::writeRecords(CaseRecordTables* tables) const
{
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    for (const vnTermin& termin : m_list)
        tables->append(CaseRecordTables::kAppointments,
                       {m_steuer->newRecordId(CaseRecordTables::kAppointments), int(termin.owner), kTerminKind, now,
                        termin.toJson()});
    return true;
}

Termine_* Termine_::of(Steuer* steuer)
{
    if (auto* keeper = static_cast<Termine_*>(steuer->recordKeeper(kKeeper)))
        return keeper;
    return static_cast<Termine_*>(steuer->addRecordKeeper(kKeeper, std::make_unique<Termine_>(steuer)));
}

vnTerminList getTerminList(Steuer* steuer)
{
    return Termine_::of(steuer)->list();
}

void setTerminList(Steuer* steuer, const vnTerminList& list)
{
    Termine_::of(steuer)->setList(list);
}
