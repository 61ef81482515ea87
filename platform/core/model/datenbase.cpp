#include "core/model/datenbase.h"
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "core/model/datenbasefield.h"

#include "core/model/recordclasses.h"

#include "base/log/vnlog.h"
#include "core/case/caserevision.h"
#include "core/case/steuer.h"
#include "core/model/recordschema.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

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

DatenPathSegment entrySegment(const QString& name, int number)
{
    DatenPathSegment segment;
    segment.name = name;
    segment.indexKind = DatenPathSegment::ListEntry;
    segment.index = number;
    return segment;
}

// A case may be read on a thread of its own while others change.
quint64 nextStamp()
{
    static std::atomic<quint64> last{0};
    CaseRevision::announce();
    return ++last;
}

std::vector<DatenBase::UpdateFunction>& updateFunctions()
{
    static std::vector<DatenBase::UpdateFunction> functions;
    return functions;
}

} // namespace

DatenBase::DatenBase() : DatenBase(DatenPathSegment(), nullptr)
{
}

DatenBase::DatenBase(const DatenPathSegment& segment, DatenBase* parent) : m_segment(segment), m_parent(parent)
{
    if (!parent) {
        m_tree = std::make_unique<TreeState>();
        m_tree->stamp = nextStamp();
        m_tree->treeId = m_tree->stamp;
    }
}

DatenBase::~DatenBase() = default;

void* DatenBase::operator new(std::size_t size)
{
    return RecordPool::allocate(size);
}

void DatenBase::operator delete(void* place, std::size_t size) noexcept
{
    RecordPool::deallocate(place, size);
}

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

namespace {
// Up to this many children a record finds one by comparing each.
constexpr size_t kChildrenScanned = 8;
}

DatenBase::ChildList::Vector& DatenBase::ChildList::none()
{
    static Vector empty;
    return empty;
}

const DatenBase::ChildList::Table& DatenBase::ChildList::noTable()
{
    static const Table empty;
    return empty;
}

DatenBase* DatenBase::ChildList::push_back(std::unique_ptr<DatenBase> child)
{
    if (!m_d)
        m_d = std::make_unique<Data>();
    m_d->list.push_back(std::move(child));
    return m_d->list.back().get();
}

namespace {
// The place of a child in its parent's table, from all that makes segments
// equal; inline and lighter than qHash, as a load takes it for every record
// it makes. The entries of a list numbered one after another lie side by side
// in the table: a load meets them in that order, and walks a large list's
// table (megabytes) instead of missing the cache at every entry.
uint childHash(const DatenPathSegment& segment)
{
    uint hash = 2166136261u;
    const auto mix = [&hash](uint part) { hash = (hash ^ part) * 16777619u; };
    for (const QChar c : segment.name)
        mix(c.unicode());
    for (const QChar c : segment.subValue)
        mix(c.unicode());
    mix(uint(segment.besitzer) << 8 | uint(segment.indexKind));
    hash ^= hash >> 15;
    // Rows of one index far apart, so that their runs of entries do not meet.
    return hash + uint(segment.index) + uint(segment.row) * 0x9E3779B1u;
}
} // namespace

DatenBase* DatenBase::child(const DatenPathSegment& segment) const
{
    return child(segment, m_children.table().empty() ? 0 : childHash(segment));
}

DatenBase* DatenBase::child(const DatenPathSegment& segment, uint hash) const
{
    const ChildList::Table& table = m_children.table();
    if (table.empty()) {
        for (const auto& c : m_children) {
            if (c->m_segment == segment)
                return c.get();
        }
        return nullptr;
    }
    const size_t mask = table.size() - 1;
    for (size_t i = hash & mask; table[i]; i = (i + 1) & mask) {
        if (table[i]->m_hash == hash && table[i]->m_segment == segment)
            return table[i];
    }
    return nullptr;
}

DatenBase* DatenBase::childOrAdded(const DatenPathSegment& segment, bool namePooled)
{
    // Without a table (a few children) nothing asks for the place.
    const uint hash = std::as_const(m_children).table().empty() ? 0 : childHash(segment);
    if (DatenBase* found = child(segment, hash))
        return found;
    return addChild(segment, hash, namePooled);
}

void DatenBase::indexChild(DatenBase* added, uint hash)
{
    if (m_children.size() <= kChildrenScanned)
        return;
    // At most half full, so that a search meets an empty place soon (a
    // table made anew takes the places itself; hash counts where there was one).
    if (m_children.table()->size() < 2 * m_children.size())
        reindexChildren();
    else
        putIntoTable(added, hash);
}

void DatenBase::reindexChildren()
{
    ChildList::Table* table = m_children.table();
    if (!table)
        return;
    table->clear();
    if (m_children.size() <= kChildrenScanned) {
        table->shrink_to_fit();
        return;
    }
    // Just over twice the children: each page of a large list's table is
    // memory a load writes anew.
    size_t size = 32;
    while (size <= 2 * m_children.size())
        size *= 2;
    table->assign(size, nullptr);
    for (const auto& c : m_children)
        putIntoTable(c.get(), c->segmentHash());
}

uint DatenBase::segmentHash() const
{
    if (!m_hash)
        m_hash = childHash(m_segment);
    return m_hash;
}

void DatenBase::putIntoTable(DatenBase* record, uint hash)
{
    ChildList::Table& table = *m_children.table();
    const size_t mask = table.size() - 1;
    size_t i = hash & mask;
    while (table[i])
        i = (i + 1) & mask;
    table[i] = record;
}

namespace {
bool cacheMapOn = true;
}

bool DatenBase::switchCacheMap()
{
    cacheMapOn = !cacheMapOn;
    return cacheMapOn;
}

QString DatenBase::sharedName(const QString& name)
{
    QSet<QString>* pool = cacheMapOn ? GetRootPtr()->namePool() : nullptr;
    if (!pool)
        return name;
    const auto known = pool->constFind(name);
    return known != pool->constEnd() ? *known : *pool->insert(name);
}

DatenBase* DatenBase::addChild(const DatenPathSegment& segment)
{
    return addChild(segment, std::as_const(m_children).table().empty() ? 0 : childHash(segment), false);
}

DatenBase* DatenBase::addChild(const DatenPathSegment& segment, uint hash, bool namePooled)
{
    if (!namePooled) {
        DatenPathSegment shared = segment;
        shared.name = sharedName(segment.name);
        return addChild(shared, hash, true);
    }
    const RecordClasses::Maker maker = RecordClasses::find(*this, segment);
    DatenBase* added =
        m_children.push_back(maker ? maker(segment, this) : std::unique_ptr<DatenBase>(new DatenBase(segment, this)));
    // Taken already where the parent has a table (0 otherwise: not yet).
    added->m_hash = hash;
    indexChild(added, hash);
    return added;
}

template <typename Predicate>
void DatenBase::removeChildren(Predicate pick)
{
    const auto firstRemoved = std::stable_partition(m_children.begin(), m_children.end(),
                                                    [&pick](const std::unique_ptr<DatenBase>& c) { return !pick(c.get()); });
    if (firstRemoved == m_children.end())
        return;
    m_children.erase(firstRemoved, m_children.end());
    reindexChildren();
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

DatenBase* DatenBase::GetDB(const QString& path, bool create, bool fromRoot, bool, bool)
{
    return (fromRoot ? GetRootPtr() : this)->GetDB(path, create);
}

DatenBase* DatenBase::GetDB(const QString& path, const char* requiredClass, bool create, bool fromRoot, bool a, bool b)
{
    DatenBase* record = GetDB(path, create, fromRoot, a, b);
    if (record && requiredClass && record->className() != QLatin1String(requiredClass))
        return nullptr;
    return record;
}

ProjektIndex DatenBase::GetProjektIndex() const
{
    return m_parent ? GetRootPtr()->GetProjektIndex() : ProjektIndex();
}

const RecordSchema* DatenBase::schema() const
{
    return m_parent ? RecordSchemas::find(vnPath(GetPath())) : nullptr;
}

QString DatenBase::className() const
{
    const RecordSchema* own = schema();
    return own ? own->className : QString();
}

DatenTyp DatenBase::startValue(const vnPath& path) const
{
    const QString own = GetPath();
    const vnPath full(own.isEmpty() ? path.toString() : own + vnPath::separator() + path.toString());
    const FieldSchema* field = RecordSchemas::findField(full);
    return field ? field->startValue : DatenTyp();
}

DatenTyp DatenBase::getValue(const QString& path) const
{
    const vnPath parsed = parsedOrLogged(path);
    if (!parsed.isValid())
        return DatenTyp();
    const DatenBase* record = findRecord(parsed, parsed.count() - 1);
    if (const Field* field = record ? record->findField(parsed.last().toString()) : nullptr)
        return field->value;
    return startValue(parsed);
}

Variable* DatenBase::getVar(const QString& name, const QString& sub, bool create)
{
    const QString valueName = sub.isEmpty() ? name : name + QChar('.') + sub;
    if (const auto known = m_variables.constFind(valueName); known != m_variables.constEnd())
        return known->get();
    QString error;
    const vnPath path = vnPath::parse(valueName, &error);
    if (!path.isValid() || path.count() != 1)
        return nullptr;
    const RecordSchema* own = schema();
    const FieldSchema* field = own ? own->field(path.last()) : nullptr;
    if (!create && !field && !findField(valueName))
        return nullptr;
    auto variable = std::make_shared<Variable>(this, valueName, field);
    m_variables.insert(valueName, variable);
    return variable.get();
}

bool DatenBase::isEmpty(bool deep, bool) const
{
    if (deep)
        return isAllEmpty();
    return std::all_of(m_values.begin(), m_values.end(), [](const Field& field) { return field.value.isEmptyValue(); });
}

int DatenBase::listEntryCount(const QString& name) const
{
    // The highest number: an entry that held nothing was not saved, so a
    // loaded list may have gaps; the entries after a gap still count.
    int count = 0;
    for (const auto& c : m_children) {
        if (c->m_segment.indexKind == DatenPathSegment::ListEntry && c->m_segment.name == name)
            count = std::max(count, c->m_segment.index);
    }
    return count;
}

DatenBase* DatenBase::listEntry(const QString& name, int number) const
{
    return number >= 1 ? child(entrySegment(name, number)) : nullptr;
}

DatenBase* DatenBase::appendListEntry(const QString& name)
{
    DatenBase* entry = addChild(entrySegment(name, listEntryCount(name) + 1));
    SetSichernNoetig();
    return entry;
}

bool DatenBase::removeListEntry(const QString& name, int number)
{
    const int count = listEntryCount(name);
    if (number < 1 || number > count)
        return false;
    if (DatenBase* removed = child(entrySegment(name, number)))
        removeChildren([removed](const DatenBase* c) { return c == removed; });
    for (int later = number + 1; later <= count; ++later) {
        DatenBase* entry = child(entrySegment(name, later));
        if (entry) {
            entry->m_segment.index = later - 1;
            entry->m_hash = 0;
        }
    }
    reindexChildren();
    SetSichernNoetig();
    return true;
}

void DatenBase::UpdateAll()
{
    DatenBase* root = GetRootPtr();
    for (const UpdateFunction& function : updateFunctions())
        function(root);
}

void DatenBase::addUpdateFunction(const UpdateFunction& function)
{
    updateFunctions().push_back(function);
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

bool DatenBase::setDerivedValue(const QString& path, const DatenTyp& value)
{
    const vnPath parsed = parsedOrLogged(path);
    if (!parsed.isValid())
        return false;
    const bool content = value.isNotEmptyValue() && (!value.isArithmetisch() || value.toDouble() != 0);
    DatenBase* record = parsed.count() == 1 ? this : GetDB(parsed.parentPath(), content);
    if (!record)
        return true;
    record->putField(sharedName(parsed.last().toString()), value);
    return true;
}

const DatenTyp* DatenBase::storedValue(const QString& name) const
{
    const Field* field = findField(name);
    return field ? &field->value : nullptr;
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
        m_values.push_back(Field{name, value, 0});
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

bool DatenBase::visitFields(QString& path, const VariableReceiver& receive) const
{
    const int length = path.size();
    for (const Field& field : m_values) {
        if (length > 0)
            path += vnPath::separator();
        path += field.name;
        const bool goOn = receive(path, field.value, field.status);
        path.truncate(length);
        if (!goOn)
            return false;
    }
    return true;
}

template <typename Enter>
bool DatenBase::walkRecords(Enter enter) const
{
    // Depth first in tree order; the records still open wait on a stack of
    // their own, so the walk is the same however deep the tree.
    struct Open
    {
        const DatenBase* record;
        size_t nextChild;
        int mark;
    };
    std::vector<Open> open{{this, 0, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.nextChild == top.record->m_children.size()) {
            open.pop_back();
            continue;
        }
        const DatenBase* child = top.record->m_children[top.nextChild++].get();
        const int mark = enter(*child, top.mark);
        if (mark < 0)
            return false;
        open.push_back({child, 0, mark});
    }
    return true;
}

bool DatenBase::walkValues(const VariableReceiver& receive) const
{
    QString path;
    path.reserve(256);
    if (!visitFields(path, receive))
        return false;
    // A record's mark is the length of its path.
    return walkRecords([&path, &receive](const DatenBase& child, int parentLength) {
        path.truncate(parentLength);
        if (parentLength > 0)
            path += vnPath::separator();
        child.m_segment.appendTo(path);
        return child.visitFields(path, receive) ? path.size() : -1;
    });
}

bool DatenBase::forEachValue(const ValueReceiver& receive) const
{
    return walkValues([&receive](const QString& path, const DatenTyp& value, unsigned long) {
        return receive(path, value);
    });
}

bool DatenBase::forEachVariable(const VariableReceiver& receive, bool recursive) const
{
    if (recursive)
        return walkValues(receive);
    QString path;
    return visitFields(path, receive);
}

QString DatenBase::getRootName() const
{
    return m_parent ? GetPath() : QStringLiteral("Root");
}

const DatenBase::Field* DatenBase::storedField(const QString& path) const
{
    const vnPath parsed = parsedOrLogged(path);
    if (!parsed.isValid())
        return nullptr;
    const DatenBase* record = findRecord(parsed, parsed.count() - 1);
    return record ? record->findField(parsed.last().toString()) : nullptr;
}

vnStatusFlags DatenBase::valueStatus(const QString& path) const
{
    const Field* field = storedField(path);
    return vnStatusFlags(field ? field->status : 0);
}

bool DatenBase::setValueStatus(const QString& path, unsigned long flags, unsigned long clearMask)
{
    // The tree is this record's own: a stored field may change.
    Field* field = const_cast<Field*>(storedField(path));
    if (!field)
        return false;
    vnStatusFlags status(field->status);
    status.setFlag(flags, clearMask);
    if (status.getFlags() != field->status) {
        field->status = quint32(status.getFlags());
        SetSichernNoetig();
    }
    return true;
}

QMap<QString, quint32> DatenBase::valueStatuses() const
{
    // Few values carry bits: only theirs have their paths made.
    QMap<QString, quint32> statuses;
    const auto collect = [this, &statuses](const DatenBase& record) {
        for (const Field& field : record.m_values) {
            if (field.status == 0)
                continue;
            QString path = field.name;
            for (const DatenBase* r = &record; r != this; r = r->m_parent)
                path = joined(r->m_segment.toString(), path);
            statuses.insert(path, field.status);
        }
    };
    collect(*this);
    forEachRecord(collect);
    return statuses;
}

void DatenBase::forEachRecord(const std::function<void(const DatenBase& record)>& visit) const
{
    walkRecords([&visit](const DatenBase& child, int) {
        visit(child);
        return 0;
    });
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
    // A value the computation derives is nobody's entry: a record holding
    // only such values holds nothing of the case.
    const RecordSchema* own = nullptr;
    bool schemaLooked = false;
    for (const Field& field : m_values) {
        if (!field.value.isNotEmptyValue())
            continue;
        if (!schemaLooked) {
            own = schema();
            schemaLooked = true;
        }
        if (!own)
            return false;
        // The field of an element ("[1]") or sub-value (".Beide") by its name.
        const auto end = std::find_if(field.name.begin(), field.name.end(),
                                      [](QChar c) { return c == QLatin1Char('[') || c == QLatin1Char('.'); });
        const auto definition = own->fields.constFind(field.name.left(int(end - field.name.begin())));
        if (definition == own->fields.constEnd() || !definition->derived)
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

void DatenBase::releaseBareRecords()
{
    for (const auto& c : m_children)
        c->releaseBareRecords();
    removeChildren([](const DatenBase* c) {
        return c->m_values.empty() && c->m_children.empty() && c->m_editingStatus == 0 && c->isAllEmpty();
    });
}

void DatenBase::clearEmptyCachedDBs()
{
    for (int slot = ProjektIndex::kDefaultSlot; slot < ProjektIndex::kSlotCount; ++slot) {
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex(slot)))
            steuer->releaseBareRecords();
    }
}

void DatenBase::ClearAll()
{
    if (m_values.empty() && m_children.empty())
        return;
    m_values.clear();
    m_children.clear();
    SetSichernNoetig();
}

int DatenBase::getEditingStatus(int, bool) const
{
    if (m_editingStatus != 0)
        return m_editingStatus;
    return isAllEmpty() ? NothingEntered : Entered;
}

void DatenBase::setEditingStatus(int status, int)
{
    m_editingStatus = status;
}

void DatenBase::setEditingStatusAllChilds(int status)
{
    m_editingStatus = status;
    for (const auto& child : m_children)
        child->setEditingStatusAllChilds(status);
}

bool DatenBase::hasDueData(bool, bool, bool children) const
{
    if (m_editingStatus == TakenOver)
        return true;
    if (!children)
        return false;
    for (const auto& child : m_children) {
        if (child->hasDueData(true, true, true))
            return true;
    }
    return false;
}

void DatenBase::release()
{
    if (!m_parent || !isAllEmpty())
        return;
    m_parent->removeChildren([this](const DatenBase* c) { return c == this; });
}

bool DatenBase::removeWithData(DatenBase* record)
{
    if (!record || !record->m_parent)
        return false;
    record->ClearAll();
    record->release();
    return true;
}

int DatenBase::postEditDB(const QString&, int)
{
    return 1;
}

int DatenBase::SichernNoetig() const
{
    return GetRootPtr()->m_tree->changes;
}

void DatenBase::SetSichernNoetig()
{
    DatenBase* root = GetRootPtr();
    ++root->m_tree->changes;
    root->m_tree->stamp = nextStamp();
}

void DatenBase::ClearSichernNoetig()
{
    DatenBase* root = GetRootPtr();
    root->m_tree->changes = 0;
    root->m_tree->clearedStamp = nextStamp();
}

void DatenBase::dump(QStringList* lines) const
{
    for (const Entry& entry : allValues())
        lines->append(QStringLiteral("%1 = %2:%3").arg(entry.path, QChar(entry.value.getTyp()), entry.value.toStorageText()));
}

Variable::Variable(DatenBase* record, const QString& name, const FieldSchema* schema)
    : m_record(record), m_name(name), m_schema(schema)
{
}

DatenTyp Variable::getDatenTyp() const
{
    return m_record->getValue(m_name);
}

QString Variable::toQString(int flags, const QString& format) const { return getDatenTyp().toQString(flags, format); }

bool Variable::isEmpty() const { return getDatenTyp().isEmptyValue(); }

bool Variable::DatenTypFromString(const QString& text, const QString& format)
{
    DatenTyp value = getDatenTyp();
    if (!value.DatenTypFromString(text, format))
        return false;
    m_record->setValue(m_name, value);
    return true;
}

void Variable::SetValue(const DatenTyp& value)
{
    DatenTyp typed = getDatenTyp();
    typed.SetValue(value);
    m_record->setValue(m_name, typed);
}

