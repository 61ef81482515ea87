#include "gui/print/pdffile.h"

#include "base/log/vnlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>

namespace {

constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A new, empty file beside the target that only the user may open; empty
// when none can be made there.
QString makeTemporaryBeside(const QString& path)
{
    const QFileInfo target(path);
    QTemporaryFile file(QDir(target.absolutePath()).filePath(target.fileName() + QStringLiteral(".tmp-XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    file.setPermissions(kFileMode);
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

bool PdfFile::print(const QString& path, const QString& title, const Paint& paint)
{
    const QString temporary = makeTemporaryBeside(path);
    if (temporary.isEmpty()) {
        vn_logWarning(QStringLiteral("PDF %1: keine temporäre Datei im Ordner").arg(path));
        return false;
    }
    bool done;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temporary);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        printer.setDocName(title);
        printer.setCreator(QStringLiteral("fenu"));
        done = paint(printer);
    }
    // rename() replaces the target in one step; QFile::rename would refuse
    // an existing target.
    done = done && isComplete(temporary)
           && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!done) {
        QFile::remove(temporary);
        vn_logWarning(QStringLiteral("PDF %1 nicht geschrieben").arg(path));
        return false;
    }
    QFile::setPermissions(path, kFileMode);
    return true;
}
