#pragma once

class QWidget;

// The wizard at the start of a case (income kinds and topics): answers 128
// (not finished) from the ledger of what is not built yet.
int startWizardStub(QWidget* parent, int);
