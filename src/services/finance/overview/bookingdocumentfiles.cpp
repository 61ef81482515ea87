#include "services/finance/overview/bookingdocumentfiles.h"

#include "gui/links/runfile.h"

#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <memory>

namespace KVO {

QString BookingDocumentFiles::safeFileName(const QString& title)
{
    const QString name = title.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QString();
    return name;
}

QString BookingDocumentFiles::privateFolder()
{
    // QTemporaryDir makes the folder for the user alone (0700) and removes
    // it with the program.
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    return folder->isValid() ? folder->path() : QString();
}

bool BookingDocumentFiles::isAllowedType(const QString& path)
{
    // The desktop opens a file by its name, so name and content must both be
    // harmless: a script or launcher that reads as text is refused by its name.
    const auto allowed = [](const QMimeType& type) {
        for (const char* name : {"application/pdf", "image/png", "image/jpeg", "text/plain"}) {
            if (type.name() == QLatin1String(name))
                return true;
        }
        return false;
    };
    const QMimeDatabase types;
    return allowed(types.mimeTypeForFile(path, QMimeDatabase::MatchContent))
           && allowed(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension));
}

bool BookingDocumentFiles::open(const QString& path, QWidget* parent)
{
    return kvo_openOwnFile(path, parent);
}

} // namespace KVO
