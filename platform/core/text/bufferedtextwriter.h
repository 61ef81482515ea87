#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes a large text file piece by piece: UTF-8 without a byte-order mark,
// collected in a buffer of about 1 MiB and handed to the file whenever it is
// full, so a table of a million records never lives in memory as one text.
// The first failing write (a full disk) is kept: ok() turns false, later
// writes are dropped and close() answers false with the reason.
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
    // Writes what the buffer holds and closes the file; false when any write
    // failed.
    bool close();

    bool ok() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // Bytes written so far, the buffered ones included.
    qint64 size() const { return m_written + m_buffer.size(); }

private:
    void flushWhenFull();
    void flush();

    QFile m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QString m_error;
};
