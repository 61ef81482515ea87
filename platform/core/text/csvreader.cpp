#include "core/text/csvreader.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>

namespace {

// The file is decoded and scanned in pieces of this size.
constexpr qint64 kPieceBytes = 256 * 1024;

QTextCodec* utf8() { return QTextCodec::codecForName("UTF-8"); }
QTextCodec* windows1252() { return QTextCodec::codecForName("Windows-1252"); }

// Whether the rest of the device is valid UTF-8; the device is read to its
// end.
bool isUtf8(QIODevice& device)
{
    QTextDecoder decoder(utf8());
    while (!device.atEnd()) {
        decoder.toUnicode(device.read(kPieceBytes));
        if (decoder.hasFailure())
            return false;
    }
    return true;
}

// The decoded text of a device, a piece at a time: a reader looks ahead of
// its position and moves on; what lies behind is dropped at the next piece.
class TextPieces
{
public:
    TextPieces(QIODevice& device, QTextCodec* codec, qint64 total, const CsvReader::Progress& progress)
        : m_device(device), m_decoder(codec), m_total(total), m_progress(progress)
    {
    }

    // Whether there is a character that far ahead.
    bool has(int ahead = 0)
    {
        while (m_pos + ahead >= m_text.size()) {
            if (!readPiece())
                return false;
        }
        return true;
    }
    QChar at(int ahead = 0) const { return m_text.at(m_pos + ahead); }
    QChar take() { return m_text.at(m_pos++); }
    // The progress stopped the reading.
    bool stopped() const { return m_stopped; }

private:
    bool readPiece()
    {
        if (m_stopped || m_device.atEnd())
            return false;
        const QByteArray piece = m_device.read(kPieceBytes);
        if (piece.isEmpty())
            return false;
        m_text = m_text.mid(m_pos) + m_decoder.toUnicode(piece);
        m_pos = 0;
        if (m_progress && !m_progress(m_device.pos(), m_total))
            m_stopped = true;
        return true;
    }

    QIODevice& m_device;
    QTextDecoder m_decoder;
    qint64 m_total;
    const CsvReader::Progress& m_progress;
    QString m_text;
    int m_pos = 0;
    bool m_stopped = false;
};

// Splits the text into records; quoted fields may hold delimiters, line
// breaks and doubled quotes.
class CsvScanner
{
public:
    CsvScanner(TextPieces& text, QChar delimiter) : m_text(text), m_delimiter(delimiter) {}

    bool atEnd() { return !m_text.has(); }
    int line() const { return m_line; }
    // Whether a quote was met: a text of blanks between quotes is no empty
    // file.
    bool sawQuote() const { return m_sawQuote; }

    // The next record; false with the reason when it is malformed (the
    // scanner then stands at the next line).
    bool next(QStringList& fields, QString& reason)
    {
        fields.clear();
        QString field;
        bool quoted = false;
        bool afterQuote = false;
        const int startLine = m_line;
        while (m_text.has()) {
            const QChar c = m_text.take();
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (m_text.has() && m_text.at() == QLatin1Char('"')) {
                        field += c;
                        m_text.take();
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
                if (c == QLatin1Char('\r') && m_text.has() && m_text.at() == QLatin1Char('\n'))
                    m_text.take();
                ++m_line;
                fields << field;
                return true;
            } else if (c == QLatin1Char('"') && field.isEmpty() && !afterQuote) {
                quoted = true;
                m_sawQuote = true;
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
        while (m_text.has()) {
            if (m_text.take() == QLatin1Char('\n')) {
                ++m_line;
                return;
            }
        }
    }

    TextPieces& m_text;
    QChar m_delimiter;
    int m_line = 1;
    bool m_sawQuote = false;
};

bool isBlank(const QStringList& fields)
{
    return fields.size() == 1 && fields.first().trimmed().isEmpty();
}

// The first line of the text, looked at without moving on.
QString firstLine(TextPieces& text)
{
    QString line;
    for (int i = 0; text.has(i) && text.at(i) != QLatin1Char('\n'); ++i)
        line += text.at(i);
    return line;
}

// Reads the device (from its start, total bytes) into the table and the
// sink; false when the sink or the progress stopped it.
bool streamDevice(QIODevice& device, qint64 total, CsvTable& table, const CsvReader::RecordSink& sink,
                  const CsvReader::Progress& progress)
{
    const bool utf8Text = isUtf8(device);
    device.seek(0);
    table.encoding = utf8Text ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    if (utf8Text && device.peek(3) == "\xEF\xBB\xBF")
        device.seek(3);
    TextPieces text(device, utf8Text ? utf8() : windows1252(), total, progress);
    table.delimiter = CsvReader::detectDelimiter(firstLine(text));
    CsvScanner scanner(text, table.delimiter);
    QStringList fields;
    QString reason;
    while (!scanner.atEnd() && table.header.isEmpty()) {
        const int line = scanner.line();
        if (!scanner.next(fields, reason)) {
            table.errors.append({line, reason});
            return !text.stopped();
        }
        if (!isBlank(fields))
            table.header = fields;
    }
    if (table.header.isEmpty() && !text.stopped()) {
        table.errors.append({1, scanner.sawQuote() ? QStringLiteral("Die Datei enthält nur die Kopfzeile")
                                                   : QStringLiteral("Die Datei ist leer")});
        return true;
    }
    int records = 0;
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
        ++records;
        if (!sink(fields, line))
            return false;
    }
    if (text.stopped())
        return false;
    if (records == 0 && table.errors.isEmpty())
        table.errors.append({1, QStringLiteral("Die Datei enthält nur die Kopfzeile")});
    return true;
}

CsvReader::RecordSink keepingRows(CsvTable& table)
{
    return [&table](const QStringList& fields, int line) {
        table.rows.append(fields);
        table.rowLines.append(line);
        return true;
    };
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
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    streamDevice(buffer, content.size(), table, keepingRows(table), Progress());
    return table;
}

CsvTable CsvReader::read(const QString& path)
{
    CsvTable table;
    stream(path, table, keepingRows(table));
    return table;
}

bool CsvReader::stream(const QString& path, CsvTable& table, const RecordSink& sink, const Progress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        table.errors.append({0, QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(file.errorString())});
        return true;
    }
    if (file.size() > kMaxFileBytes) {
        table.errors.append({0, QStringLiteral("Die Datei ist größer als %1 MB").arg(kMaxFileBytes / (1024 * 1024))});
        return true;
    }
    return streamDevice(file, file.size(), table, sink, progress);
}
