#pragma once

#include "core/model/vnpath.h"

#include <QString>

#include <functional>
#include <memory>

class DatenBase;

// Records that are objects of a class of their own (the case's bookings
// "Ad_[M]\Sks0001_"): a library registers, before the record is first
// made, the record's path from the case root and a maker. DatenBase::GetDB
// with create, and a load, then make the record with that maker instead of
// a plain record. A maker calls the record constructor DatenBase(segment,
// parent) of its class.
namespace RecordClasses {

using Maker = std::function<std::unique_ptr<DatenBase>(const DatenPathSegment& segment, DatenBase* parent)>;

// path: a record path without list entries ("Ad_[M]\Sks0001_"). A second
// registration of the same path replaces the first.
void add(const QString& path, const Maker& maker);
// The maker for a record named segment below parent; empty when the record
// is a plain one.
Maker find(const DatenBase& parent, const DatenPathSegment& segment);

} // namespace RecordClasses
