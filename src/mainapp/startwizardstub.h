#pragma once

class QWidget;

// The wizard at the start of a case (income kinds and topics). It is not part
// of this program: it never finishes and answers 128.
int startWizardStub(QWidget* parent, int);
