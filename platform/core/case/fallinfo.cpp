#include "core/case/fallinfo.h"

#include "core/case/casefileerror.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/options/vnoptionsdict.h"

#include <QFileInfo>

namespace {
const int kSaveToPath = 3;
} // namespace

void vn_SaveFallInfo(const QString& path, int kind, vnOptionsDict* dict, ProjektIndex slot)
{
    if (kind != kSaveToPath || path.isEmpty())
        return;
    const QFileInfo file(path);
    const DatenTyp name(file.completeBaseName());
    const DatenTyp folder(file.absolutePath());
    if (dict) {
        dict->setData(QStringLiteral("FallName"), name);
        dict->setData(QStringLiteral("FallSpeicherort"), folder);
    } else if (Steuer* steuer = GetSteuerPtr(slot)) {
        QMap<QString, DatenTyp> properties = steuer->properties();
        properties.insert(QStringLiteral("FallName"), name);
        properties.insert(QStringLiteral("FallSpeicherort"), folder);
        steuer->setProperties(properties);
    }
}

int vn_GetFallInfo(const QString& path, vnOptionsDict* dict)
{
    if (!dict || path.isEmpty())
        return 0;
    const HortelProjectInfo info(path);
    if (info.readStatus() != CaseFileOk)
        return 0;
    dict->replaceValues(info.getXmlInfo());
    return 1;
}
