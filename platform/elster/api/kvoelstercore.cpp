#include "elster/api/kvoelstercore.h"

#include "base/log/vnlog.h"
#include "core/text/stringhelper.h"
#include "interview/formularinhalt.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

QString withoutLeadingZeros(QString code)
{
    while (code.startsWith(QLatin1Char('0')))
        code.remove(0, 1);
    return code;
}

QHash<QString, ElsterAPI::DataRecordInfo> readTable()
{
    QHash<QString, ElsterAPI::DataRecordInfo> table;
    QFile file(QStringLiteral(":/elster/feldkennungen.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        vn_logError(QStringLiteral("Die Tabelle der ELSTER-Feldkennungen fehlt."));
        return table;
    }
    for (const auto& line : StringHelper::contentLines(QString::fromUtf8(file.readAll()))) {
        const QStringList fields = line.second.trimmed().split(QLatin1Char('\t'));
        bool lengthOk = false;
        bool repetitionsOk = false;
        const unsigned length = fields.value(1).toUInt(&lengthOk);
        const unsigned repetitions = fields.value(2).toUInt(&repetitionsOk);
        const QString code = withoutLeadingZeros(fields.value(0));
        if (fields.size() != 3 || code.isEmpty() || !lengthOk || !repetitionsOk || length < 1 || length > 9999
            || repetitions < 1 || repetitions > 9999) {
            vn_logError(QStringLiteral("feldkennungen.tsv, Zeile %1: nicht lesbar").arg(line.first));
            continue;
        }
        table.insert(code, ElsterAPI::DataRecordInfo(length, repetitions));
    }
    return table;
}

} // namespace

ElsterAPI::DataRecordInfo kvoElsterCore::getRecordInfo(const ElsterAPI::DataRecordRequest& request) const
{
    static const QHash<QString, ElsterAPI::DataRecordInfo> table = readTable();
    return table.value(withoutLeadingZeros(request.getCode()));
}

namespace {

unsigned repetitionLimit(const QString& code)
{
    return kvoElsterCore().getRecordInfo(ElsterAPI::DataRecordRequest(code, 0, 0)).getMaxMZI();
}

// The form contents check repetitions against this table.
const bool s_limitInstalled = (FormularTypeBase::setRepetitionLimit(repetitionLimit), true);

} // namespace
