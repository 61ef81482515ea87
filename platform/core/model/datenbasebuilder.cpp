#include "core/model/datenbasebuilder.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/model/vnpath.h"

DatenBase* DatenBaseBuilder::recordOf(const QString& path, int length)
{
    // The deepest step of the previous row that this path shares whole.
    int common = 0;
    const int shorter = qMin(length, m_previousLength);
    while (common < shorter && path.at(common) == m_previousPath.at(common))
        ++common;
    int kept = 0;
    while (kept < m_steps.size() && m_steps.at(kept).end <= common
           && (m_steps.at(kept).end == length || path.at(m_steps.at(kept).end) == vnPath::separator()))
        ++kept;
    m_steps.resize(kept);
    DatenBase* record = kept == 0 ? m_root : m_steps.last().record;
    int start = kept == 0 ? 0 : m_steps.last().end + 1;

    while (start < length) {
        int end = path.indexOf(vnPath::separator(), start);
        if (end < 0 || end > length)
            end = length;
        const int depth = m_steps.size();
        if (m_lastNames.size() <= depth)
            m_lastNames.resize(depth + 1);
        DatenPathSegment segment;
        // The record path and its field have at most vnPath::kMaxDepth segments.
        if (depth + 1 >= vnPath::kMaxDepth
            || !DatenPathSegment::parse(path.midRef(start, end - start), &segment, m_lastNames.at(depth))) {
            m_steps.clear();
            m_previousLength = 0;
            return nullptr;
        }
        DatenBase* next = record->child(segment);
        record = next ? next : record->addChild(segment);
        m_lastNames[depth] = record->segment().name;
        m_steps.append({end, record});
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
