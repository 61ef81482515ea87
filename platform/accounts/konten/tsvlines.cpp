#include "accounts/konten/tsvlines.h"

#include "base/log/vnlog.h"

#include <QFile>

void readTsvLines(const QByteArray& text, QStringList* errors,
                  const std::function<QString(int line, const QStringList& fields)>& reader)
{
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString(lines.at(i)).remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString fault = reader(i + 1, line.split(QLatin1Char('\t')));
        if (!fault.isEmpty() && errors)
            errors->append(QStringLiteral("%1: %2").arg(i + 1).arg(fault));
    }
}

QByteArray readAccountsResource(const QString& name)
{
    QFile file(QStringLiteral(":/accounts/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        vn_logError(QStringLiteral("%1 fehlt in den Ressourcen").arg(name));
        return QByteArray();
    }
    return file.readAll();
}

bool readUnsigned(const QString& text, unsigned* number)
{
    bool ok = false;
    *number = text.toUInt(&ok);
    return ok && !text.startsWith(QLatin1Char('+'));
}
