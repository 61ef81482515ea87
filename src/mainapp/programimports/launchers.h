#pragma once

class QWidget;

// The launchers of the mobile logbook's import and the duty-roster assistant.

// The import of a mobile logbook's XML export into the logbook; the
// wizard's result (16 finished).
int launchFabuXmlImport(QWidget* parent);
// The duty-roster assistant: the work days of a roster into the employee's
// forms.
void launchMyRosterAssi(QWidget* parent);
