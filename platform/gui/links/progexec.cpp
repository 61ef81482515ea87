/*
 * Reduces a manual's name to a path in the manual folder and hands that file over once, during
 * construction. succeeded and showError afterwards only read the stored result.
 */
#include "gui/links/progexec.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "gui/links/runfile.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/messagetext.h"

#include <QDir>

namespace {

const QString kManualFolder = QStringLiteral("handbuch");

} // namespace

ProgExec::ProgExec(const QString& file, const QString& folder, const QString&, int, int)
    : m_file(file), m_path(pathOf(file, folder))
{
    m_opened = !m_path.isEmpty() && kvo_openOwnFile(m_path);
    if (!m_opened)
        vn_logWarning(QStringLiteral("Handbuch nicht geöffnet: %1").arg(file));
}

QString ProgExec::pathOf(const QString& file, const QString& folder)
{
    // The name must stay one path component: "a.pdf" passes, while "../a.pdf", "sub/a.pdf" and
    // ".." give an empty path, which the constructor takes as not opened without calling
    // kvo_openOwnFile.
    if (folder != kManualFolder || file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))
        || file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    return QDir(KVO_ApplicationDirectories::homeDir()).filePath(kManualFolder + QLatin1Char('/') + file);
}

void ProgExec::showError(QWidget* parent) const
{
    if (m_opened)
        return;
    Hinweis(parent,
            KvoServices::MessageText(QStringLiteral("Das Handbuch „%1“ fehlt in dieser Installation.")).arg(m_file).withFileName(m_path),
            QStringLiteral("Handbuch"));
}
