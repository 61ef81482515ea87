#pragma once

// The steps of the developer test runs whose test family is not built yet.
// Each answers from the ledger of what is not built yet and writes a fatal
// line, so that a run reaching one fails instead of passing untested.
enum class HarnessStep {
    // The compares of the regression run's test chain.
    ElsterCheckInteractive,  // "Calculation", sub-test "ElsterCheckOhne"
    ElsterTestSend,          // "Calculation", sub-test "ElsterCheckVersand"
};

void answerHarnessStepNotBuilt(HarnessStep step);
