#pragma once

// The program's application object for the tests that run its commands as
// the program does, with the program's own start steps (its script
// functions among them): the test calls initAllLocal after a fresh start.

#include "fenutest.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenuapp.h"

class ProgramTestApplication : public vnFenuApplication
{
public:
    using vnFenuApplication::vnFenuApplication;
    using vnFenuApplication::initAllLocal;

    static ProgramTestApplication* instance() { return static_cast<ProgramTestApplication*>(qApp); }
};

#define FENU_PROGRAM_TEST_MAIN(TestObject)                        \
    int main(int argc, char** argv)                               \
    {                                                             \
        FenuTest::prepareEnvironment();                           \
        ProgramTestApplication app(argc, argv);                   \
        app.setApplicationName(QStringLiteral("fenu-test"));      \
        KvoServices::ScriptedUserInteraction unexpectedQuestions; \
        TestObject test;                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        return QTest::qExec(&test, argc, argv);                   \
    }
