#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <limits>

// One line of a text file that could not be read, with the reason; line
// numbers count from 1 as an editor shows them.
struct TextLineError
{
    int line = 0;
    QString reason;

    bool operator==(const TextLineError& o) const { return line == o.line && reason == o.reason; }
};

// The names of a header line in one piece of UTF-8, joined by the unit
// separator (0x1f), and where each ends: a line of a hundred thousand columns
// costs about its bytes rather than a string for each name.
class CsvHeader
{
public:
    CsvHeader() = default;
    // A header of these names (tests and callers that hold a list).
    CsvHeader(const QStringList& names);  // NOLINT(google-explicit-constructor)

    void append(QStringView name);
    // Gives back what append did not use.
    void squeeze();

    int size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    // The name of the column; empty outside the header.
    QString at(int column) const;
    // The first names, at most count.
    QStringList toList(int count = std::numeric_limits<int>::max()) const;
    // The names joined as above: what tells one header line from another.
    const QByteArray& utf8() const { return m_utf8; }

    bool operator==(const CsvHeader& o) const { return m_ends == o.m_ends && m_utf8 == o.m_utf8; }

private:
    QByteArray m_utf8;
    QVector<int> m_ends;
};

// A CSV file: its header line and records (RFC 4180 quoting with the
// delimiter ";", "," or tab, found in the first line). The text is UTF-16
// or UTF-32 by its byte-order mark, else UTF-8 with or without one, else
// Windows-1252 (zero bytes without a mark are an error: such a text is
// wide); a byte-order mark at the start of a later line is an error. A file with an error
// is read to its end, so that every bad line is listed; a caller takes the
// records only when errors is empty.
struct CsvTable
{
    QChar delimiter;
    QString encoding;          // "UTF-8", "Windows-1252", "UTF-16LE" ...
    CsvHeader header;
    QVector<QStringList> rows; // each as many fields as the header
    QVector<int> rowLines;     // the line each row begins on
    QVector<TextLineError> errors;

    bool ok() const { return errors.isEmpty(); }
};

// What a streamed reading keeps: the header's names (or only their
// number, for a file whose header was read before) and the columns whose
// text a record hands on; the other fields come as empty texts, so that
// a line of many columns costs no string for each. No columns: all.
struct CsvKeep
{
    bool header = true;
    QVector<int> columns;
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
                       const Progress& progress = Progress(), const CsvKeep& keep = CsvKeep());

    // The text of the bytes: UTF-16 or UTF-32 by a byte-order mark, else
    // UTF-8 (its mark dropped) when valid, else Windows-1252.
    static QString decode(const QByteArray& content, QString* encoding = nullptr);
    // Why a line of a text file that begins with a byte-order mark is
    // refused: the mark belongs at the start of a file only, and a line
    // behind it is no line of the format (files joined together).
    static QString markOpensLine();
};
