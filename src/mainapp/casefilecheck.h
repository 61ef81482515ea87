#pragma once

// What the open commands share for checking a case file before they hand it
// to the mode selection.

#include "core/project/programmode.h"
#include "kvoservices/message/messagetext.h"

// The program's available and current modes, changed for the check of a
// file and restored when the scope ends (or earlier, by restore()), on
// every way out.
class TemporaryModes
{
public:
    TemporaryModes();
    ~TemporaryModes() { restore(); }
    TemporaryModes(const TemporaryModes&) = delete;
    TemporaryModes& operator=(const TemporaryModes&) = delete;

    void set(unsigned long available, unsigned long current);
    void restore();

    // The modes whose files a file check of this edition admits: those of
    // the second product line, or those of the first.
    static unsigned long editionFileModes();

private:
    unsigned long m_available;
    PROGRAM_MODE m_current;
    bool m_changed = false;
};

class HortelProjectInfo;
class QWidget;
class vnFhoMainWindow;

// The header check of a file chosen for the current mode: a newer version
// goes to the framework's version test (and opens when that still reports
// it), a first-line file is admitted in the Korvenna mode after a developer's
// question (admittedAsKorvenna). The error value that refuses the file, or
// CaseFileOk.
int headerRefusal(vnFhoMainWindow& window, const HortelProjectInfo& info, bool& admittedAsKorvenna);

// The mode the checked file opens in: the income-tax mode when its modes
// hold it, the Korvenna mode when it was admitted so, else its own modes.
quint32 loadModeOf(const HortelProjectInfo& info, bool admittedAsKorvenna);

// A file check's error value that still opens the file: none, a newer
// version, and under the developer test flag 4 a pre-release file.
bool isLoadableFile(int error);

// "Die Datei %1 kann nicht geladen werden, da es sich um eine
// Vorjahresdatei handelt. ..." with the path as a literal.
KvoServices::MessageText previousYearFileText(const QString& path);
