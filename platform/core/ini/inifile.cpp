#include "core/ini/inifile.h"

#include "base/files/filelock.h"
#include "base/log/vnlog.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QSettings>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>


namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// A section or key name: letters, digits, "_", "-" and "." as they are, "/"
// as the backslash of a level, every other character as %XX or %UXXXX.
void appendEscapedKey(const QString& key, QByteArray* out)
{
    for (const QChar c : key) {
        const ushort ch = c.unicode();
        if (ch == '/') {
            out->append('\\');
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out->append(char(ch));
        } else if (ch <= 0xFF) {
            out->append('%');
            out->append(kHexDigits[ch >> 4]);
            out->append(kHexDigits[ch & 0xF]);
        } else {
            out->append("%U");
            for (int shift = 12; shift >= 0; shift -= 4)
                out->append(kHexDigits[(ch >> shift) & 0xF]);
        }
    }
}

bool isHexDigit(ushort ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// A value text: plain ASCII as it is, control and non-ASCII characters as C
// escapes ("\x" with as many hex digits as follow, so a hex digit after one
// is escaped too), quoted when it holds a delimiter or starts or ends with a
// blank (which the reader would take as a list or trim).
void appendEscapedText(const QString& text, QByteArray* out)
{
    const int start = out->size();
    bool quote = false;
    bool afterHexEscape = false;
    for (const QChar c : text) {
        const ushort ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            quote = true;
        if (afterHexEscape && isHexDigit(ch)) {
            out->append("\\x" + QByteArray::number(ch, 16));
            continue;
        }
        afterHexEscape = false;
        switch (ch) {
        case '\0':
            out->append("\\0");
            afterHexEscape = true;
            break;
        case '\a': out->append("\\a"); break;
        case '\b': out->append("\\b"); break;
        case '\f': out->append("\\f"); break;
        case '\n': out->append("\\n"); break;
        case '\r': out->append("\\r"); break;
        case '\t': out->append("\\t"); break;
        case '\v': out->append("\\v"); break;
        case '"':
        case '\\':
            out->append('\\');
            out->append(char(ch));
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                out->append("\\x" + QByteArray::number(ch, 16));
                afterHexEscape = true;
            } else {
                out->append(char(ch));
            }
        }
    }
    if (quote || (out->size() > start && (out->at(start) == ' ' || out->endsWith(' ')))) {
        out->insert(start, '"');
        out->append('"');
    }
}

// A value as QSettings writes it: texts (a leading "@" doubled), numbers and
// truth values as text, byte arrays and other types behind an "@" marker.
QString textOf(const QVariant& value)
{
    switch (value.type()) {
    case QVariant::Invalid: return QStringLiteral("@Invalid()");
    case QVariant::ByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QStringLiteral("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QVariant::String:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::Bool:
    case QVariant::Double: {
        const QString text = value.toString();
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    default: {
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
        }
        return QStringLiteral("@Variant(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

void appendValue(const QVariant& value, QByteArray* out)
{
    if (value.type() != QVariant::StringList) {
        appendEscapedText(textOf(value), out);
        return;
    }
    const QStringList list = value.toStringList();
    if (list.isEmpty()) {
        out->append("@Invalid()");
        return;
    }
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            out->append(", ");
        appendEscapedText(textOf(list.at(i)), out);
    }
}

struct Registry
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<IniFile>> files;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

std::shared_ptr<IniFile> IniFile::of(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    std::shared_ptr<IniFile>& file = r.files[key];
    if (!file)
        file.reset(new IniFile(key));
    return file;
}

void IniFile::forgetAll()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.files.clear();
}

IniFile::IniFile(const QString& path) : m_path(path)
{
}

void IniFile::refreshLocked() const
{
    const FileIdentity now = FileIdentity::of(m_path);
    if (m_read && (now.sameAs(m_identity) || (!now.valid && !m_identity.valid)))
        return;
    m_values.clear();
    m_readCleanly = true;
    if (now.valid) {
        const QSettings settings(m_path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            m_values.insert(key, settings.value(key));
        m_readCleanly = settings.status() == QSettings::NoError;
    }
    for (const Change& change : m_changes)
        apply(&m_values, change);
    m_identity = now;
    m_read = true;
}

void IniFile::apply(QMap<QString, QVariant>* values, const Change& change)
{
    if (!change.removed) {
        values->insert(change.key, change.value);
        return;
    }
    values->remove(change.key);
    const QString below = change.key + QLatin1Char('/');
    auto it = values->lowerBound(below);
    while (it != values->end() && it.key().startsWith(below))
        it = values->erase(it);
}

bool IniFile::readCleanly() const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_readCleanly;
}

QStringList IniFile::keys() const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_values.keys();
}

QVariant IniFile::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_values.value(key);
}

bool IniFile::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_values.contains(key);
}

QStringList IniFile::childKeys(const QString& prefix) const
{
    return children(prefix, false);
}

QStringList IniFile::childGroups(const QString& prefix) const
{
    return children(prefix, true);
}

QStringList IniFile::children(const QString& prefix, bool groups) const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    const QString start = prefix.isEmpty() ? QString() : prefix + QLatin1Char('/');
    QStringList names;
    // The keys below a group are neighbours in the sorted map.
    for (auto it = m_values.lowerBound(start); it != m_values.cend() && it.key().startsWith(start); ++it) {
        const QString rest = it.key().mid(start.size());
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (!groups && slash < 0)
            names.append(rest);
        else if (groups && slash > 0 && (names.isEmpty() || names.last() != rest.left(slash)))
            names.append(rest.left(slash));
    }
    return names;
}

namespace {

// The text a value is written as: two values of one text leave the file as
// it is.
QByteArray writtenText(const QVariant& value)
{
    QByteArray text;
    appendValue(value, &text);
    return text;
}

// Holds the folder of a settings file against the saves of other programs
// (and other objects of the same file) from the read of what is on disk to
// the rename of the merged file: each one's changes reach the file. A folder
// that cannot be locked is written as one without locks: on a medium without
// them, or when another program holds it longer than any save takes (one
// frozen on a stalled medium), so that no save waits for it without end.
class FolderLock
{
public:
    static constexpr std::chrono::seconds kLongestWait{2};

    explicit FolderLock(const QString& file)
        : m_fd(::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        using KvoPlatformApi::FileLock::Result;
        if (KvoPlatformApi::FileLock::lockExclusive(m_fd, kLongestWait) == Result::Busy)
            vn_logWarning(QStringLiteral("Einstellungsordner %1 von einem anderen Programm gesperrt; %2 ohne Sperre geschrieben")
                              .arg(QFileInfo(file).absolutePath(), file));
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

} // namespace

void IniFile::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    const auto present = m_values.constFind(key);
    if (present != m_values.constEnd() && writtenText(present.value()) == writtenText(value))
        return;
    m_changes.append({key, value, false});
    apply(&m_values, m_changes.last());
}

void IniFile::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    const auto below = m_values.lowerBound(key + QLatin1Char('/'));
    if (!m_values.contains(key) && (below == m_values.constEnd() || !below.key().startsWith(key + QLatin1Char('/'))))
        return;
    m_changes.append({key, QVariant(), true});
    apply(&m_values, m_changes.last());
}

bool IniFile::hasChanges() const
{
    QMutexLocker lock(&m_mutex);
    return !m_changes.isEmpty();
}

bool IniFile::save(KvoPlatformApi::WriteError* error)
{
    if (error)
        *error = KvoPlatformApi::WriteError::None;
    QMutexLocker saving(&m_saveMutex);
    if (!hasChanges())
        return true;
    const FolderLock folder(m_path);
    QByteArray text;
    int saved = 0;
    {
        // Another writer's changes on disk are kept beneath this one's.
        QMutexLocker lock(&m_mutex);
        refreshLocked();
        text = serialize(m_values);
        saved = m_changes.size();
    }
    // Readers and new changes go on meanwhile: the medium may be slow.
    KvoPlatformApi::WholeFileWriter out(m_path);
    if (!out.open() || !out.write(text) || !out.commit()) {
        if (error)
            *error = out.error();
        return false;
    }
    QMutexLocker lock(&m_mutex);
    m_changes.erase(m_changes.begin(), m_changes.begin() + saved);
    // Changes made during the write are on top of what is now on disk.
    m_identity = FileIdentity::of(m_path);
    return true;
}

QByteArray IniFile::serialize(const QMap<QString, QVariant>& values)
{
    // Keys by section (the first level); top-level keys go to [General], a
    // section of that name is written "%General" so that it stays one.
    QMap<QString, QList<QPair<QString, QVariant>>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section].append({it.key().mid(slash + 1), it.value()});
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!text.isEmpty())
            text.append('\n');
        QByteArray name;
        appendEscapedKey(section.key(), &name);
        if (name.isEmpty())
            name = "General";
        else if (qstricmp(name.constData(), "general") == 0)
            name.prepend('%');
        text.append('[' + name + "]\n");
        for (const auto& [key, value] : section.value()) {
            appendEscapedKey(key, &text);
            text.append('=');
            appendValue(value, &text);
            text.append('\n');
        }
    }
    return text;
}
