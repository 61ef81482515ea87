#include "core/script/scriptbuiltins.h"

#include "core/data/datentyp.h"
#include "core/script/datapathaccess.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"

namespace ScriptBuiltins {

namespace {

DataPathAccess* access(const QString& path, QString& error)
{
    DataPathAccess* a = DataPathAccess::instance();
    if (!a)
        error = QStringLiteral("keine Falldaten für %1 verfügbar").arg(path);
    return a;
}

// The single path argument of get and isEdit.
bool pathArgument(const QString& name, const QString& args, QString& path, QString& error)
{
    path = LiteralText::resolve(args).trimmed();
    if (path.isEmpty() || path.contains(QLatin1Char(','))) {
        error = QStringLiteral("%1 erwartet genau einen Datenpfad").arg(name);
        return false;
    }
    return true;
}

Outcome get(const QString& args, parseStruct* ps, ScriptValue& out, QString& error)
{
    QString path;
    if (!pathArgument(QStringLiteral("get"), args, path, error))
        return Outcome::Failed;
    DataPathAccess* a = access(path, error);
    DatenTyp value;
    if (!a || !a->readValue(ps, path, value, error))
        return Outcome::Failed;
    out = ScriptValue::fromDatenTyp(value);
    return Outcome::Done;
}

Outcome set(const QString& args, parseStruct* ps, ScriptValue& out, QString& error)
{
    QString path, value;
    if (!StringHelper::separateSave(LiteralText::resolve(args), QStringLiteral(","), path, value)
        || path.trimmed().isEmpty()) {
        error = QStringLiteral("set erwartet Datenpfad und Wert");
        return Outcome::Failed;
    }
    path = path.trimmed();
    DataPathAccess* a = access(path, error);
    if (!a)
        return Outcome::Failed;
    QString writeError;
    const bool written = a->writeValue(ps, path, value.trimmed(), writeError);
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
    DataPathAccess* a = access(path, error);
    bool edited = false;
    if (!a || !a->isEdited(ps, path, edited, error))
        return Outcome::Failed;
    out = ScriptValue::truth(edited);
    return Outcome::Done;
}

Outcome badDate(const QString& args, ScriptValue& out, QString& error)
{
    if (!args.trimmed().isEmpty()) {
        error = QStringLiteral("badDate erwartet kein Argument");
        return Outcome::Failed;
    }
    out = ScriptValue::empty(CheckErgType::erg_datum);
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
    return Outcome::NotBuiltin;
}

} // namespace ScriptBuiltins
