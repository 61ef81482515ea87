#include "core/macro/texttable.h"

#include "base/log/vnlog.h"
#include "core/text/stringhelper.h"

#include <QFile>

namespace {

QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += c + QString(next);
    }
    return out;
}

} // namespace

TextTable TextTable::fromText(const QString& text, const QString& source)
{
    TextTable table;
    for (const auto& [number, line] : StringHelper::contentLines(text)) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0) {
            vn_logWarning(QStringLiteral("%1 Zeile %2: kein Schlüssel mit Tabulator, übergangen").arg(source, QString::number(number)));
            continue;
        }
        const QString key = line.left(tab);
        if (table.m_texts.contains(key))
            vn_logWarning(QStringLiteral("%1 Zeile %2: Schlüssel %3 doppelt, der spätere gilt").arg(source, QString::number(number), key));
        table.m_texts.insert(key, unescape(line.mid(tab + 1)));
    }
    return table;
}

const TextTable& TextTable::instance()
{
    static const TextTable table = [] {
        const QString path = QStringLiteral(":/texts/texts.tsv");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Texttabelle %1 nicht lesbar").arg(path));
            return TextTable();
        }
        return fromText(QString::fromUtf8(file.readAll()), path);
    }();
    return table;
}
