#include "mainapp/opendialog/opendialogrules.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"

#include <initializer_list>

namespace OpenDialogRules {

namespace {

bool isOneOf(PROGRAM_MODE mode, std::initializer_list<quint32> modes)
{
    for (const quint32 listed : modes) {
        if (mode == listed)
            return true;
    }
    return false;
}

bool offersCloud(const Situation& s)
{
    if (!s.cloudActive)
        return false;
    if (s.kind == OpenKind)
        return isOneOf(s.mode, {PROGRAM_MODE::EST, PROGRAM_MODE::UST, PROGRAM_MODE::GEWST});
    return s.kind == TakeoverKind
        && isOneOf(s.mode, {PROGRAM_MODE::EST, PROGRAM_MODE::FREIBETRAG, PROGRAM_MODE::UST, PROGRAM_MODE::GEWST,
                            PROGRAM_MODE::EST_VORSCHAU, PROGRAM_MODE::UST_VA, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG,
                            PROGRAM_MODE::MINIJOB});
}

bool offersBatch(const Situation& s)
{
    return s.kind == TakeoverKind && (s.editionXkt || s.editionPlh)
        && isOneOf(s.mode, {PROGRAM_MODE::EST, PROGRAM_MODE::FREIBETRAG, PROGRAM_MODE::EST_KORVENNA,
                            PROGRAM_MODE::GEF_ONLY, PROGRAM_MODE::UST, PROGRAM_MODE::GEWST, PROGRAM_MODE::BRUTTO_NETTO,
                            PROGRAM_MODE::EST_VORSCHAU, PROGRAM_MODE::UST_VA, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG,
                            PROGRAM_MODE::MINIJOB});
}

void append(QList<kvoDateiXmlEntry>& list, const kvoDateiXml& registry, quint32 mode)
{
    if (registry.lastError() == kvoDateiXml::NoError)
        list.append(registry.getEntries(mode, kvoDateiXml::ByUse));
}

} // namespace

QList<Page> pages(const Situation& s)
{
    const bool incomeTax = isOneOf(s.mode, {PROGRAM_MODE::EST, PROGRAM_MODE::EST_KORVENNA});
    QList<Page> result;
    if (s.kind == OpenKind && s.recentFiles)
        result.append(Page::RecentFiles);
    if (s.kind == TakeoverKind && s.takeoverFiles)
        result.append(Page::PreviousYearFiles);
    if (s.kind == OpenKind || s.kind == TakeoverKind)
        result.append(Page::Computer);
    if (offersCloud(s))
        result.append(Page::Cloud);
    if ((s.kind == OpenKind && incomeTax && !s.secondProductLine) || s.kind == SampleCaseKind)
        result.append(Page::SampleCases);
    if (s.kind == TakeoverKind && s.mode == PROGRAM_MODE::EST && !s.secondProductLine && (!s.editionPlh || s.testFlag4))
        result.append(Page::Quindor);
    if (s.kind == TakeoverKind && incomeTax && s.didoComponent)
        result.append(Page::ElsterFormular);
    if (offersBatch(s))
        result.append(Page::Batch);
    return result;
}

QList<kvoDateiXmlEntry> recentList(const kvoDateiXml& current, PROGRAM_MODE mode)
{
    QList<kvoDateiXmlEntry> list;
    append(list, current, mode);
    return list.mid(0, kMaxFiles);
}

QList<kvoDateiXmlEntry> takeoverList(const kvoDateiXml& previous, const kvoDateiXml& current, PROGRAM_MODE mode,
                                     const std::function<bool(quint32)>& isAvailable)
{
    QList<kvoDateiXmlEntry> list;
    append(list, previous, mode);
    const auto both = [&](quint32 related) {
        append(list, previous, related);
        append(list, current, related);
    };
    switch (mode) {
    case PROGRAM_MODE::EST:
    case PROGRAM_MODE::EST_KORVENNA:
        if (isAvailable(PROGRAM_MODE::EST_VORSCHAU))
            append(list, previous, PROGRAM_MODE::EST_VORSCHAU);
        break;
    case PROGRAM_MODE::FREIBETRAG:
        if (isAvailable(PROGRAM_MODE::EST))
            both(PROGRAM_MODE::EST);
        if (isAvailable(PROGRAM_MODE::EST_VORSCHAU))
            both(PROGRAM_MODE::EST_VORSCHAU);
        break;
    case PROGRAM_MODE::EST_VORSCHAU:
        append(list, current, PROGRAM_MODE::EST);
        append(list, current, PROGRAM_MODE::FREIBETRAG);
        break;
    case PROGRAM_MODE::UST_VA:
        if (isAvailable(PROGRAM_MODE::UST))
            both(PROGRAM_MODE::UST);
        if (isAvailable(PROGRAM_MODE::GEWST))
            both(PROGRAM_MODE::GEWST);
        if (isAvailable(PROGRAM_MODE::EUE))
            append(list, current, PROGRAM_MODE::EUE);
        break;
    case PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG:
    case PROGRAM_MODE::MINIJOB:
        if (isAvailable(PROGRAM_MODE::EST))
            both(PROGRAM_MODE::EST);
        if (isAvailable(PROGRAM_MODE::FREIBETRAG))
            append(list, current, PROGRAM_MODE::FREIBETRAG);
        break;
    default: break;
    }
    KVO::FileListSorting(KVO::FileListSorting::LastChange, KVO::FileListSorting::Descending).sort(list);
    return list.mid(0, kMaxFiles);
}

QList<QDir> rememberedTakeoverFolders(PROGRAM_MODE mode)
{
    QList<QDir> folders;
    const auto* group = dynamic_cast<const vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastDueDirectoriesList")));
    if (!group)
        return folders;
    for (int index = 1; index <= group->arraySize(); ++index) {
        bool number = false;
        const uint listedMode
            = group->getOptionData(QStringLiteral("LastDueDirectoriesListModi"), index).toQString().trimmed().toUInt(&number);
        if (!number || listedMode != mode)
            continue;
        const QString folder = group->getOptionData(QStringLiteral("LastDueDirectoriesListDir"), index).toQString();
        if (!folder.isEmpty() && QDir(folder).exists())
            folders.append(QDir(folder));
    }
    return folders;
}

int cloudFilterType(PROGRAM_MODE mode)
{
    if (isOneOf(mode, {PROGRAM_MODE::EST, PROGRAM_MODE::FREIBETRAG, PROGRAM_MODE::EST_KORVENNA, PROGRAM_MODE::EST_VORSCHAU,
                       PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, PROGRAM_MODE::MINIJOB}))
        return 0;
    if (mode == PROGRAM_MODE::UST)
        return 1;
    if (isOneOf(mode, {PROGRAM_MODE::GEWST, PROGRAM_MODE::UST_VA}))
        return 2;
    return 3;
}

int cloudFilter(PROGRAM_MODE mode, bool takeover)
{
    if (!takeover)
        return 0;
    if (mode == PROGRAM_MODE::EST_VORSCHAU)
        return 0;
    if (isOneOf(mode, {PROGRAM_MODE::FREIBETRAG, PROGRAM_MODE::UST_VA, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, PROGRAM_MODE::MINIJOB}))
        return 2;
    return 1;
}

} // namespace OpenDialogRules
