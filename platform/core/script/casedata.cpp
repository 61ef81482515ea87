#include "core/script/casedata.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/model/vnpath.h"
#include "core/script/parsestruct.h"
#include "core/script/pendingvalues.h"

namespace CaseData {

namespace {

// The record a path starts from and the path below it.
struct Target
{
    DatenBase* record = nullptr;
    QString path;
};

bool locate(const parseStruct* ps, const QString& path, bool create, Target& target, QString& error)
{
    QString pathError;
    const vnPath parsed = vnPath::parse(path, &pathError);
    if (!parsed.isValid()) {
        error = QStringLiteral("Datenpfad %1 ungültig: %2").arg(path, pathError);
        return false;
    }
    DatenBase* root = caseRoot(ps);
    if (!root) {
        error = QStringLiteral("kein Fall für %1 geöffnet").arg(path);
        return false;
    }
    target.path = path;
    if (parsed.count() > 1) {
        target.record = root;
        return true;
    }
    // A bare name: a value of the context's record. A record nobody entered
    // yet is made for a write and reads as empty.
    const bool hasRecordPath = ps && !ps->getDBPath().isEmpty();
    target.record = ps ? ps->getDBPtr() : nullptr;
    if (!target.record && hasRecordPath)
        target.record = root->GetDB(ps->getDBPath(), create);
    if (target.record || (hasRecordPath && !create))
        return true;
    error = QStringLiteral("kein Datensatz für %1").arg(path);
    return false;
}

} // namespace

DatenBase* caseRoot(const parseStruct* ps)
{
    if (ps && ps->getBasePtr())
        return ps->getBasePtr()->GetRootPtr();
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

ProjektIndex caseSlotOf(const DatenBase* data)
{
    const auto* steuer = data ? dynamic_cast<const Steuer*>(data->GetRootPtr()) : nullptr;
    return steuer ? steuer->GetProjektIndex() : ProjektIndex();
}

bool read(const parseStruct* ps, const QString& path, DatenTyp& value, QString& error)
{
    if (ps && ps->getPendingValues() && ps->getPendingValues()->pendingValue(path, value))
        return true;
    Target target;
    if (!locate(ps, path, false, target, error))
        return false;
    value = target.record ? target.record->getValue(target.path) : DatenTyp();
    return true;
}

bool write(const parseStruct* ps, const QString& path, const QString& text, QString& error)
{
    Target target;
    if (!locate(ps, path, true, target, error))
        return false;
    DatenTyp value = target.record->getValue(target.path);
    if (!value.DatenTypFromString(text, QString())) {
        error = QStringLiteral("\"%1\" passt nicht zum Typ von %2").arg(text, path);
        return false;
    }
    return target.record->setValue(target.path, value);
}

bool isEdited(const parseStruct* ps, const QString& path, bool& edited, QString& error)
{
    Target target;
    if (!locate(ps, path, false, target, error))
        return false;
    edited = false;
    if (!target.record)
        return true;
    if (DatenBase* record = target.record->GetDB(target.path))
        edited = !record->isAllEmpty();
    else
        edited = target.record->getValue(target.path).isNotEmptyValue();
    return true;
}

} // namespace CaseData
