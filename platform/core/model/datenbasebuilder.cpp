#include "core/model/datenbasebuilder.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/model/vnpath.h"

#include <cstring>

namespace {

// How many characters the two texts begin with alike; four at a time, as
// rows in tree order share most of their path with the previous one.
int commonLength(const QChar* a, const QChar* b, int length)
{
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        quint64 left;
        quint64 right;
        std::memcpy(&left, a + i, sizeof left);
        std::memcpy(&right, b + i, sizeof right);
        if (left != right)
            break;
    }
    while (i < length && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

DatenBase* DatenBaseBuilder::recordOf(const QString& path, int length)
{
    // The deepest step of the previous row that this path shares whole.
    const QChar* const text = path.constData();
    const int shorter = qMin(length, m_previousLength);
    const int common = commonLength(text, m_previousPath.constData(), shorter);
    size_t kept = 0;
    while (kept < m_steps.size() && m_steps[kept].end <= common
           && (m_steps[kept].end == length || text[m_steps[kept].end] == vnPath::separator()))
        ++kept;
    m_steps.resize(kept);
    DatenBase* record = kept == 0 ? m_root : m_steps.back().record;
    int start = kept == 0 ? 0 : m_steps.back().end + 1;

    while (start < length) {
        int end = start;
        while (end < length && text[end] != vnPath::separator())
            ++end;
        const size_t depth = m_steps.size();
        if (m_lastNames.size() <= depth)
            m_lastNames.resize(depth + 1);
        DatenPathSegment segment;
        // The record path and its field have at most vnPath::kMaxDepth segments.
        if (depth + 1 >= size_t(vnPath::kMaxDepth)
            || !DatenPathSegment::parse(QStringRef(&path, start, end - start), &segment, m_lastNames[depth])) {
            m_steps.clear();
            m_previousLength = 0;
            return nullptr;
        }
        // A name equal to the one met last here is that record's string,
        // the tree's own already.
        const bool known = segment.name.isSharedWith(m_lastNames[depth]);
        record = record->childOrAdded(segment, known);
        if (!known)
            m_lastNames[depth] = record->segment().name;
        m_steps.push_back({end, record});
        start = end + 1;
    }
    m_previousPath = path;
    m_previousLength = length;
    return record;
}

const QString* DatenBaseBuilder::fieldKeyOf(const QString& path, int start)
{
    // Compared as characters, without a text of its own: most rows name the
    // field the previous one did.
    const QChar* const text = path.constData() + start;
    const int length = path.size() - start;
    if (!m_previousKey.isEmpty() && length == m_previousField.size()
        && std::memcmp(text, m_previousField.constData(), size_t(length) * sizeof(QChar)) == 0)
        return &m_previousKey;
    DatenPathSegment segment;
    if (!DatenPathSegment::parse(QStringRef(&path, start, length), &segment))
        return nullptr;
    m_previousField = QString(text, length);
    m_previousKey = m_root->sharedName(segment.toString());
    return &m_previousKey;
}

bool DatenBaseBuilder::add(const QString& path, const DatenTyp& value)
{
    if (++m_added == kValuesBeforeWarming)
        m_warm.emplace();
    const int separator = path.lastIndexOf(vnPath::separator());
    // A path that begins or ends with a separator, or has two before its
    // last segment, has an empty segment.
    if (separator == 0 || separator == path.size() - 1
        || (separator > 0 && path.at(separator - 1) == vnPath::separator()))
        return false;
    const QString* key = fieldKeyOf(path, separator + 1);
    if (!key)
        return false;
    DatenBase* record = separator < 0 ? m_root : recordOf(path, separator);
    if (!record)
        return false;
    record->putField(*key, value);
    return true;
}
