#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Writes a large text file piece by piece: UTF-8 without a byte-order mark,
// collected in a buffer of about 1 MiB and handed to the file whenever it is
// full, so a table of a million records never lives in memory as one text.
// The first failing write (a full disk) is kept: ok() turns false, later
// writes are dropped and close() answers false with the reason. The file
// takes its name only when close() succeeds: a failed or abandoned write
// leaves an earlier file of that name as it was, and no part of a file.
class BufferedTextWriter
{
public:
    explicit BufferedTextWriter(const QString& path);
    ~BufferedTextWriter();
    BufferedTextWriter(const BufferedTextWriter&) = delete;
    BufferedTextWriter& operator=(const BufferedTextWriter&) = delete;

    // Creates or empties the file; false with the reason when it cannot.
    bool open();
    void write(const QString& text);
    void write(QLatin1String text);
    void write(char c);
    // Writes what the buffer holds and puts the file in place; false when
    // any write failed (nothing is put in place then).
    bool close();

    bool ok() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // Bytes written so far, the buffered ones included.
    qint64 size() const { return m_written + m_buffer.size(); }

private:
    void flushWhenFull();
    void flush();

    QSaveFile m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QString m_error;
};
