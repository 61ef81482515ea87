#include "gui/print/pdffile.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

namespace {

// A new, empty scratch file that only the user may open; empty when none can
// be made.
QString makeScratchFile()
{
    QTemporaryFile file(QDir(KvoPlatformApi::Directories::tempDir()).filePath(QStringLiteral("druck-XXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.fileName();
}

} // namespace

bool PdfFile::isComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    if (!file.read(5).startsWith("%PDF-"))
        return false;
    file.seek(qMax<qint64>(0, file.size() - 32));
    return file.readAll().trimmed().endsWith("%%EOF");
}

bool PdfFile::print(const QString& path, const QString& title, const Paint& paint, KvoPlatformApi::WriteError* error)
{
    if (error)
        *error = KvoPlatformApi::WriteError::Failed;
    const QString scratch = makeScratchFile();
    if (scratch.isEmpty()) {
        vn_logWarning(QStringLiteral("PDF %1: keine temporäre Datei").arg(path));
        return false;
    }
    bool done;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        printer.setDocName(title);
        printer.setCreator(QStringLiteral("fenu"));
        done = paint(printer);
    }
    done = done && isComplete(scratch) && KvoPlatformApi::UserFile::copy(scratch, path, error);
    QFile::remove(scratch);
    if (!done)
        vn_logWarning(QStringLiteral("PDF %1 nicht geschrieben").arg(path));
    return done;
}
