#include "core/recent/recentprojectlist.h"

#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kGroup = QStringLiteral("LastFilesList");
const QString kFileKey = QStringLiteral("LastFilesListFile");
const QString kModeKey = QStringLiteral("LastFilesListModi");

vnOptionGroup* group()
{
    return dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(kGroup));
}

QString normalized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

int RecentProjectList::count()
{
    const vnOptionGroup* list = group();
    return list ? list->arraySize() : 0;
}

QString RecentProjectList::path(int index)
{
    const vnOptionGroup* list = group();
    return list ? list->getOptionData(kFileKey, index).toQString() : QString();
}

QStringList RecentProjectList::paths()
{
    QStringList result;
    for (int index = 1; index <= count(); ++index)
        result.append(path(index));
    return result;
}

int RecentProjectList::indexOf(const QString& file)
{
    const QString wanted = normalized(file);
    for (int index = 1; index <= count(); ++index) {
        if (normalized(path(index)) == wanted)
            return index;
    }
    return 0;
}

void RecentProjectList::add(const QString& file, quint32 programMode)
{
    vnOptionGroup* list = group();
    if (!list || file.isEmpty())
        return;
    QVector<vnOptionGroup::Entry> entries = list->entries();
    vnOptionGroup::Entry entry;
    const int listed = indexOf(file);
    if (listed > 0)
        entry = entries.takeAt(listed - 1);
    entry.insert(kFileKey, DatenTyp(normalized(file)));
    entry.insert(kModeKey, DatenTyp(unsigned(programMode)));
    entries.prepend(entry);
    if (entries.size() > kMaxEntries)
        entries.resize(kMaxEntries);
    list->setEntries(entries);
    list->write();
    FenuIni().writeString(IniKey::LastProject, normalized(file));
}

bool RecentProjectList::remove(int index)
{
    vnOptionGroup* list = group();
    if (!list || !list->removeArrayItem(index))
        return false;
    list->write();
    return true;
}
