#include "devtest/comparetestbase.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "core/model/varlist.h"
#include "devtest/linefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using KvoPlatformApi::UserFile;

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The values of a record group as they were, put back on destruction.
class GroupSnapshot
{
public:
    GroupSnapshot(Steuer& steuer, const QString& groupPath) : m_steuer(steuer), m_groupPath(groupPath)
    {
        if (DatenBase* group = steuer.GetDB(groupPath)) {
            m_values = group->allValues();
            m_statuses = group->valueStatuses();
        }
        m_changes = steuer.SichernNoetig();
    }
    ~GroupSnapshot()
    {
        DatenBase* group = m_steuer.GetDB(m_groupPath);
        if (!group)
            return;
        const QList<DatenBase::Entry> now = group->allValues();
        const bool changed = now.size() != m_values.size() || group->valueStatuses() != m_statuses
            || !std::equal(m_values.cbegin(), m_values.cend(), now.cbegin(),
                           [](const DatenBase::Entry& a, const DatenBase::Entry& b) {
                               return a.path == b.path && a.value == b.value;
                           });
        if (!changed)
            return;
        group->ClearAll();
        for (const DatenBase::Entry& entry : m_values)
            group->setValue(entry.path, entry.value);
        for (auto it = m_statuses.cbegin(); it != m_statuses.cend(); ++it)
            group->setValueStatus(it.key(), it.value());
        if (m_changes == 0)
            m_steuer.ClearSichernNoetig();
    }

private:
    Steuer& m_steuer;
    QString m_groupPath;
    QList<DatenBase::Entry> m_values;
    QMap<QString, quint32> m_statuses;
    int m_changes = 0;
};

} // namespace

CompareTestBase::CompareTestBase(const QString& name, const QString& groupPath) : m_name(name), m_groupPath(groupPath)
{
}

CompareTestBase::~CompareTestBase() = default;

bool CompareTestBase::computedLines(Steuer&, const Options&, QStringList*)
{
    return true;
}

QString CompareTestBase::fileName(const QString& folder, const QString& caseFile, const Options& options) const
{
    QString name = QFileInfo(caseFile).fileName() + QLatin1Char('.') + m_name;
    // The sub-test names a part of the file name only, never a folder.
    QString sub = options.value(QStringLiteral("Sub_Test_Name")).toString();
    sub.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (!sub.isEmpty())
        name += QLatin1Char('.') + sub;
    return QDir(folder).filePath(name + QStringLiteral(".txt"));
}

bool CompareTestBase::collect(Steuer& steuer, const Options& options, QStringList* lines)
{
    const GroupSnapshot snapshot(steuer, m_groupPath);
    QStringList computed;
    if (options.value(QStringLiteral("berechnung"), true).toBool() && !computedLines(steuer, options, &computed))
        return false;
    const DatenBase* group = steuer.GetDB(m_groupPath);
    if (!group) {
        vn_logWarning(QStringLiteral("Datensatzgruppe nicht vorhanden: %1 (%2)").arg(m_groupPath, m_name));
        return false;
    }
    if (options.value(QStringLiteral("modus")).toString() != QLatin1String("compact"))
        Varlist::writeVarlistDatapath(group, *lines, true, false, m_groupPath, 0, vnStatusFlags(), false, false);
    for (const QString& line : computed)
        lines->append(QStringLiteral("Berechnung\\") + line);
    return true;
}

bool CompareTestBase::run(const QString& caseFile, int type, const Options& options, KvoPlatformApi::WriteError* error)
{
    if (error)
        *error = KvoPlatformApi::WriteError::None;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer) {
        vn_logWarning(QStringLiteral("%1: kein Fall geöffnet.").arg(m_name));
        return false;
    }
    QStringList lines;
    if (!collect(*steuer, options, &lines))
        return false;
    const QDir folder = QFileInfo(caseFile).absoluteDir();
    const QString referencePath = fileName(folder.filePath(QStringLiteral("Referenz")), caseFile, options);
    if (type == ReferenceExport) {
        lines.sort();
        if (UserFile::makeFolder(QFileInfo(referencePath).absolutePath(), error)
            && LineFile::write(referencePath, lines, error)) {
            vn_logInfo(QStringLiteral("Referenz-Datei geschrieben. (Datei: %1)").arg(shown(referencePath)));
            return true;
        }
        vn_logWarning(QStringLiteral("Referenz-Datei nicht geschrieben. (Datei: %1)").arg(shown(referencePath)));
        return false;
    }
    const QString generatedPath = fileName(folder.filePath(KVO_DevDirectories::getTestGenerationSubDir()), caseFile, options);
    return compareWithReference(referencePath, generatedPath, lines, false);
}

bool CompareTestBase::compareWithReference(const QString& referencePath, const QString& generatedPath,
                                           const QStringList& lines, bool createRefIfMissing)
{
    QStringList generated = LineFile::withoutBlankLines(lines);
    generated.sort();
    QStringList reference;
    QString why;
    switch (LineFile::read(referencePath, &reference, &why)) {
    case LineFile::Read::Missing:
        if (createRefIfMissing && UserFile::makeFolder(QFileInfo(referencePath).absolutePath())
            && LineFile::write(referencePath, generated)) {
            vn_logWarning(QStringLiteral("Referenz-Datei nicht vorhanden, automatisch erstellt. Sie steht beim "
                                         "nächsten Testlauf zur Verfügung. (Datei: %1)").arg(shown(referencePath)));
        } else {
            vn_logWarning(QStringLiteral("Referenz-Datei nicht vorhanden. (Datei: %1)").arg(shown(referencePath)));
        }
        return false;
    case LineFile::Read::Unreadable:
        vn_logError(QStringLiteral("Referenz-Datei nicht lesbar: %1 (Datei: %2)").arg(why, shown(referencePath)));
        return false;
    case LineFile::Read::Done:
        break;
    }
    reference = LineFile::withoutBlankLines(reference);
    reference.sort();
    QStringList diff;
    if (!createDiffStringList(reference, generated, diff))
        return true;
    for (const QString& line : diff)
        vn_logError(QStringLiteral("Unterschied: %1 (Datei: %2)").arg(line, shown(referencePath)));
    if (!UserFile::makeFolder(QFileInfo(generatedPath).absolutePath()) || !LineFile::write(generatedPath, generated))
        vn_logWarning(QStringLiteral("Generiert-Datei nicht geschrieben. (Datei: %1)").arg(shown(generatedPath)));
    return false;
}

bool CompareTestBase::createDiffStringList(const QStringList& reference, const QStringList& generated, QStringList& diff)
{
    QStringList a = reference;
    QStringList b = generated;
    a.sort();
    b.sort();
    diff.clear();
    int i = 0;
    int j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a.at(i) < b.at(j))) {
            diff.append(QStringLiteral("- ") + a.at(i++));
        } else if (i == a.size() || b.at(j) < a.at(i)) {
            diff.append(QStringLiteral("+ ") + b.at(j++));
        } else {
            ++i;
            ++j;
        }
    }
    return !diff.isEmpty();
}
