#include "office/docxpackage.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace {

bool readAll(QuaZip& zip, QList<QPair<QString, QByteArray>>& parts, QString* error)
{
    if (!zip.open(QuaZip::mdUnzip)) {
        if (error)
            *error = QStringLiteral("Die Datei ist kein Office-Dokument (kein ZIP-Archiv).");
        return false;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Ein Teil des Dokuments ist nicht lesbar: %1").arg(zip.getCurrentFileName());
            return false;
        }
        parts.append({zip.getCurrentFileName(), file.readAll()});
        file.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

} // namespace

bool DocxPackage::read(const QString& path, QString* error)
{
    QuaZip zip(path);
    QList<QPair<QString, QByteArray>> parts;
    if (!readAll(zip, parts, error))
        return false;
    m_parts = parts;
    return true;
}

bool DocxPackage::read(const QByteArray& zipped, QString* error)
{
    QByteArray bytes = zipped;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    QList<QPair<QString, QByteArray>> parts;
    if (!readAll(zip, parts, error))
        return false;
    m_parts = parts;
    return true;
}

bool DocxPackage::contains(const QString& name) const
{
    return names().contains(name);
}

QByteArray DocxPackage::part(const QString& name) const
{
    for (const auto& part : m_parts) {
        if (part.first == name)
            return part.second;
    }
    return QByteArray();
}

void DocxPackage::setPart(const QString& name, const QByteArray& content)
{
    for (auto& part : m_parts) {
        if (part.first == name) {
            part.second = content;
            return;
        }
    }
    m_parts.append({name, content});
}

QStringList DocxPackage::names() const
{
    QStringList names;
    for (const auto& part : m_parts)
        names.append(part.first);
    return names;
}

QByteArray DocxPackage::zipped() const
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    bool ok = true;
    for (const auto& part : m_parts) {
        QuaZipFile file(&zip);
        ok = file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first))
             && file.write(part.second) == part.second.size();
        file.close();
        if (!ok || file.getZipError() != 0)
            return QByteArray();
    }
    zip.close();
    return zip.getZipError() == 0 ? buffer.data() : QByteArray();
}

bool DocxPackage::save(const QString& path, QString* error) const
{
    return saveZipped(zipped(), path, error);
}

bool DocxPackage::saveZipped(const QByteArray& content, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (content.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        if (error)
            *error = content.isEmpty() ? QStringLiteral("Das Dokument konnte nicht zusammengestellt werden.")
                                       : file.errorString();
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
