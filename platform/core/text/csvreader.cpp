#include "core/text/csvreader.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>

namespace {

// The file is decoded and scanned in pieces of this size.
constexpr qint64 kPieceBytes = 256 * 1024;

QTextCodec* utf8() { return QTextCodec::codecForName("UTF-8"); }
QTextCodec* windows1252() { return QTextCodec::codecForName("Windows-1252"); }

// A byte-order mark of UTF-16 or UTF-32 names the text's encoding; UTF-8
// has its own (dropped) and is told by its bytes.
struct ByteOrderMark
{
    QByteArray bytes;
    const char* codec;
};

const ByteOrderMark* wideByteOrderMark(const QByteArray& start)
{
    // UTF-32 first: its little-endian mark begins as that of UTF-16.
    static const ByteOrderMark marks[] = {
        {QByteArray("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
        {QByteArray("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
        {QByteArray("\xFF\xFE"), "UTF-16LE"},
        {QByteArray("\xFE\xFF"), "UTF-16BE"},
    };
    for (const ByteOrderMark& mark : marks)
        if (start.startsWith(mark.bytes))
            return &mark;
    return nullptr;
}

const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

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

    // Whether there is a character at the position.
    bool has()
    {
        while (m_pos >= m_text.size()) {
            if (!readPiece())
                return false;
        }
        return true;
    }
    QChar at() const { return m_text.at(m_pos); }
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

// The candidate delimiters outside quotes of the first line, counted a
// piece at a time: a header of megabytes is never held whole for it.
class DelimiterCount
{
public:
    // Counts the text up to the line's end; false once it is met.
    bool add(QStringView text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                return false;
            if (c == QLatin1Char('"'))
                m_quoted = !m_quoted;
            else if (!m_quoted)
                for (int i = 0; i < 3; ++i)
                    m_counts[i] += c == kCandidates[i] ? 1 : 0;
        }
        return true;
    }
    // The most frequent; ";" when none occurs.
    QChar best() const
    {
        int best = 0;
        for (int i = 1; i < 3; ++i)
            if (m_counts[i] > m_counts[best])
                best = i;
        return kCandidates[best];
    }

private:
    static constexpr QChar kCandidates[3] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    int m_counts[3] = {0, 0, 0};
    bool m_quoted = false;
};

// The delimiter of the device's first line; the device is back where it was.
QChar firstLineDelimiter(QIODevice& device, QTextCodec* codec)
{
    const qint64 start = device.pos();
    QTextDecoder decoder(codec);
    DelimiterCount count;
    while (!device.atEnd() && count.add(decoder.toUnicode(device.read(kPieceBytes)))) {
    }
    device.seek(start);
    return count.best();
}

// Where the scanner puts a record's fields. A target may take a field's
// text; what it leaves the scanner reuses for the next field.

// The names of the header line, in one piece.
struct HeaderNames
{
    CsvHeader& header;

    void clear() { header = CsvHeader(); }
    void add(int, QString& field)
    {
        header.append(field);
        field.truncate(0);
    }
};

// A header line read before: only its fields' number counts.
struct HeaderCount
{
    void clear() {}
    void add(int, QString& field) { field.truncate(0); }
};

// A record's fields as the sink gets them: the wanted columns with their
// text, the others empty.
class RecordFields
{
public:
    RecordFields(const QVector<int>& columns, int headerSize) : m_all(columns.isEmpty()), m_size(headerSize)
    {
        for (const int column : columns)
            if (column >= 0) {
                if (column >= m_wanted.size())
                    m_wanted.resize(column + 1);
                m_wanted[column] = true;
            }
    }

    void clear()
    {
        // A sink may keep the list: a new one, made large enough at once.
        m_fields = QStringList();
        m_fields.reserve(m_size);
    }
    void add(int column, QString& field)
    {
        if (m_all || m_wanted.value(column)) {
            m_fields.append(field);
            field.clear();
        } else {
            m_fields.append(QString());
            field.truncate(0);
        }
    }
    const QStringList& fields() const { return m_fields; }

private:
    bool m_all;
    int m_size;
    QVector<bool> m_wanted;
    QStringList m_fields;
};

constexpr QChar kByteOrderMark(0xFEFF);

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
    // The number of fields of the record read last, and whether it was a
    // line of blanks alone.
    int fields() const { return m_fields; }
    bool blank() const { return m_blank; }

    // The next record into the target; false with the reason when it is
    // malformed (the scanner then stands at the next line).
    template <typename Target>
    bool next(Target& target, QString& reason)
    {
        target.clear();
        m_fields = 0;
        m_blank = false;
        m_field.truncate(0);
        bool quoted = false;
        bool afterQuote = false;
        const int startLine = m_line;
        while (m_text.has()) {
            const QChar c = m_text.take();
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (m_text.has() && m_text.at() == QLatin1Char('"')) {
                        m_field += c;
                        m_text.take();
                    } else {
                        quoted = false;
                        afterQuote = true;
                    }
                } else {
                    if (c == QLatin1Char('\n'))
                        ++m_line;
                    m_field += c;
                }
                continue;
            }
            if (c == m_delimiter) {
                target.add(m_fields++, m_field);
                afterQuote = false;
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (c == QLatin1Char('\r') && m_text.has() && m_text.at() == QLatin1Char('\n'))
                    m_text.take();
                ++m_line;
                addLast(target);
                return true;
            } else if (c == kByteOrderMark && m_fields == 0 && m_field.isEmpty()) {
                // Files joined together: the mark only belongs at the start.
                reason = CsvReader::markOpensLine();
                skipLine();
                return false;
            } else if (c == QLatin1Char('"') && m_field.isEmpty() && !afterQuote) {
                quoted = true;
                m_sawQuote = true;
            } else if (afterQuote || c == QLatin1Char('"')) {
                reason = QStringLiteral("Anführungszeichen mitten im Feld %1").arg(m_fields + 1);
                skipLine();
                return false;
            } else {
                m_field += c;
            }
        }
        if (quoted) {
            m_line = startLine;
            reason = QStringLiteral("Anführungszeichen wird nicht geschlossen");
            return false;
        }
        addLast(target);
        return true;
    }

private:
    template <typename Target>
    void addLast(Target& target)
    {
        m_blank = m_fields == 0 && QStringView(m_field).trimmed().isEmpty();
        target.add(m_fields++, m_field);
    }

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
    QString m_field;  // the field being read; reused where a target leaves it
    int m_fields = 0;
    bool m_blank = false;
    int m_line = 1;
    bool m_sawQuote = false;
};

// Reads the device (from its start, total bytes) into the table and the
// sink; false when the sink or the progress stopped it.
bool streamDevice(QIODevice& device, qint64 total, CsvTable& table, const CsvReader::RecordSink& sink,
                  const CsvReader::Progress& progress, const CsvKeep& keep)
{
    QTextCodec* codec = nullptr;
    if (const ByteOrderMark* mark = wideByteOrderMark(device.peek(4))) {
        codec = QTextCodec::codecForName(mark->codec);
        table.encoding = QString::fromLatin1(mark->codec);
        device.seek(mark->bytes.size());
    } else if (device.peek(kPieceBytes).contains('\0')) {
        // No text of one byte a character holds zero bytes.
        table.errors.append({1, QStringLiteral("Die Datei enthält Null-Bytes: sie ist wohl in UTF-16 oder UTF-32 ohne "
                                               "Byte-Order-Mark geschrieben und kann so nicht gelesen werden.")});
        return true;
    } else {
        const bool utf8Text = isUtf8(device);
        device.seek(0);
        table.encoding = utf8Text ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
        if (utf8Text && device.peek(3) == kUtf8ByteOrderMark)
            device.seek(3);
        codec = utf8Text ? utf8() : windows1252();
    }
    table.delimiter = firstLineDelimiter(device, codec);
    TextPieces text(device, codec, total, progress);
    CsvScanner scanner(text, table.delimiter);
    QString reason;
    HeaderNames names{table.header};
    HeaderCount count;
    int columns = 0;
    while (!scanner.atEnd() && columns == 0) {
        const int line = scanner.line();
        if (!(keep.header ? scanner.next(names, reason) : scanner.next(count, reason))) {
            table.header = CsvHeader();
            table.errors.append({line, reason});
            return !text.stopped();
        }
        if (!scanner.blank())
            columns = scanner.fields();
    }
    if (keep.header)
        table.header.squeeze();
    if (columns == 0) {
        table.header = CsvHeader();
        if (text.stopped())
            return false;
        table.errors.append({1, scanner.sawQuote() ? QStringLiteral("Die Datei enthält nur die Kopfzeile")
                                                   : QStringLiteral("Die Datei ist leer")});
        return true;
    }
    RecordFields record(keep.columns, columns);
    int records = 0;
    while (!scanner.atEnd()) {
        const int line = scanner.line();
        if (!scanner.next(record, reason)) {
            table.errors.append({line, reason});
            continue;
        }
        if (scanner.blank())
            continue;
        if (scanner.fields() != columns) {
            table.errors.append(
                {line, QStringLiteral("%1 Felder statt %2 wie in der Kopfzeile").arg(scanner.fields()).arg(columns)});
            continue;
        }
        ++records;
        if (!sink(record.fields(), line))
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

CsvHeader::CsvHeader(const QStringList& names)
{
    for (const QString& name : names)
        append(name);
}

void CsvHeader::append(QStringView name)
{
    if (!m_ends.isEmpty())
        m_utf8 += char(0x1f);
    m_utf8 += name.toUtf8();
    m_ends.append(m_utf8.size());
}

void CsvHeader::squeeze()
{
    m_utf8.squeeze();
    m_ends.squeeze();
}

QString CsvHeader::at(int column) const
{
    if (column < 0 || column >= m_ends.size())
        return QString();
    const int begin = column == 0 ? 0 : m_ends.at(column - 1) + 1;
    return QString::fromUtf8(m_utf8.constData() + begin, m_ends.at(column) - begin);
}

QStringList CsvHeader::toList(int count) const
{
    QStringList names;
    const int size = qMin(count, this->size());
    names.reserve(size);
    for (int i = 0; i < size; ++i)
        names.append(at(i));
    return names;
}

QString CsvReader::decode(const QByteArray& content, QString* encoding)
{
    if (const ByteOrderMark* mark = wideByteOrderMark(content.left(4))) {
        if (encoding)
            *encoding = QString::fromLatin1(mark->codec);
        return QTextCodec::codecForName(mark->codec)->toUnicode(content.mid(mark->bytes.size()));
    }
    QByteArray bytes = content;
    if (bytes.startsWith(kUtf8ByteOrderMark))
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

QString CsvReader::markOpensLine()
{
    return QStringLiteral("Die Zeile beginnt mit einer Byte-Order-Mark (U+FEFF), die nur am Dateianfang stehen darf: ist "
                          "die Datei aus mehreren zusammengesetzt?");
}

CsvTable CsvReader::parse(const QByteArray& content)
{
    CsvTable table;
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    streamDevice(buffer, content.size(), table, keepingRows(table), Progress(), CsvKeep());
    return table;
}

CsvTable CsvReader::read(const QString& path)
{
    CsvTable table;
    stream(path, table, keepingRows(table));
    return table;
}

bool CsvReader::stream(const QString& path, CsvTable& table, const RecordSink& sink, const Progress& progress,
                       const CsvKeep& keep)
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
    return streamDevice(file, file.size(), table, sink, progress, keep);
}
