#pragma once

class QWidget;

// The filing wizard of e-filing: it leads through the filing of a return
// (mode 1 from the e-filing command, 2 from the filing-wizard command) and
// answers 32 when the print dialog is to follow. Not built yet: it says so,
// files nothing and answers 0.
class vnAbgabeWizardDialog
{
public:
    static int start(QWidget* parent, int mode);
};

// Whether the e-filing client can file: the local tax office's folder can be
// used (kvoElsterVersion::checkElster); with tell an error box says why not.
bool isElsterInstalled(bool tell);
