#include "elster/notices/losst.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "elster/notices/bds003.h"

#include <QHash>

namespace {

const QString kKeeper = QStringLiteral("Losst_");

// The notice records are objects of their classes from the first case on.
const bool kNoticeRecordsKnown = (Bds003_::registerRecordClass(), true);

} // namespace

Losst_::Losst_(Steuer* steuer) : m_steuer(steuer)
{
    QHash<qint64, ElsterAPI::Steuerbescheid> read;
    const CaseRecordRows rows = steuer->recordTables().take(CaseRecordTables::kNotices, [&read](const CaseRecordRow& row) {
        if (row.kind != kNoticeKind || (row.owner != 1 && row.owner != 2))
            return false;
        QJsonParseError error;
        const ElsterAPI::Steuerbescheid bescheid = ElsterAPI::Steuerbescheid::fromJson(row.content, &error);
        if (error.error != QJsonParseError::NoError) {
            vn_logWarning(QStringLiteral("Steuerbescheid %1 der Falldatei nicht lesbar, bleibt unverändert").arg(row.id));
            return false;
        }
        read.insert(row.id, bescheid);
        return true;
    });
    for (const CaseRecordRow& row : rows) {
        auto* bescheid = new ElsterBDS(read.value(row.id));
        bescheid->m_rowId = row.id;
        bescheid->m_created = row.created;
        createElsterBDSListe(row.owner - 1)->restore(bescheid);
    }
}

Losst_::~Losst_() = default;

QString Losst_::listPath(int index)
{
    return QStringLiteral("Losst_[M]\\ElsterBDSListe_[%1]").arg(index);
}

ElsterBDSListe_* Losst_::GetElsterBDSListe(int index) const
{
    return index >= 0 && index < kLists ? m_lists[index].get() : nullptr;
}

ElsterBDSListe_* Losst_::createElsterBDSListe(int index)
{
    if (index < 0 || index >= kLists)
        return nullptr;
    if (!m_lists[index])
        m_lists[index].reset(new ElsterBDSListe_(this, index));
    return m_lists[index].get();
}

ElsterBDSListe_* Losst_::GetDB(const QString& path, bool create)
{
    for (int index = 0; index < kLists; ++index) {
        if (path == listPath(index))
            return create ? createElsterBDSListe(index) : GetElsterBDSListe(index);
    }
    return nullptr;
}

void Losst_::deleteElsterBDSListe(int index)
{
    if (!GetElsterBDSListe(index))
        return;
    m_lists[index].reset();
    m_steuer->SetSichernNoetig();
}

bool Losst_::writeRecords(CaseRecordTables* tables) const
{
    for (int index = 0; index < kLists; ++index) {
        const ElsterBDSListe_* list = m_lists[index].get();
        for (int i = 0; list && i < list->count(); ++i) {
            const ElsterBDS* bescheid = list->getBescheid(i);
            tables->append(CaseRecordTables::kNotices, {bescheid->m_rowId, index + 1, kNoticeKind, bescheid->m_created,
                                                        bescheid->getSteuerbescheid().toJson(QJsonDocument::Compact)});
        }
    }
    return true;
}

Losst_* Steuer::Losst()
{
    if (auto* keeper = static_cast<Losst_*>(recordKeeper(kKeeper)))
        return keeper;
    return static_cast<Losst_*>(addRecordKeeper(kKeeper, std::make_unique<Losst_>(this)));
}

bool Steuer::existBescheid(int owner)
{
    const auto holds = [this](int index) {
        const ElsterBDSListe_* list = Losst()->GetElsterBDSListe(index);
        return list && list->count() > 0;
    };
    switch (owner) {
    case 2: return holds(1);
    case 3: return holds(0) || holds(1);
    default: return holds(0);
    }
}
