#pragma once

#include "core/case/projektindex.h"

#include <QString>

class DatenBase;
class DatenTyp;
class parseStruct;

// How the script built-ins get, set and isEdit and the macro $GET reach the
// values of a case by data path.
//
// The case: the tree of the context's base data object, or the active case
// without a context. A path of one segment (a bare name such as
// "aa1_Geburtsdatum") is a value of the context's record (its data object, or
// the record at its data path); a longer path ("Aa_[M]\Aa0001_\aa1_Vorname")
// starts at the root of the case. A value nobody entered reads as empty.
// The context's pending values (a form's entries) come before the case's.
namespace CaseData {

// The root of the case the context works on (null when there is none).
DatenBase* caseRoot(const parseStruct* ps);
// The slot of the case a data object belongs to; an invalid index for data
// outside a case tree.
ProjektIndex caseSlotOf(const DatenBase* data);

// False with a German error text for a malformed path or a missing case.
bool read(const parseStruct* ps, const QString& path, DatenTyp& value, QString& error);
// Stores the text in the type of the value already there (text for a new
// value); false with an error text when the text does not fit that type, the
// path is malformed or there is no case. The value is then unchanged.
bool write(const parseStruct* ps, const QString& path, const QString& text, QString& error);
// Whether the value, or any value of the record, at the path holds content.
bool isEdited(const parseStruct* ps, const QString& path, bool& edited, QString& error);

} // namespace CaseData
