#pragma once

// The rules that name case files: pure functions of what the caller read.

#include "core/project/programmode.h"

#include <QString>

#include <functional>

// What the proposed name of a case's first save-as is made of; every value
// is read by the caller, so the rule itself reads and changes nothing.
struct SaveAsNameParts
{
    QString firstName;
    QString lastName;
    // Option "SaveAs" 2: "Max Muster"; otherwise "Muster, Max".
    bool firstNameFirst = false;
    // The file the case was made from, when its original mode is active.
    QString originalFile;
    // The earlier year's profit file the case was taken over from (profit
    // determination only; empty otherwise).
    QString profitTakeoverFile;
    // What names the case when it names no person, in this order: the name
    // the logbook's takeover assistant was given (logbook mode only), the
    // business's entrepreneur ("Name, Vorname" as for a person) and its
    // firm, the first vehicle's plate (logbook mode only).
    QString caseName;
    QString entrepreneurFirstName;
    QString entrepreneurLastName;
    QString firm;
    QString firstPlate;
    PROGRAM_MODE mode = PROGRAM_MODE::KEIN_MODUS;
    // The program's case-file extension with its point.
    QString extension;
    bool planning = false;
    // Whether a proposed file name is taken already.
    std::function<bool(const QString& fileName)> taken;
};

// The proposed file name: "<person> - <mode> <year><extension>"; the name of
// the case's original file or of the profit file taken over (with the year
// moved on by one) as they are; without a person the case's other names
// (SaveAsNameParts::caseName ...) in place of the person; without any, or in
// planning mode, the first free "Datei<n>" or "Planspiel<n>".
QString defaultSaveAsName(const SaveAsNameParts& parts);

// "Muster, Max" or "Max Muster"; one name alone without a separator.
QString personName(const QString& first, const QString& last, bool firstNameFirst);

// The sample case of the mode in the folder: the cash-basis profit (EUE)
// "muster.eur2017" ("muster.GEW2017" in the second product line), the
// logbook "muster.fabu2017"; every other mode an empty path.
QString sampleCaseFileName(PROGRAM_MODE mode, const QString& folder, bool secondProductLine);
