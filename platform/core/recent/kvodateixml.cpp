#include "core/recent/kvodateixml.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/casefileversion.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"
#include "core/text/checkedreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>

namespace {

const QString kRoot = QStringLiteral("recentFiles");
const QString kFile = QStringLiteral("file");

std::unique_ptr<kvoDateiXml>& thisYear()
{
    static std::unique_ptr<kvoDateiXml> registry;
    return registry;
}

std::unique_ptr<kvoDateiXml>& lastYear()
{
    static std::unique_ptr<kvoDateiXml> registry;
    return registry;
}

bool readFlag(const QXmlStreamAttributes& attributes, const QString& name, bool* ok)
{
    const QStringRef value = attributes.value(name);
    if (value.isEmpty() || value == QLatin1String("0"))
        return false;
    if (value == QLatin1String("1"))
        return true;
    *ok = false;
    return false;
}

// One <file> element; an invalid entry when it is not usable.
kvoDateiXmlEntry readEntry(const QXmlStreamAttributes& attributes)
{
    const QString path = attributes.value(QStringLiteral("path")).toString();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return kvoDateiXmlEntry();
    bool ok = true;
    const QStringRef mode = attributes.value(QStringLiteral("mode"));
    kvoDateiXmlEntry entry(path, mode.isEmpty() ? 0u : mode.toUInt(&ok));
    entry.setPinned(readFlag(attributes, QStringLiteral("pinned"), &ok));
    bool idOk = true;
    const QStringRef cloudId = attributes.value(QStringLiteral("cloudId"));
    const int fileId = cloudId.isEmpty() ? 0 : cloudId.toInt(&idOk);
    entry.setCloudFile(fileId, attributes.value(QStringLiteral("account")).toString(),
                       attributes.value(QStringLiteral("accountId")).toString());
    entry.setDisplayText(attributes.value(QStringLiteral("display")).toString());
    const QString changed = attributes.value(QStringLiteral("changed")).toString();
    if (!changed.isEmpty()) {
        const QDateTime time = QDateTime::fromString(changed, Qt::ISODateWithMs);
        ok = ok && time.isValid();
        entry.setLastModified(time);
    }
    return ok && idOk ? entry : kvoDateiXmlEntry();
}

QByteArray serialize(const QList<kvoDateiXmlEntry>& entries, int taxYear)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("version"), QString::number(kvoDateiXml::kFormatVersion));
    xml.writeAttribute(QStringLiteral("taxYear"), QString::number(taxYear));
    for (const kvoDateiXmlEntry& entry : entries) {
        xml.writeEmptyElement(kFile);
        xml.writeAttribute(QStringLiteral("path"), entry.getFilePath());
        xml.writeAttribute(QStringLiteral("mode"), QString::number(entry.getProgrammMode()));
        xml.writeAttribute(QStringLiteral("pinned"), entry.isPinned() ? QStringLiteral("1") : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("cloudId"), QString::number(entry.getCloudFileId()));
        xml.writeAttribute(QStringLiteral("account"), entry.cloudAccountName());
        xml.writeAttribute(QStringLiteral("accountId"), entry.cloudAccountId());
        xml.writeAttribute(QStringLiteral("display"), entry.cloudFileDisplayText());
        xml.writeAttribute(QStringLiteral("changed"), entry.getLastModified().isValid()
                                                          ? entry.getLastModified().toUTC().toString(Qt::ISODateWithMs)
                                                          : QString());
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return content;
}

// At most kMaxUnpinned unpinned entries; the oldest go first.
void limit(QList<kvoDateiXmlEntry>& entries)
{
    int unpinned = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->isPinned() && ++unpinned > kvoDateiXml::kMaxUnpinned)
            it = entries.erase(it);
        else
            ++it;
    }
}

int indexOfHash(const QList<kvoDateiXmlEntry>& entries, const QString& hash)
{
    for (int index = 0; index < entries.size(); ++index) {
        if (entries.at(index).getFilePathHash() == hash)
            return index;
    }
    return -1;
}

QDateTime lastChangeOf(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? file.lastModified() : QDateTime();
}

} // namespace

kvoDateiXmlEntry::kvoDateiXmlEntry(const QString& path, quint32 mode)
    : m_path(path.isEmpty() ? QString() : normalizedPath(path)), m_mode(mode)
{
}

QString kvoDateiXmlEntry::getFilePathHash() const
{
    return m_path.isEmpty() ? QString() : filePathHash(m_path);
}

QString kvoDateiXmlEntry::displayName() const
{
    if (m_cloudFileId > 0 && !m_displayText.isEmpty())
        return m_displayText;
    return QFileInfo(m_path).completeBaseName();
}

void kvoDateiXmlEntry::setCloudFile(int fileId, const QString& accountName, const QString& accountId)
{
    m_cloudFileId = fileId;
    m_accountName = accountName;
    m_accountId = accountId;
}

QString kvoDateiXmlEntry::normalizedPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString kvoDateiXmlEntry::filePathHash(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(normalizedPath(path).toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool kvoDateiXmlEntry::operator==(const kvoDateiXmlEntry& other) const
{
    return m_path == other.m_path && m_mode == other.m_mode && m_pinned == other.m_pinned
           && m_cloudFileId == other.m_cloudFileId && m_accountName == other.m_accountName
           && m_accountId == other.m_accountId && m_displayText == other.m_displayText
           && m_lastModified == other.m_lastModified;
}

kvoDateiXml& kvoDateiXml::instance()
{
    if (!thisYear())
        thisYear() = std::make_unique<kvoDateiXml>(registryPath(CaseFileVersion::kTaxYear), false);
    return *thisYear();
}

kvoDateiXml& kvoDateiXml::instanceLastYear()
{
    if (!lastYear())
        lastYear() = std::make_unique<kvoDateiXml>(registryPath(CaseFileVersion::kTaxYear - 1), true);
    return *lastYear();
}

void kvoDateiXml::releaseInstances()
{
    thisYear().reset();
    lastYear().reset();
}

QString kvoDateiXml::registryPath(int taxYear)
{
    return KvoPlatformApi::Directories::settingsDir() + QStringLiteral("/recentfiles%1.xml").arg(taxYear);
}

kvoDateiXml::kvoDateiXml(const QString& path, bool readOnly) : m_path(path), m_readOnly(readOnly)
{
    read();
}

void kvoDateiXml::read()
{
    using KvoPlatformApi::UserFile;
    const UserFile::Content file = SettingsFileCheck::read(m_path, kMaxFileSize);
    if (file.state == UserFile::State::Missing)
        return;
    const auto fail = [this](int error, const QString& why) {
        m_error = error;
        m_entries.clear();
        vn_logWarning(QStringLiteral("Liste der zuletzt verwendeten Dateien %1 nicht lesbar: %2").arg(m_path, why));
    };
    if (file.state == UserFile::State::TooLarge)
        return fail(TooLarge, QStringLiteral("größer als 1 MiB"));
    if (file.state != UserFile::State::Regular)
        return fail(Unreadable, UserFile::describe(file.state));

    QString problem;
    if (!KvoPlatformApi::CheckedReader::checkXml(file.bytes, kMaxFileSize, &problem))
        return fail(Malformed, problem);
    QXmlStreamReader xml(file.bytes);
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        return fail(Malformed, QStringLiteral("kein Element \"%1\"").arg(kRoot));
    bool versionOk = false;
    const int version = xml.attributes().value(QStringLiteral("version")).toInt(&versionOk);
    if (!versionOk || version < 1)
        return fail(Malformed, QStringLiteral("ohne gültige Version"));
    if (version > kFormatVersion)
        return fail(NewerVersion, QStringLiteral("Version %1").arg(version));

    QSet<QString> hashes;
    while (xml.readNextStartElement()) {
        if (xml.name() == kFile) {
            const kvoDateiXmlEntry entry = readEntry(xml.attributes());
            const QString hash = entry.getFilePathHash();
            if (!entry.isValid() || hashes.contains(hash))
                vn_logWarning(QStringLiteral("%1 Zeile %2: Eintrag übersprungen").arg(m_path).arg(xml.lineNumber()));
            else {
                hashes.insert(hash);
                m_entries.append(entry);
            }
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        fail(Malformed, xml.errorString());
}

bool kvoDateiXml::writable() const
{
    return !m_readOnly && m_error == NoError;
}

bool kvoDateiXml::store(QList<kvoDateiXmlEntry> entries)
{
    limit(entries);
    if (!SettingsWriter::write(m_path, serialize(entries, CaseFileVersion::kTaxYear)))
        return false;
    m_entries = entries;
    return true;
}

QList<kvoDateiXmlEntry> kvoDateiXml::getEntries(quint32 mode, int sortOrder) const
{
    QList<kvoDateiXmlEntry> result;
    for (const kvoDateiXmlEntry& entry : m_entries) {
        if (mode == 0 || entry.getProgrammMode() == mode)
            result.append(entry);
    }
    if (sortOrder == ByLastChange)
        KVO::FileListSorting(KVO::FileListSorting::LastChange, KVO::FileListSorting::Descending).sort(result);
    return result;
}

kvoDateiXmlEntry kvoDateiXml::getEntryByFilepathHash(const QString& hash, const QList<kvoDateiXmlEntry>& entries) const
{
    const QList<kvoDateiXmlEntry>& list = entries.isEmpty() ? m_entries : entries;
    const int index = hash.isEmpty() ? -1 : indexOfHash(list, hash);
    return index < 0 ? kvoDateiXmlEntry() : list.at(index);
}

bool kvoDateiXml::addEntry(const kvoDateiXmlEntry& entry)
{
    if (!entry.isValid() || !writable())
        return false;
    QList<kvoDateiXmlEntry> entries = m_entries;
    const int index = indexOfHash(entries, entry.getFilePathHash());
    if (index >= 0)
        entries[index] = entry;
    else
        entries.prepend(entry);
    return store(entries);
}

bool kvoDateiXml::recordUse(const QString& path, quint32 mode)
{
    if (path.isEmpty() || !writable())
        return false;
    QList<kvoDateiXmlEntry> entries = m_entries;
    const int index = indexOfHash(entries, kvoDateiXmlEntry::filePathHash(path));
    kvoDateiXmlEntry entry = index >= 0 ? entries.takeAt(index) : kvoDateiXmlEntry(path, mode);
    entry.setProgrammMode(mode);
    entry.setLastModified(lastChangeOf(entry.getFilePath()));
    entries.prepend(entry);
    return store(entries);
}

bool kvoDateiXml::setPinned(const QString& hash, bool pinned)
{
    kvoDateiXmlEntry entry = getEntryByFilepathHash(hash);
    if (!entry.isValid())
        return false;
    entry.setPinned(pinned);
    return addEntry(entry);
}

bool kvoDateiXml::deleteEntry(const kvoDateiXmlEntry& entry)
{
    if (!entry.isValid() || !writable())
        return false;
    QList<kvoDateiXmlEntry> entries = m_entries;
    const int index = indexOfHash(entries, entry.getFilePathHash());
    if (index < 0)
        return false;
    entries.removeAt(index);
    return store(entries);
}

bool KVO::FileListSorting::operator()(const kvoDateiXmlEntry& a, const kvoDateiXmlEntry& b) const
{
    if (m_key != LastChange)
        return false;
    const QDateTime first = a.getLastModified();
    const QDateTime second = b.getLastModified();
    if (!first.isValid())
        return false;
    if (!second.isValid())
        return true;
    return m_order == Ascending ? first < second : first > second;
}

void KVO::FileListSorting::sort(QList<kvoDateiXmlEntry>& entries) const
{
    std::stable_sort(entries.begin(), entries.end(), *this);
}
