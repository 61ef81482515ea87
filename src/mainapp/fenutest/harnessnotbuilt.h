#pragma once

// The steps of the developer test runs whose test family is not built yet.
// Each answers from the ledger of what is not built yet and writes a fatal
// line, so that a run reaching one fails instead of passing untested.
enum class HarnessStep {
    // The reference compares, form print test, exports and checks.
    VerifyRegex,
    ImportedDomTree,
    ReferenceVariableFiles,
    DataDeletionTest,
    ExportToFile,
    ExportDump,
};

void answerHarnessStepNotBuilt(HarnessStep step);
