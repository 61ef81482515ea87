// The tree checks of test runs: structure, reading back, order.
#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/model/datenbasefield.h"

#include "base/log/vnlog.h"

#include <algorithm>
#include <tuple>

namespace {

// The order of children that sortLBAll makes: name, sub-value, owner, index
// kind, index, row.
bool segmentBefore(const DatenPathSegment& a, const DatenPathSegment& b)
{
    return std::make_tuple(a.name, a.subValue, int(a.besitzer), int(a.indexKind), a.index, a.row)
           < std::make_tuple(b.name, b.subValue, int(b.besitzer), int(b.indexKind), b.index, b.row);
}

} // namespace

bool DatenBase::invariantAll() const
{
    bool ok = true;
    const auto fault = [&ok](const QString& path, const QString& what) {
        ok = false;
        vn_logError(QStringLiteral("Datenbaum: %1 (%2)").arg(what, path));
    };
    // Depth first with an explicit stack: a tree made outside the case store
    // may be deeper than any path allows, and the check must report that.
    std::vector<std::pair<const DatenBase*, int>> open{{this, getLevel()}};
    while (!open.empty()) {
        const auto [record, level] = open.back();
        open.pop_back();
        if (level > vnPath::kMaxDepth) {
            fault(record->GetPath(), QStringLiteral("zu tief"));
            continue;
        }
        for (size_t i = 1; i < record->m_values.size(); ++i) {
            if (!(record->m_values.at(i - 1).name < record->m_values.at(i).name))
                fault(record->GetPath(), QStringLiteral("Werte nicht geordnet bei %1").arg(record->m_values.at(i).name));
        }
        const ChildList::Table& table = record->m_children.table();
        const size_t indexed = size_t(std::count_if(table.begin(), table.end(), [](const DatenBase* c) { return c != nullptr; }));
        if (indexed != (table.empty() ? 0 : record->m_children.size()))
            fault(record->GetPath(), QStringLiteral("Verzeichnis der Unterknoten passt nicht"));
        for (const auto& child : record->m_children) {
            if (child->m_parent != record)
                fault(child->GetPath(), QStringLiteral("falscher Elternknoten"));
            if (record->child(child->m_segment) != child.get())
                fault(child->GetPath(), QStringLiteral("Unterknoten nicht auffindbar"));
            open.push_back({child.get(), level + 1});
        }
    }
    return ok;
}

bool DatenBase::testAll_debug(const QString&)
{
    bool ok = invariantAll();
    forEachValue([this, &ok](const QString& path, const DatenTyp& value) {
        if (getValue(path).toStorageText() != value.toStorageText()) {
            ok = false;
            vn_logError(QStringLiteral("Datenbaum: Wert unter %1 nicht wieder lesbar").arg(path));
        }
        return true;
    });
    return ok;
}

void DatenBase::sortLBAll()
{
    std::vector<DatenBase*> open{this};
    while (!open.empty()) {
        DatenBase* record = open.back();
        open.pop_back();
        std::stable_sort(record->m_children.begin(), record->m_children.end(),
                         [](const std::unique_ptr<DatenBase>& a, const std::unique_ptr<DatenBase>& b) {
                             return segmentBefore(a->m_segment, b->m_segment);
                         });
        for (const auto& child : record->m_children)
            open.push_back(child.get());
    }
}
