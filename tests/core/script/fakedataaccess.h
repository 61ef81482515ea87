#pragma once

#include "core/data/datentyp.h"
#include "core/script/datapathaccess.h"
#include "core/script/parsestruct.h"

#include <QMap>

// Case values in a map, by full data path. A name without a backslash is
// looked up below the context's path. Installs itself while it lives.
class FakeDataAccess : public DataPathAccess
{
public:
    FakeDataAccess() { setInstance(this); }
    ~FakeDataAccess() override { setInstance(nullptr); }

    QMap<QString, DatenTyp> values;

    bool readValue(const parseStruct* ps, const QString& path, DatenTyp& value, QString& error) const override
    {
        const QString full = fullPath(ps, path);
        if (!values.contains(full)) {
            error = QStringLiteral("Datenpfad %1 unbekannt").arg(full);
            return false;
        }
        value = values.value(full);
        return true;
    }
    bool writeValue(const parseStruct* ps, const QString& path, const QString& text, QString& error) override
    {
        const QString full = fullPath(ps, path);
        if (!values.contains(full)) {
            error = QStringLiteral("Datenpfad %1 unbekannt").arg(full);
            return false;
        }
        DatenTyp value = values.value(full);
        if (!value.DatenTypFromString(text, QString())) {
            error = QStringLiteral("Wert passt nicht");
            return false;
        }
        values[full] = value;
        return true;
    }
    bool isEdited(const parseStruct* ps, const QString& path, bool& edited, QString&) const override
    {
        const QString full = fullPath(ps, path);
        edited = false;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            edited = edited || (it.key().startsWith(full) && it.value().isNotEmptyValue());
        return true;
    }

private:
    static QString fullPath(const parseStruct* ps, const QString& path)
    {
        if (path.contains(QLatin1Char('\\')) || !ps || ps->getDBPath().isEmpty())
            return path;
        return ps->getDBPath() + QLatin1Char('\\') + path;
    }
};
