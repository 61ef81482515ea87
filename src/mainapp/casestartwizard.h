#pragma once

class QWidget;

// The wizard at the start of a case (income kinds and topics): it has no
// pages, shows nothing and answers 128 (not finished).
int startWizardStub(QWidget* parent, int);
