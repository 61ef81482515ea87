#pragma once

#include "gui/update/vnupdateinfo.h"

#include <QString>

// An update information file, as the program's package installs it into
// "<home>Updates/": UTF-8 text, one "key=value" a line, ";" starts a
// comment line, at most 4 KB:
//
//   Version=18.3.121     the version text
//   Build=121            the build (the ELSTER module: its version number,
//                        yyyymmdd as a number), a positive whole number
//   Datum=2018-03-15     the day of the build (yyyy-MM-dd)
//
// All three keys are needed; unknown keys are ignored.
namespace UpdateInformationFile {

// The folder: "<home>Updates/".
QString folder();
// Reads the entry's file into it (checked, the installed version, build and
// date, newerInstalled against what runs). False with a sentence for the
// user when the file is missing or malformed; the entry stays unchecked.
bool read(vnUpdateInfo& entry, QString* problem);

} // namespace UpdateInformationFile
