#pragma once

#include "base/files/wholefilewriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// Writes a large text file piece by piece: UTF-8 without a byte-order mark,
// collected in a buffer of about 1 MiB and handed to the file whenever it is
// full, so a table of a million records never lives in memory as one text.
// The first failing write (a full disk) is kept: ok() turns false, later
// writes are dropped and close() answers false with the reason.
class BufferedTextWriter
{
public:
    // Direct writes into the file as it goes; Whole writes a copy that
    // replaces the file only when close() succeeds (WholeFileWriter), so a
    // failed or abandoned write leaves the file as it was (a file the user
    // chose).
    enum class Target { Direct, Whole };

    explicit BufferedTextWriter(const QString& path, Target target = Target::Direct);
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

    // One of them, by the target.
    std::unique_ptr<QFile> m_direct;
    std::unique_ptr<KvoPlatformApi::WholeFileWriter> m_whole;
    bool m_open = false;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QString m_error;
};

// A value as a quoted CSV field: between double quotes, inner ones doubled,
// delimiters and line breaks kept inside.
QString csvQuoted(const QString& value);
