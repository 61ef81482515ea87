#include "core/text/bufferedtextwriter.h"

namespace {

constexpr int kBufferSize = 1 << 20;

} // namespace

BufferedTextWriter::BufferedTextWriter(const QString& path) : m_file(path)
{
    m_buffer.reserve(kBufferSize + 4096);
}

BufferedTextWriter::~BufferedTextWriter()
{
    // An open file left without close() was abandoned.
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool BufferedTextWriter::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void BufferedTextWriter::write(const QString& text)
{
    m_buffer.append(text.toUtf8());
    flushWhenFull();
}

void BufferedTextWriter::write(QLatin1String text)
{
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
        if (!m_file.isOpen() || m_file.write(m_buffer) != m_buffer.size())
            m_error = m_file.isOpen() ? m_file.errorString() : QStringLiteral("Datei nicht geöffnet");
        else
            m_written += m_buffer.size();
    }
    m_buffer.clear();
}

bool BufferedTextWriter::close()
{
    flush();
    if (m_file.isOpen()) {
        if (!ok())
            m_file.cancelWriting();
        if (!m_file.commit() && ok())
            m_error = m_file.errorString();
    }
    return ok();
}
