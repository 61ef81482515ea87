/*
 * Collects text in memory and passes it on in large blocks, either straight to the file or to a
 * writer that replaces the file at the end. The constructor creates just one of the two targets,
 * and the other pointer stays null. Call open() before the buffer first fills, and close() to
 * learn whether everything was written.
 */
#include "core/text/bufferedtextwriter.h"

namespace {

constexpr int kBufferSize = 1 << 20;

} // namespace

BufferedTextWriter::BufferedTextWriter(const QString& path, Target target)
{
    if (target == Target::Whole)
        m_whole = std::make_unique<KvoPlatformApi::WholeFileWriter>(path);
    else
        m_direct = std::make_unique<QFile>(path);
    m_buffer.reserve(kBufferSize + 4096);
}

BufferedTextWriter::~BufferedTextWriter()
{
    // A whole file that was not closed is dropped by its writer.
    if (m_direct && m_direct->isOpen())
        close();
}

bool BufferedTextWriter::open()
{
    if (m_whole) {
        m_open = m_whole->open();
        if (!m_open)
            m_error = m_whole->errorText();
    } else {
        m_open = m_direct->open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!m_open)
            m_error = m_direct->errorString();
    }
    return m_open;
}

void BufferedTextWriter::write(const QString& text)
{
    m_buffer.append(text.toUtf8());
    flushWhenFull();
}

void BufferedTextWriter::write(QLatin1String text)
{
    // The bytes go in unconverted, so the text must be ASCII to be valid UTF-8; other characters
    // need the QString overload.
    m_buffer.append(text.data(), text.size());
    flushWhenFull();
}

void BufferedTextWriter::write(char c)
{
    m_buffer.append(c);
    flushWhenFull();
}

void BufferedTextWriter::flushWhenFull()
{
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void BufferedTextWriter::flush()
{
    if (ok() && !m_buffer.isEmpty()) {
        // Catches text written before open() or after close().
        if (!m_open)
            m_error = QStringLiteral("Datei nicht geöffnet");
        else if (m_whole && !m_whole->write(m_buffer))
            m_error = m_whole->errorText();
        else if (m_direct && m_direct->write(m_buffer) != m_buffer.size())
            m_error = m_direct->errorString();
        else
            m_written += m_buffer.size();
    }
    // Emptied after a failure too, so later writes cannot pile up in memory.
    m_buffer.clear();
}

bool BufferedTextWriter::close()
{
    flush();
    if (!m_open)
        return ok();
    m_open = false;
    if (m_whole) {
        // The flush above has to come first: its result decides whether the copy replaces the file
        // or is discarded.
        if (!ok())
            m_whole->discard();
        else if (!m_whole->commit())
            m_error = m_whole->errorText();
        return ok();
    }
    // QFile has a buffer of its own, so a full disk may show only here.
    if (ok() && !m_direct->flush())
        m_error = m_direct->errorString();
    m_direct->close();
    return ok();
}

QString csvQuoted(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
