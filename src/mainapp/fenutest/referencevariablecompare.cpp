#include "mainapp/fenutest/referencevariablecompare.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/varlist.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "devtest/linefile.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QDir>
#include <QFileInfo>

using KvoPlatformApi::UserFile;

namespace {

// The values a takeover carries.
const unsigned long kTakeoverStatus = 0x2000;

QString fileIn(const QString& folder, const QString& name)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    UserFile::makeFolder(absolute);
    return absolute + QLatin1Char('/') + name + QStringLiteral(".txt");
}

// Logs every difference; true when there was one.
bool compareValues(const QMap<QString, QString>& reference, const QMap<QString, QString>& generated)
{
    if (reference.isEmpty() && generated.isEmpty()) {
        vn_logFatalError(QStringLiteral("Keine Variablen in Referenz- und Generiert-Datei"));
        return false;
    }
    bool differs = false;
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        const auto found = generated.constFind(it.key());
        if (found == generated.cend())
            vn_logError(QStringLiteral("Variable weggefallen: %1 = %2").arg(it.key(), it.value()));
        else if (found.value() != it.value())
            vn_logError(QStringLiteral("Wert unterschiedlich: %1 Referenz='%2' Generiert='%3'").arg(it.key(), it.value(), found.value()));
        else
            continue;
        differs = true;
    }
    for (auto it = generated.cbegin(); it != generated.cend(); ++it) {
        if (reference.contains(it.key()))
            continue;
        vn_logError(QStringLiteral("Variable hinzugekommen: %1 = %2").arg(it.key(), it.value()));
        differs = true;
    }
    return differs;
}

} // namespace

void compareReferenceVariableFiles(vnFhoMainWindow& window, const CasePassage& passage, const QStringList& cases,
                                   const HortelParameter& parameters)
{
    window.switchModeTo(passage, PROGRAM_MODE(1), 0);
    vn_setTestFlags(0);
    const bool prepare = parameters.getTestSubMode().startsWith(QLatin1String("DueIntelligencePrepare"));
    for (const QString& path : QStringList(cases)) {
        vn_logSetKontext(mapDevPath(path), QString(), QString());
        const HortelProjectInfo header(path, false);
        if (const quint32 mode = header.getModiToLoadWithAbs())
            window.switchModeTo(passage, PROGRAM_MODE(mode), 0);
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
            steuer->ClearAll();
        logTry(QStringLiteral("Laden(1)"));
        const Steuer* root = window.LoadProject(passage, path, 1, parameters.isIOConvert()) == 1
                                 ? GetSteuerPtr(ProjektIndex::activeIndex())
                                 : nullptr;
        if (!root) {
            vn_logFatalError(QStringLiteral("Datei %1 kann nicht geoeffnet werden.").arg(path));
            continue;
        }
        QStringList generated;
        Varlist::writeVarlistDatapath(root, generated, true, false, QStringLiteral("Root"), 0, vnStatusFlags(kTakeoverStatus),
                                      true, false);
        generated.sort(Qt::CaseSensitive);

        const QFileInfo file(path);
        if (file.suffix() == QLatin1String("$$$")) {
            vn_logError(QStringLiteral("Calculation: \"%1\" hat ungültige Dateiendung !").arg(path));
            return;
        }
        const QString referencePath = fileIn(file.absolutePath() + QStringLiteral("/Referenz"), file.fileName());
        const QString generatedPath =
            fileIn(file.absolutePath() + QLatin1Char('/') + KVO_DevDirectories::getTestGenerationSubDir(), file.fileName());
        if (prepare) {
            if (!LineFile::write(referencePath, generated)) {
                vn_logFatalError(QStringLiteral("Referenz-Datei %1 konnte nicht geschrieben werden.").arg(referencePath));
                return;
            }
            continue;
        }
        QStringList reference;
        QString why;
        bool differs = true;
        if (LineFile::read(referencePath, &reference, &why) != LineFile::Read::Done)
            vn_logFatalError(QStringLiteral("Referenz-Datei %1 konnte nicht gelesen werden.").arg(referencePath));
        else
            differs = compareValues(parseKeyValueLines(reference), parseKeyValueLines(generated));
        if (differs && !LineFile::write(generatedPath, generated)) {
            vn_logFatalError(QStringLiteral("Generiert-Datei %1 konnte nicht geschrieben werden.").arg(generatedPath));
            return;
        }
    }
}
