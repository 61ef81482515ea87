/*
 * Loads form test data from JSON files into the active case and computes that case. An import
 * empties the case, reads the file and stores its fields, and stops at the first failure with a
 * log line. The comparison does this file by file, so a bad file costs only its own comparison.
 */
#include "mainapp/fenutest/formtestimport.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/params/testmode.h"
#include "core/text/stringhelper.h"
#include "imports/forms/dido.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QFile>
#include <QFileInfo>

using KvoImport::Dido;
using KvoImport::DidoImportHeader;
using KvoImport::DidoImportInterface;
using KvoImport::ElsterKennziffernImport;

bool importFormTestData(const QString& path)
{
    vn_logSetKontext(mapDevPath(path), QString(), QString());
    // Emptied before the file is opened, so a file that cannot be read leaves no values of the one
    // before.
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->ClearAll();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        vn_logFatalError(QStringLiteral("JSON %1 kann nicht geoeffnet werden.").arg(path));
        return false;
    }
    DidoImportHeader header;
    QMap<QString, QString> fields;
    const int error = Dido::import(StringHelper::fromUtf8(file.readAll()), 0, header, fields);
    if (error != DidoImportInterface::NoError) {
        vn_logError(DidoImportInterface::mapErrorCode(error));
        return false;
    }
    // For a case of 2017 and a file of 2016 this is true, and the field import is told so.
    const bool previousYear = GetGlobal()->getSteuerjahr_4(0) != header.getVZ();
    if (header.getErrorNr() != 0) {
        vn_logError(header.getErrorMessage());
        return false;
    }
    if (ElsterKennziffernImport::import(fields, previousYear, header.getTyp() == 1 ? 1 : 0) != 0) {
        vn_logError(QStringLiteral("Import fehlgeschlagen."));
        return false;
    }
    return true;
}

TSteuer* computeActiveCase(const QString& missingText)
{
    ZeigeSteuer* driver = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    if (!driver || !GetSteuerPtr(ProjektIndex::activeIndex())) {
        vn_logError(missingText);
        return nullptr;
    }
    // Marks the computation as due, so that the call below does not rest on an earlier result.
    driver->setBerechnungNoetig(true);
    return driver->SteuerBerechnung(true);
}

void compareImportedDomTree(vnFhoMainWindow& window, const CasePassage& passage, const QStringList& files)
{
    window.switchModeTo(passage, PROGRAM_MODE(1), 0);
    vn_setTestFlags(0);
    const QStringList list = files;
    for (const QString& path : list) {
        if (!importFormTestData(path))
            continue;
        // Checked anew for each file, before the computation pointer is used below.
        if (GetSteuerPtr(ProjektIndex::activeIndex()) == nullptr || !ProjektIndex::activeIndex().getSteuerberechnungPtr()) {
            vn_logError(QStringLiteral("Steuerberechnung ist nicht initialisiert."));
            continue;
        }
        logTry(QStringLiteral("compareDOMTree"));
        if (TSteuer* result = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true))
            result->compareDOMTree(QFileInfo(path), false, false, true, false, true);
    }
}
