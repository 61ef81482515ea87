#include "core/text/bufferedtextwriter.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr int kBufferSize = 1 << 20;

} // namespace

BufferedTextWriter::BufferedTextWriter(const QString& path, Target target)
    : m_file(target == Target::Whole ? static_cast<QFileDevice*>(new QSaveFile(path)) : new QFile(path)),
      m_target(target)
{
    m_buffer.reserve(kBufferSize + 4096);
}

BufferedTextWriter::~BufferedTextWriter()
{
    // A whole file that was not closed is dropped by its QSaveFile.
    if (m_target == Target::Direct && m_file->isOpen())
        close();
}

bool BufferedTextWriter::open()
{
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file->errorString();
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
        if (!m_file->isOpen() || m_file->write(m_buffer) != m_buffer.size())
            m_error = m_file->isOpen() ? m_file->errorString() : QStringLiteral("Datei nicht geöffnet");
        else
            m_written += m_buffer.size();
    }
    m_buffer.clear();
}

bool BufferedTextWriter::close()
{
    flush();
    if (!m_file->isOpen())
        return ok();
    if (m_target == Target::Whole) {
        auto* whole = static_cast<QSaveFile*>(m_file.get());
        if (!ok())
            whole->cancelWriting();
        if (!whole->commit() && ok())
            m_error = whole->errorString();
        return ok();
    }
    if (ok() && !m_file->flush())
        m_error = m_file->errorString();
    m_file->close();
    return ok();
}

QString csvQuoted(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
