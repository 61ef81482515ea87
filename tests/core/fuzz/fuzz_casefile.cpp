// Fuzz entry for the case store: the input is a case file. Loading it must
// return (with a result code) for every input, without crashing, hanging or
// growing without bound; a file that loads must come back the same after a
// save and a second load.

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QStringList contentOf(const Steuer& steuer)
{
    QStringList lines;
    steuer.dump(&lines);
    const QMap<QString, DatenTyp> properties = steuer.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        lines.append(QStringLiteral("property %1 = %2:%3").arg(it.key()).arg(QChar(it.value().getTyp())).arg(it.value().toStorageText()));
    for (auto it = steuer.visitedNodes().cbegin(); it != steuer.visitedNodes().cend(); ++it)
        lines.append(QStringLiteral("visited %1 = %2").arg(it.key()).arg(it.value()));
    lines.append(QStringLiteral("filters %1 %2, mode %3, year %4")
                     .arg(steuer.getMainFilter())
                     .arg(steuer.getSubFilter())
                     .arg(steuer.programMode())
                     .arg(steuer.taxYear()));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quietLog = (KvoPlatformApi::Log::setFile(QStringLiteral("/dev/null")), true);
    Q_UNUSED(quietLog)
    static QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("eingabe.tolm2017"));
    const QString saved = folder.filePath(QStringLiteral("gespeichert.tolm2017"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("fuzz_casefile: no input file");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const ProjektIndex first(ProjektIndex::kFirstFreeSlot);
    const ProjektIndex second(ProjektIndex::kFirstFreeSlot + 1);
    HortelProjectInfo(input).getErrorValue(0);
    for (int importMode : {0, 1}) {
        const int loaded = CaseStore::load(input, first, importMode, nullptr, 0);
        if (loaded != CaseFileOk && loaded != CaseFileNewerVersion)
            continue;
        const QStringList before = contentOf(*GetSteuerPtr(first));
        if (CaseStore::save(saved, first) != CaseFileOk)
            qFatal("fuzz_casefile: a loaded case could not be saved");
        const int reloaded = CaseStore::load(saved, second, importMode, nullptr, 0);
        if (reloaded != CaseFileOk && reloaded != CaseFileNewerVersion)
            qFatal("fuzz_casefile: a saved case did not load again (%d)", reloaded);
        if (contentOf(*GetSteuerPtr(second)) != before)
            qFatal("fuzz_casefile: the case changed in a save and a load");
    }
    DeleteSteuerPtr(first);
    DeleteSteuerPtr(second);
    return 0;
}
