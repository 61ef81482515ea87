#include "steuer/assfunc.h"

#include "base/log/vnlog.h"
#include "core/script/casedata.h"
#include "core/script/checkergtype.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "steuer/parserfunctionmgr.h"

#include <QHash>

namespace {

// The handlers by function id, filled before main by the families'
// registrations; an id without one is not handled.
QHash<int, AssiUserHandler>& handlers()
{
    static QHash<int, AssiUserHandler> table;
    return table;
}

} // namespace

AssiUserHandlerRegistration::AssiUserHandlerRegistration(std::initializer_list<int> ids, AssiUserHandler handler)
{
    for (int id : ids)
        handlers().insert(id, handler);
}

void setTruth(AssiUserCall& call, bool value)
{
    call.result = value ? QStringLiteral("1") : QStringLiteral("0");
    call.ergType = CheckErgType::erg_zahl;
}

void setNumber(AssiUserCall& call, long long value)
{
    call.result = QString::number(value, 10);
    call.ergType = CheckErgType::erg_zahl;
}

QStringList assiArgItems(const QString& args)
{
    QStringList items = args.split(QLatin1Char(','), Qt::SkipEmptyParts, Qt::CaseSensitive);
    for (QString& item : items)
        item = LiteralText::resolve(item);
    return items;
}

AssiUserParserfunction::~AssiUserParserfunction() = default;

int AssiUserParserfunction::parse(const QString& name, const QString& args, QString& result, int& ergType,
                                  parseStruct* ps)
{
    return executeAssiUserFunc(name, args, result, ergType, ps);
}

ProjektIndex assiUserCaseSlot(const parseStruct* ps)
{
    const ProjektIndex slot = CaseData::caseSlotOf(ps ? ps->getBasePtr() : nullptr);
    return slot.isValid() ? slot : ProjektIndex::activeIndex();
}

int executeAssiUserFunc(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps)
{
    using namespace ParserFunctionNames;
    AssiUserFuncID id = AssiUserFuncID_Invalid;
    ParserFunctionMgr::instance().getFunctionID(name, id);
    if (id == ParserFunctionMgr::instance().invalidFunctionID())
        return 0;

    AssiUserCall call{name, args, result, ergType, ps, assiUserCaseSlot(ps)};
    // Client management keeps no tax case: the case queries answer without one.
    if (KVO::Project::isModiActive(PROGRAM_MODE::MANDVERW) && id <= isA_Beide) {
        result = id == isA_Beide ? QStringLiteral("1") : QStringLiteral("0");
        ergType = CheckErgType::erg_zahl;
        return 1;
    }
    if (const AssiUserHandler handler = handlers().value(id)) {
        handler(call);
        return 1;
    }
    kvo_logAssert(__FILE__, __LINE__, QStringLiteral("false Funktion ") + name + QStringLiteral(" nicht behandelt!"));
    return 0;
}
