#include "core/model/datenbase.h"

#include "base/log/vnlog.h"

#include <algorithm>

namespace {

vnPath parsedOrLogged(const QString& text)
{
    QString error;
    const vnPath path = vnPath::parse(text, &error);
    if (!path.isValid())
        vn_logWarning(QStringLiteral("DatenBase: %1").arg(error));
    return path;
}

QString joined(const QString& prefix, const QString& name)
{
    return prefix.isEmpty() ? name : prefix + vnPath::separator() + name;
}

} // namespace

DatenBase::DatenBase() = default;

DatenBase::DatenBase(const DatenPathSegment& segment, DatenBase* parent)
    : m_segment(segment), m_parent(parent)
{
}

DatenBase::~DatenBase() = default;

DatenBase* DatenBase::GetRootPtr()
{
    DatenBase* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return node;
}

const DatenBase* DatenBase::GetRootPtr() const
{
    return const_cast<DatenBase*>(this)->GetRootPtr();
}

int DatenBase::getLevel() const
{
    int level = 0;
    for (const DatenBase* node = m_parent; node; node = node->m_parent)
        ++level;
    return level;
}

QString DatenBase::GetPath() const
{
    if (!m_parent)
        return QString();
    return joined(m_parent->GetPath(), m_segment.toString());
}

QList<DatenBase*> DatenBase::children() const
{
    QList<DatenBase*> list;
    for (const auto& c : m_children)
        list.append(c.get());
    return list;
}

DatenBase* DatenBase::child(const DatenPathSegment& segment) const
{
    return m_childBySegment.value(segment, nullptr);
}

DatenBase* DatenBase::addChild(const DatenPathSegment& segment)
{
    m_children.emplace_back(new DatenBase(segment, this));
    DatenBase* added = m_children.back().get();
    m_childBySegment.insert(segment, added);
    return added;
}

template <typename Predicate>
void DatenBase::removeChildren(Predicate pick)
{
    const auto firstRemoved = std::stable_partition(m_children.begin(), m_children.end(),
                                                    [&pick](const std::unique_ptr<DatenBase>& c) { return !pick(c.get()); });
    for (auto it = firstRemoved; it != m_children.end(); ++it)
        m_childBySegment.remove((*it)->m_segment);
    m_children.erase(firstRemoved, m_children.end());
}

const DatenBase* DatenBase::findRecord(const vnPath& path, int segmentCount) const
{
    const DatenBase* node = this;
    for (int i = 0; node && i < segmentCount; ++i)
        node = node->child(path.segments().at(i));
    return node;
}

DatenBase* DatenBase::GetDB(const QString& path, bool create)
{
    const vnPath parsed = parsedOrLogged(path);
    return parsed.isValid() ? GetDB(parsed, create) : nullptr;
}

DatenBase* DatenBase::GetDB(const vnPath& path, bool create)
{
    if (!path.isValid())
        return nullptr;
    DatenBase* node = this;
    for (const DatenPathSegment& segment : path.segments()) {
        DatenBase* next = node->child(segment);
        if (!next) {
            if (!create)
                return nullptr;
            next = node->addChild(segment);
        }
        node = next;
    }
    return node;
}

DatenTyp DatenBase::getValue(const QString& path) const
{
    const vnPath parsed = parsedOrLogged(path);
    if (!parsed.isValid())
        return DatenTyp();
    const DatenBase* record = findRecord(parsed, parsed.count() - 1);
    return record ? record->m_values.value(parsed.last().toString()) : DatenTyp();
}

bool DatenBase::setValue(const QString& path, const DatenTyp& value)
{
    const vnPath parsed = parsedOrLogged(path);
    if (!parsed.isValid())
        return false;
    DatenBase* record = parsed.count() == 1 ? this : GetDB(parsed.parentPath(), true);
    const QString field = parsed.last().toString();
    const auto existing = record->m_values.constFind(field);
    if (existing != record->m_values.constEnd() && *existing == value)
        return true;
    record->m_values.insert(field, value);
    SetSichernNoetig();
    return true;
}

void DatenBase::collectValues(const QString& prefix, QList<Entry>* out) const
{
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        out->append({joined(prefix, it.key()), it.value()});
    for (const auto& c : m_children)
        c->collectValues(joined(prefix, c->m_segment.toString()), out);
}

QList<DatenBase::Entry> DatenBase::allValues() const
{
    QList<Entry> entries;
    collectValues(QString(), &entries);
    return entries;
}

bool DatenBase::isAllEmpty() const
{
    for (const DatenTyp& value : m_values) {
        if (value.isNotEmptyValue())
            return false;
    }
    return std::all_of(m_children.begin(), m_children.end(),
                       [](const std::unique_ptr<DatenBase>& c) { return c->isAllEmpty(); });
}

void DatenBase::killAllEmpty()
{
    removeChildren([](const DatenBase* c) { return c->isAllEmpty(); });
    for (const auto& c : m_children)
        c->killAllEmpty();
}

void DatenBase::ClearAll()
{
    if (m_values.isEmpty() && m_children.empty())
        return;
    m_values.clear();
    m_children.clear();
    m_childBySegment.clear();
    SetSichernNoetig();
}

void DatenBase::release()
{
    if (!m_parent || !isAllEmpty())
        return;
    m_parent->removeChildren([this](const DatenBase* c) { return c == this; });
}

int DatenBase::SichernNoetig() const
{
    return GetRootPtr()->m_changes;
}

void DatenBase::SetSichernNoetig()
{
    ++GetRootPtr()->m_changes;
}

void DatenBase::ClearSichernNoetig()
{
    GetRootPtr()->m_changes = 0;
}

void DatenBase::dump(QStringList* lines) const
{
    for (const Entry& entry : allValues())
        lines->append(QStringLiteral("%1 = %2:%3").arg(entry.path, QChar(entry.value.getTyp()), entry.value.toStorageText()));
}
