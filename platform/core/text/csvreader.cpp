#include "core/text/csvreader.h"

#include <QFile>
#include <QTextCodec>

namespace {

// Splits the text into records; quoted fields may hold delimiters, line
// breaks and doubled quotes.
class CsvScanner
{
public:
    CsvScanner(const QString& text, QChar delimiter) : m_text(text), m_delimiter(delimiter) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // The next record; false with the reason when it is malformed (the
    // scanner then stands at the next line).
    bool next(QStringList& fields, QString& reason)
    {
        fields.clear();
        QString field;
        bool quoted = false;
        bool afterQuote = false;
        const int startLine = m_line;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"')) {
                        field += c;
                        ++m_pos;
                    } else {
                        quoted = false;
                        afterQuote = true;
                    }
                } else {
                    if (c == QLatin1Char('\n'))
                        ++m_line;
                    field += c;
                }
                continue;
            }
            if (c == m_delimiter) {
                fields << field;
                field.clear();
                afterQuote = false;
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (c == QLatin1Char('\r') && m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
                    ++m_pos;
                ++m_line;
                fields << field;
                return true;
            } else if (c == QLatin1Char('"') && field.isEmpty() && !afterQuote) {
                quoted = true;
            } else if (afterQuote || c == QLatin1Char('"')) {
                reason = QStringLiteral("Anführungszeichen mitten im Feld %1").arg(fields.size() + 1);
                skipLine();
                return false;
            } else {
                field += c;
            }
        }
        if (quoted) {
            m_line = startLine;
            reason = QStringLiteral("Anführungszeichen wird nicht geschlossen");
            return false;
        }
        fields << field;
        return true;
    }

private:
    void skipLine()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('\n')) {
                ++m_line;
                return;
            }
        }
    }

    const QString& m_text;
    QChar m_delimiter;
    int m_pos = 0;
    int m_line = 1;
};

bool isBlank(const QStringList& fields)
{
    return fields.size() == 1 && fields.first().trimmed().isEmpty();
}

} // namespace

QString CsvReader::decode(const QByteArray& content, QString* encoding)
{
    QByteArray bytes = content;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0) {
        if (encoding)
            *encoding = QStringLiteral("UTF-8");
        return text;
    }
    if (encoding)
        *encoding = QStringLiteral("Windows-1252");
    return QTextCodec::codecForName("Windows-1252")->toUnicode(content);
}

QChar CsvReader::detectDelimiter(const QString& line)
{
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted)
            for (int i = 0; i < 3; ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

CsvTable CsvReader::parse(const QByteArray& content)
{
    CsvTable table;
    const QString text = decode(content, &table.encoding);
    if (text.trimmed().isEmpty()) {
        table.errors.append({1, QStringLiteral("Die Datei ist leer")});
        return table;
    }
    table.delimiter = detectDelimiter(text.left(text.indexOf(QLatin1Char('\n'))));
    CsvScanner scanner(text, table.delimiter);
    QStringList fields;
    QString reason;
    while (!scanner.atEnd() && table.header.isEmpty()) {
        const int line = scanner.line();
        if (!scanner.next(fields, reason)) {
            table.errors.append({line, reason});
            return table;
        }
        if (!isBlank(fields))
            table.header = fields;
    }
    while (!scanner.atEnd()) {
        const int line = scanner.line();
        if (!scanner.next(fields, reason)) {
            table.errors.append({line, reason});
            continue;
        }
        if (isBlank(fields))
            continue;
        if (fields.size() != table.header.size()) {
            table.errors.append({line, QStringLiteral("%1 Felder statt %2 wie in der Kopfzeile")
                                           .arg(fields.size())
                                           .arg(table.header.size())});
            continue;
        }
        table.rows.append(fields);
        table.rowLines.append(line);
    }
    if (table.rows.isEmpty() && table.errors.isEmpty())
        table.errors.append({1, QStringLiteral("Die Datei enthält nur die Kopfzeile")});
    return table;
}

CsvTable CsvReader::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CsvTable table;
        table.errors.append({0, QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(file.errorString())});
        return table;
    }
    if (file.size() > kMaxFileBytes) {
        CsvTable table;
        table.errors.append({0, QStringLiteral("Die Datei ist größer als %1 MB").arg(kMaxFileBytes / (1024 * 1024))});
        return table;
    }
    return parse(file.readAll());
}
