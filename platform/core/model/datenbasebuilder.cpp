#include "core/model/datenbasebuilder.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/model/vnpath.h"

#include <algorithm>

DatenBase* DatenBaseBuilder::recordOf(const QString& path, int length)
{
    // The deepest step of the previous row that this path shares whole.
    const QChar* const text = path.constData();
    const int shorter = qMin(length, m_previousLength);
    const int common = int(std::mismatch(text, text + shorter, m_previousPath.constData()).first - text);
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
        record = record->childOrAdded(segment, segment.name.isSharedWith(m_lastNames[depth]));
        m_lastNames[depth] = record->segment().name;
        m_steps.push_back({end, record});
        start = end + 1;
    }
    m_previousPath = path;
    m_previousLength = length;
    return record;
}

bool DatenBaseBuilder::fieldKeyOf(const QStringRef& text, QString* key)
{
    if (!m_previousKey.isEmpty() && text == m_previousField) {
        *key = m_previousKey;
        return true;
    }
    DatenPathSegment segment;
    if (!DatenPathSegment::parse(text, &segment))
        return false;
    m_previousField = text.toString();
    m_previousKey = m_root->sharedName(segment.toString());
    *key = m_previousKey;
    return true;
}

bool DatenBaseBuilder::add(const QString& path, const DatenTyp& value)
{
    const int separator = path.lastIndexOf(vnPath::separator());
    // A path that begins or ends with a separator, or has two before its
    // last segment, has an empty segment.
    if (separator == 0 || separator == path.size() - 1
        || (separator > 0 && path.at(separator - 1) == vnPath::separator()))
        return false;
    QString key;
    if (!fieldKeyOf(path.midRef(separator + 1), &key))
        return false;
    DatenBase* record = separator < 0 ? m_root : recordOf(path, separator);
    if (!record)
        return false;
    record->putField(key, value);
    return true;
}
