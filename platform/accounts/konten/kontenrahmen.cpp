#include "accounts/konten/kontenrahmen.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QSet>

namespace {

bool readNumber(const QString& text, unsigned* number)
{
    bool ok = false;
    *number = text.toUInt(&ok);
    return ok && !text.startsWith(QLatin1Char('+'));
}

} // namespace

const Kontenrahmen& Kontenrahmen::instance()
{
    static const Kontenrahmen chart = [] {
        QFile file(QStringLiteral(":/accounts/kontenrahmen.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Kontenrahmen fehlt in den Ressourcen"));
            return Kontenrahmen();
        }
        QStringList errors;
        Kontenrahmen read = Kontenrahmen::read(file.readAll(), &errors);
        for (const QString& error : errors)
            vn_logError(QStringLiteral("Kontenrahmen:%1").arg(error));
        return read;
    }();
    return chart;
}

Kontenrahmen Kontenrahmen::read(const QByteArray& text, QStringList* errors)
{
    Kontenrahmen chart;
    QSet<unsigned> categoryNumbers;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString(lines.at(i)).remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const auto fault = [&](const QString& what) { errors->append(QStringLiteral("%1: %2").arg(i + 1).arg(what)); };
        unsigned number = 0;
        if (fields.size() < 3 || !readNumber(fields.at(1), &number) || fields.last().trimmed().isEmpty()) {
            fault(QStringLiteral("Zeile passt nicht zum Format"));
            continue;
        }
        if (fields.at(0) == QLatin1String("kategorie") && fields.size() == 4
            && (fields.at(2) == QLatin1String("Einnahmen") || fields.at(2) == QLatin1String("Ausgaben"))) {
            if (categoryNumbers.contains(number)) {
                fault(QStringLiteral("Kategorie %1 doppelt").arg(number));
                continue;
            }
            categoryNumbers.insert(number);
            chart.m_kategorien.append({number, fields.at(3), fields.at(2) == QLatin1String("Einnahmen"), {}});
        } else if (fields.at(0) == QLatin1String("konto") && fields.size() == 3) {
            if (chart.m_kategorien.isEmpty()) {
                fault(QStringLiteral("Konto vor der ersten Kategorie"));
            } else if (chart.hasKonto(number)) {
                fault(QStringLiteral("Konto %1 doppelt").arg(number));
            } else {
                chart.m_kategorien.last().konten.append({number, fields.at(2)});
                chart.m_kategorieOfKonto.insert(number, chart.m_kategorien.size() - 1);
            }
        } else {
            fault(QStringLiteral("Zeile passt nicht zum Format"));
        }
    }
    return chart;
}

const Kontenrahmen::Kategorie* Kontenrahmen::kategorieOf(unsigned konto) const
{
    const auto found = m_kategorieOfKonto.constFind(konto);
    return found == m_kategorieOfKonto.constEnd() ? nullptr : &m_kategorien.at(*found);
}
