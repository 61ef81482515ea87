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

QString DatenBase::sharedName(const QString& name)
{
    QSet<QString>* pool = GetRootPtr()->namePool();
    if (!pool)
        return name;
    const auto known = pool->constFind(name);
    return known != pool->constEnd() ? *known : *pool->insert(name);
}

DatenBase* DatenBase::addChild(const DatenPathSegment& segment)
{
    DatenPathSegment shared = segment;
    shared.name = sharedName(segment.name);
    m_children.emplace_back(new DatenBase(shared, this));
    DatenBase* added = m_children.back().get();
    m_childBySegment.insert(shared, added);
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
    const Field* field = record ? record->findField(parsed.last().toString()) : nullptr;
    return field ? field->value : DatenTyp();
}

bool DatenBase::setValue(const QString& path, const DatenTyp& value)
{
    const vnPath parsed = parsedOrLogged(path);
    if (!parsed.isValid())
        return false;
    DatenBase* record = parsed.count() == 1 ? this : GetDB(parsed.parentPath(), true);
    if (record->putField(sharedName(parsed.last().toString()), value))
        SetSichernNoetig();
    return true;
}

const DatenBase::Field* DatenBase::findField(const QString& name) const
{
    const auto at = std::lower_bound(m_values.cbegin(), m_values.cend(), name,
                                     [](const Field& field, const QString& key) { return field.name < key; });
    return at != m_values.cend() && at->name == name ? &*at : nullptr;
}

bool DatenBase::putField(const QString& name, const DatenTyp& value)
{
    const auto at = std::lower_bound(m_values.begin(), m_values.end(), name,
                                     [](const Field& field, const QString& key) { return field.name < key; });
    if (at == m_values.end() || at->name != name) {
        // Appended and moved into place: fields mostly come in order.
        const int position = int(at - m_values.begin());
        m_values.append(Field{name, value});
        std::rotate(m_values.begin() + position, m_values.end() - 1, m_values.end());
        return true;
    }
    if (at->value == value)
        return false;
    at->value = value;
    return true;
}

QStringList DatenBase::fieldNames() const
{
    QStringList names;
    for (const Field& field : m_values)
        names.append(field.name);
    return names;
}

bool DatenBase::visitValues(QString& path, const ValueReceiver& receive) const
{
    const int length = path.size();
    const QChar separator = vnPath::separator();
    for (const Field& field : m_values) {
        if (length > 0)
            path += separator;
        path += field.name;
        const bool goOn = receive(path, field.value);
        path.truncate(length);
        if (!goOn)
            return false;
    }
    for (const auto& c : m_children) {
        if (length > 0)
            path += separator;
        c->m_segment.appendTo(path);
        const bool goOn = c->visitValues(path, receive);
        path.truncate(length);
        if (!goOn)
            return false;
    }
    return true;
}

bool DatenBase::forEachValue(const ValueReceiver& receive) const
{
    QString path;
    path.reserve(256);
    return visitValues(path, receive);
}

QList<DatenBase::Entry> DatenBase::allValues() const
{
    QList<Entry> entries;
    forEachValue([&entries](const QString& path, const DatenTyp& value) {
        entries.append({path, value});
        return true;
    });
    return entries;
}

bool DatenBase::isAllEmpty() const
{
    for (const Field& field : m_values) {
        if (field.value.isNotEmptyValue())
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
