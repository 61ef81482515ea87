#include "core/global/fileversioninfo.h"

#include <QRegularExpression>

std::optional<FileVersionInfo> FileVersionInfo::fromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^(\d{1,5})\.(\d{1,5})\.(\d{1,9})(?:-(\S+))?$)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    FileVersionInfo info;
    info.m_major = match.captured(1).toInt();
    info.m_minor = match.captured(2).toInt();
    info.m_build = match.captured(3).toInt();
    info.m_release = match.captured(4);
    return info;
}

QString FileVersionInfo::getVersionInfo() const
{
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_build);
}
