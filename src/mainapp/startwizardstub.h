#pragma once

class QWidget;

// The wizard at the start of a case (income kinds and topics). It is not built
// yet: it tells the user so and answers 128 (not finished).
int startWizardStub(QWidget* parent, int);
