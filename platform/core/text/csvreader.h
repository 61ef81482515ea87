#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// One line of a text file that could not be read, with the reason; line
// numbers count from 1 as an editor shows them.
struct TextLineError
{
    int line = 0;
    QString reason;

    bool operator==(const TextLineError& o) const { return line == o.line && reason == o.reason; }
};

// A CSV file: its header line and records (RFC 4180 quoting with the
// delimiter ";", "," or tab, found in the first line). The text is UTF-8
// with or without byte-order mark, else Windows-1252. A file with an error
// is read to its end, so that every bad line is listed; a caller takes the
// records only when errors is empty.
struct CsvTable
{
    QChar delimiter;
    QString encoding;          // "UTF-8" or "Windows-1252"
    QStringList header;
    QVector<QStringList> rows; // each as many fields as the header
    QVector<int> rowLines;     // the line each row begins on
    QVector<TextLineError> errors;

    bool ok() const { return errors.isEmpty(); }
};

class CsvReader
{
public:
    // Files above this size are refused unread.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

    // A record with as many fields as the header and the line it begins on;
    // false stops the reading.
    using RecordSink = std::function<bool(const QStringList& fields, int line)>;
    // How many of the bytes are read, after each piece; false stops the
    // reading.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // An empty file, a file with a header alone, a line with another number
    // of fields than the header and a quote that is never closed are errors.
    static CsvTable parse(const QByteArray& content);
    // Reads the file whole (refused above kMaxFileBytes).
    static CsvTable read(const QString& path);
    // Reads the file piece by piece and hands each record to the sink
    // instead of keeping it: memory holds a piece of the text and one
    // record. The table gets everything but the rows. False when the sink
    // or the progress stopped it.
    static bool stream(const QString& path, CsvTable& table, const RecordSink& sink,
                       const Progress& progress = Progress());

    // The text of the bytes: UTF-8 (a byte-order mark dropped) when valid,
    // else Windows-1252.
    static QString decode(const QByteArray& content, QString* encoding = nullptr);
    // The delimiter of the line: the most frequent of ";", tab and ","
    // outside quotes; ";" when none occurs.
    static QChar detectDelimiter(const QString& line);
};
