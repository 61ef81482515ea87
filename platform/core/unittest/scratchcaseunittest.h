#pragma once

#include "core/unittest/vnunittestbase.h"

#include <QString>

// A built-in test that runs its checks on a scratch case (ScratchCase), so
// the user's open case stays as it is, and reports every failed check.
class ScratchCaseUnitTest : public vnUnitTestBase, public IUnitTestExtension
{
protected:
    ScratchCaseUnitTest(const char* name, const char* kind, const char* source, const char* group);

    // The checks, run while the scratch case is the active case.
    virtual void runOnScratchCase() = 0;

    // Logs "test <statement>", runs the statement and counts a failure (logged
    // with the statement) when it gives 0, or, with mustBeOne, anything but 1.
    void checkScript(const QString& statement, bool mustBeOne);

private:
    void run() final;
};
