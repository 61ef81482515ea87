#pragma once

#include <functional>

class QWidget;

// The filing wizard of e-filing (commands 3065 and 3066 while the option
// "AbgabeWizzard" is set): it runs the e-filing wizard, or the batch
// e-filing wizard while "Printer"/"AbagabeTOStapel" is 1 (set by "In den
// ELSTER-Stapel legen"), whose flag it then clears. The wizards belong to the
// main window's code, which installs their start (setStarter).
class vnAbgabeWizardDialog
{
public:
    enum Kind { Filing = 1, Batch = 3 };
    // Starts the wizard of the kind for both persons; false when none ran.
    using Starter = std::function<bool(QWidget* parent, Kind kind)>;

    // 1 when the wizard started, 0 otherwise (also without a starter, which
    // is logged). The mode (1 from the print command, 2 from the
    // filing-wizard command) is not read.
    static int start(QWidget* parent, int mode);
    // Installs the start; returns the one before (tests put it back).
    static Starter setStarter(Starter starter);
};

// Whether the e-filing client can file: the local tax office's folder can be
// used (kvoElsterVersion::checkElster); with tell an error box says why not.
bool isElsterInstalled(bool tell);
