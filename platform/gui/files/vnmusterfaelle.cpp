/*
 * Keeps the fixed table of sample cases and answers lookups on it by number or by file name. File
 * name and path are derived from a case's prefix at each call, and the disk is asked each time
 * whether the configurator is there, so the result of available() can change while the table stays
 * the same. A failed lookup gives a default-built case, whose kind 0 makes isValid() false.
 */
#include "gui/files/vnmusterfaelle.h"

#include "base/dirs/directories.h"

#include <QFileInfo>

QString vnMusterfall::configuratorFileName() const
{
    return prefix + QStringLiteral("conf2017");
}

QString vnMusterfall::configuratorPath() const
{
    return KVO_ApplicationDirectories::getFilenameInResourceDir(configuratorFileName());
}

QString vnMusterfall::shownName() const
{
    return QStringLiteral("Musterfall: ") + title;
}

bool vnMusterfall::configuratorExists() const
{
    // The kind is tested first, so a default case, whose file name would be a bare "conf2017",
    // does not reach the disk.
    return isValid() && QFileInfo(configuratorPath()).isFile();
}

const QList<vnMusterfall>& vnMusterfaelle::all()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Kinds must be above 0 for isValid().
    static const QList<vnMusterfall> cases = {
        {1, QStringLiteral("konfigurator_ledig."), QStringLiteral("Ledig, Arbeitnehmerin"),
         QStringLiteral("Eine ledige Angestellte mit Fahrten zur Arbeit, Versicherungen und einer Spende.")},
        {2, QStringLiteral("konfigurator_verheiratet."), QStringLiteral("Verheiratet, ein Kind"),
         QStringLiteral("Ein Ehepaar, zusammen veranlagt, beide berufstätig, mit einer Tochter.")},
        {3, QStringLiteral("konfigurator_vast."), QStringLiteral("Belege vom Finanzamt"),
         QStringLiteral("Vom Finanzamt abgerufene Belege, die noch nicht übernommen sind.")},
        {4, QStringLiteral("konfigurator_bescheid."), QStringLiteral("Steuerbescheid prüfen"),
         QStringLiteral("Eine abgegebene Erklärung und ihr Bescheid, der in einem Punkt abweicht.")},
        {5, QStringLiteral("konfigurator_banking."), QStringLiteral("Konto und Buchungen"),
         QStringLiteral("Ein Girokonto mit den Buchungen des Jahres, bereit zum Zuordnen.")},
    };
    return cases;
}

vnMusterfall vnMusterfaelle::byKind(int kind)
{
    for (const vnMusterfall& sample : all()) {
        if (sample.kind == kind)
            return sample;
    }
    return vnMusterfall();
}

vnMusterfall vnMusterfaelle::byFile(const QString& path)
{
    // The folder does not count and neither does upper or lower case:
    // "D:/x/Konfigurator_Ledig.conf2017" gives kind 1.
    const QString name = QFileInfo(path).fileName();
    for (const vnMusterfall& sample : all()) {
        if (name.compare(sample.configuratorFileName(), Qt::CaseInsensitive) == 0)
            return sample;
    }
    return vnMusterfall();
}

QString vnMusterfaelle::shownName(const QString& path)
{
    const vnMusterfall sample = byFile(path);
    return sample.isValid() ? sample.shownName() : QString();
}

QList<vnMusterfall> vnMusterfaelle::available()
{
    QList<vnMusterfall> result;
    for (const vnMusterfall& sample : all()) {
        if (sample.configuratorExists())
            result.append(sample);
    }
    return result;
}
