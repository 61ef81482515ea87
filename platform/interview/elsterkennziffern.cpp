#include "interview/elsterkennziffern.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/text/stringhelper.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QFile>
#include <QRegularExpression>

const ElsterKennziffernTabelle& ElsterKennziffernTabelle::instance()
{
    static const ElsterKennziffernTabelle table = [] {
        QFile file(QStringLiteral(":/elster/kennziffern.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Die Tabelle der ELSTER-Kennziffern fehlt."));
            return ElsterKennziffernTabelle();
        }
        QStringList problems;
        ElsterKennziffernTabelle read = parse(QString::fromUtf8(file.readAll()), &problems);
        for (const QString& problem : problems)
            vn_logError(QStringLiteral("kennziffern.tsv, %1").arg(problem));
        return read;
    }();
    return table;
}

ElsterKennziffernTabelle ElsterKennziffernTabelle::parse(const QString& text, QStringList* problems)
{
    static const QRegularExpression identifier(QStringLiteral("^\\d{7}$"));
    ElsterKennziffernTabelle table;
    for (const auto& line : StringHelper::contentLines(text)) {
        const QStringList fields = line.second.split(QLatin1Char('\t'));
        QString problem;
        if (fields.size() != 4 || fields.contains(QString()))
            problem = QStringLiteral("vier Spalten erwartet");
        else if (!identifier.match(fields.at(0)).hasMatch())
            problem = QStringLiteral("\"%1\" ist keine siebenstellige Kennziffer").arg(fields.at(0));
        else if (table.m_index.contains(fields.at(0)))
            problem = QStringLiteral("Kennziffer %1 doppelt").arg(fields.at(0));
        if (!problem.isEmpty()) {
            if (problems)
                problems->append(QStringLiteral("Zeile %1: %2").arg(line.first).arg(problem));
            continue;
        }
        table.m_index.insert(fields.at(0), table.m_rows.size());
        table.m_rows.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3)});
    }
    return table;
}

const ElsterKennziffer* ElsterKennziffernTabelle::find(const QString& id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? nullptr : &m_rows.at(*it);
}

const FieldDef* ElsterKennziffernTabelle::inputField(const ElsterKennziffer& row, const FormCatalog& catalog)
{
    const RecordDef* record = catalog.record(row.recordPath);
    const FieldDef* field = record ? record->fieldOfValue(row.field) : nullptr;
    return field && !field->derived ? field : nullptr;
}

QMap<QString, QString> ElsterKennziffernTabelle::valuesOf(const DatenBase& root) const
{
    QMap<QString, QString> values;
    for (const ElsterKennziffer& row : m_rows) {
        const FieldDef* field = inputField(row, FormCatalog::instance());
        const DatenTyp value = root.getValue(row.dataPath());
        if (field && value.isNotEmptyValue())
            values.insert(row.id, FieldCheck::display(*field, value));
    }
    return values;
}

QStringList ElsterKennziffernTabelle::store(DatenBase& root, const QMap<QString, QString>& values, unsigned long status,
                                            bool skipUnknown) const
{
    QStringList problems;
    QVector<QPair<QString, DatenTyp>> checked;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const ElsterKennziffer* row = find(it.key());
        if (!row) {
            if (!skipUnknown)
                problems << QStringLiteral("Kennziffer %1 ist unbekannt").arg(it.key());
            continue;
        }
        const FieldDef* field = inputField(*row, FormCatalog::instance());
        if (!field) {
            problems << QStringLiteral("Kennziffer %1: %2 ist kein Eingabefeld").arg(row->id, row->dataPath());
            continue;
        }
        const FieldCheck::Result result = FieldCheck::check(*field, it.value());
        if (!result.ok)
            problems << QStringLiteral("Kennziffer %1 (%2) \"%3\": %4").arg(row->id, field->caption, it.value(), result.hint);
        else
            checked.append({row->dataPath(), result.value});
    }
    if (!problems.isEmpty())
        return problems;
    for (const auto& value : checked) {
        root.setValue(value.first, value.second);
        if (status != 0)
            root.setValueStatus(value.first, status);
    }
    return problems;
}
