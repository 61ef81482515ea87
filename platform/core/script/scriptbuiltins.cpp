#include "core/script/scriptbuiltins.h"

#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "core/script/casedata.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"

#include <QHash>

namespace ScriptBuiltins {

namespace {

bool noArguments(const QString& name, const QString& args, QString& error)
{
    if (args.trimmed().isEmpty())
        return true;
    error = QStringLiteral("%1 erwartet kein Argument").arg(name);
    return false;
}

// A data path is program text: a value that a macro inserted never chooses
// where the engine reads or writes.
bool isProgramPath(const QString& name, const QString& path, QString& error)
{
    if (!LiteralText::containsPlaceholder(path))
        return true;
    error = QStringLiteral("%1: der Datenpfad darf keinen eingesetzten Wert enthalten").arg(name);
    return false;
}

// The single path argument of get and isEdit.
bool pathArgument(const QString& name, const QString& args, QString& path, QString& error)
{
    path = args.trimmed();
    if (path.isEmpty() || path.contains(QLatin1Char(','))) {
        error = QStringLiteral("%1 erwartet genau einen Datenpfad").arg(name);
        return false;
    }
    return isProgramPath(name, path, error);
}

Outcome get(const QString& args, parseStruct* ps, ScriptValue& out, QString& error)
{
    QString path;
    if (!pathArgument(QStringLiteral("get"), args, path, error))
        return Outcome::Failed;
    DatenTyp value;
    if (!CaseData::read(ps, path, value, error))
        return Outcome::Failed;
    out = ScriptValue::fromDatenTyp(value);
    return Outcome::Done;
}

Outcome set(const QString& args, parseStruct* ps, ScriptValue& out, QString& error)
{
    // Split before the inserted values are resolved: their commas separate nothing.
    QString path, value;
    if (!StringHelper::separateSave(args, QStringLiteral(","), path, value) || path.trimmed().isEmpty()) {
        error = QStringLiteral("set erwartet Datenpfad und Wert");
        return Outcome::Failed;
    }
    path = path.trimmed();
    if (!isProgramPath(QStringLiteral("set"), path, error))
        return Outcome::Failed;
    QString writeError;
    const bool written = CaseData::write(ps, path, LiteralText::resolve(value.trimmed()), writeError);
    if (!written)
        reportEngineError(ps, QStringLiteral("set(%1): %2").arg(path, writeError));
    out = ScriptValue::truth(written);
    return Outcome::Done;
}

Outcome isEdit(const QString& args, parseStruct* ps, ScriptValue& out, QString& error)
{
    QString path;
    if (!pathArgument(QStringLiteral("isEdit"), args, path, error))
        return Outcome::Failed;
    bool edited = false;
    if (!CaseData::isEdited(ps, path, edited, error))
        return Outcome::Failed;
    out = ScriptValue::truth(edited);
    return Outcome::Done;
}

Outcome badDate(const QString& args, ScriptValue& out, QString& error)
{
    if (!noArguments(QStringLiteral("badDate"), args, error))
        return Outcome::Failed;
    out = ScriptValue::empty(CheckErgType::erg_datum);
    return Outcome::Done;
}

// isProg('pattern'): the edition code matches the pattern ("*" for any text).
Outcome isProg(const QString& args, ScriptValue& out, QString& error)
{
    QString pattern = LiteralText::resolve(args).trimmed();
    if (pattern.size() >= 2 && (pattern.startsWith(QLatin1Char('\'')) || pattern.startsWith(QLatin1Char('"')))
        && pattern.endsWith(pattern.at(0)))
        pattern = pattern.mid(1, pattern.size() - 2);
    if (pattern.isEmpty()) {
        error = QStringLiteral("isProg erwartet ein Muster");
        return Outcome::Failed;
    }
    out = ScriptValue::truth(vnOptionsGlobal::isProg(pattern));
    return Outcome::Done;
}

// isModiActive(NAME): the program mode of that name is active. The script
// names of the modes; BEL is the income-tax pre-entry and forecast.
Outcome isModiActive(const QString& args, ScriptValue& out, QString& error)
{
    static const QHash<QString, quint32> modes{
        {QStringLiteral("EST"), PROGRAM_MODE::EST},     {QStringLiteral("BEL"), PROGRAM_MODE::EST_VORSCHAU},
        {QStringLiteral("UST"), PROGRAM_MODE::UST},     {QStringLiteral("GEWST"), PROGRAM_MODE::GEWST},
        {QStringLiteral("EUE"), PROGRAM_MODE::EUE},     {QStringLiteral("FAHRTENBUCH"), PROGRAM_MODE::FAHRTENBUCH},
    };
    const auto mode = modes.constFind(args.trimmed());
    if (mode == modes.constEnd()) {
        error = QStringLiteral("isModiActive erwartet den Namen eines Programmmodus");
        return Outcome::Failed;
    }
    out = ScriptValue::truth(KVO::Project::isModiActive(*mode));
    return Outcome::Done;
}

// isMVMode(): the program runs as the client-management edition.
Outcome isMVMode(const QString& args, ScriptValue& out, QString& error)
{
    if (!noArguments(QStringLiteral("isMVMode"), args, error))
        return Outcome::Failed;
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    out = ScriptValue::truth(parameters && parameters->isMVMode());
    return Outcome::Done;
}

// isNUVVersion(): the edition belongs to the second product line.
Outcome isNUVVersion(const QString& args, ScriptValue& out, QString& error)
{
    if (!noArguments(QStringLiteral("isNUVVersion"), args, error))
        return Outcome::Failed;
    out = ScriptValue::truth(GetGlobal()->isNUVVersion());
    return Outcome::Done;
}

// isMac(): the program runs on macOS; never here.
Outcome isMac(const QString& args, ScriptValue& out, QString& error)
{
    if (!noArguments(QStringLiteral("isMac"), args, error))
        return Outcome::Failed;
    out = ScriptValue::truth(false);
    return Outcome::Done;
}

} // namespace

Outcome call(const QString& name, const QString& args, parseStruct* ps, ScriptValue& out, QString& error)
{
    if (name == QLatin1String("get"))
        return get(args, ps, out, error);
    if (name == QLatin1String("set"))
        return set(args, ps, out, error);
    if (name == QLatin1String("isEdit"))
        return isEdit(args, ps, out, error);
    if (name == QLatin1String("badDate"))
        return badDate(args, out, error);
    if (name == QLatin1String("isProg"))
        return isProg(args, out, error);
    if (name == QLatin1String("isModiActive"))
        return isModiActive(args, out, error);
    if (name == QLatin1String("isMVMode"))
        return isMVMode(args, out, error);
    if (name == QLatin1String("isNUVVersion"))
        return isNUVVersion(args, out, error);
    if (name == QLatin1String("isMac"))
        return isMac(args, out, error);
    return Outcome::NotBuiltin;
}

} // namespace ScriptBuiltins
