#include "core/model/recordschema.h"

const FieldSchema* RecordSchema::field(const DatenPathSegment& value) const
{
    const auto it = fields.constFind(value.name);
    if (it == fields.constEnd())
        return nullptr;
    const FieldSchema& field = *it;
    if (value.besitzer != BesitzerKeiner || value.indexKind == DatenPathSegment::ParenIndex
        || value.indexKind == DatenPathSegment::ListEntry)
        return nullptr;
    if (value.indexKind == DatenPathSegment::BracketIndex
        && (value.row >= 0 || value.index >= field.arraySize))
        return nullptr;
    if (value.indexKind == DatenPathSegment::NoIndex && field.arraySize > 0)
        return nullptr;
    if (value.subValue.isEmpty() != field.subValues.isEmpty() || (!value.subValue.isEmpty() && !field.subValues.contains(value.subValue)))
        return nullptr;
    return &field;
}

namespace RecordSchemas {

namespace {

Lookup& installed()
{
    static Lookup lookup;
    return lookup;
}

} // namespace

void install(const Lookup& lookup)
{
    installed() = lookup;
}

const RecordSchema* find(const vnPath& recordPath)
{
    if (!installed() || !recordPath.isValid())
        return nullptr;
    return installed()(recordPath.genericText());
}

const FieldSchema* findField(const vnPath& valuePath)
{
    if (!valuePath.isValid() || valuePath.count() < 2)
        return nullptr;
    const RecordSchema* schema = find(valuePath.parentPath());
    return schema ? schema->field(valuePath.last()) : nullptr;
}

} // namespace RecordSchemas
