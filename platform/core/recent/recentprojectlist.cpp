#include "core/recent/recentprojectlist.h"

#include "core/case/casehandover.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"
#include "core/recent/kvodateixml.h"

namespace {

const QString kGroup = QStringLiteral("LastFilesList");
const QString kFileKey = QStringLiteral("LastFilesListFile");
const QString kModeKey = QStringLiteral("LastFilesListModi");

vnOptionGroup* group()
{
    return dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(kGroup));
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

quint32 RecentProjectList::mode(int index)
{
    const vnOptionGroup* list = group();
    return list && index >= 1 && index <= list->arraySize() ? quint32(list->getOptionData(kModeKey, index).toInt()) : 0;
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
    const QString wanted = kvoDateiXmlEntry::normalizedPath(file);
    for (int index = 1; index <= count(); ++index) {
        if (kvoDateiXmlEntry::normalizedPath(path(index)) == wanted)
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
    entry.insert(kFileKey, DatenTyp(kvoDateiXmlEntry::normalizedPath(file)));
    entry.insert(kModeKey, DatenTyp(unsigned(programMode)));
    entries.prepend(entry);
    if (entries.size() > kMaxEntries)
        entries.resize(kMaxEntries);
    list->setEntries(entries);
    list->write();
    CaseHandOver::setLastCase(kvoDateiXmlEntry::normalizedPath(file));
}

bool RecentProjectList::remove(int index)
{
    vnOptionGroup* list = group();
    if (!list || !list->removeArrayItem(index))
        return false;
    list->write();
    return true;
}
