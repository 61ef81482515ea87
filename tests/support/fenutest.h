#pragma once

#include <QApplication>
#include <QtTest>

namespace FenuTest {

// Moves every user folder into a fresh temporary folder (FENU_HOME) that is
// removed when the test program ends, and makes the program headless.
void prepareEnvironment();
// The temporary FENU_HOME of this test program.
QString homeDir();
// The file exists and neither its group nor anyone else may read or write it.
bool isPrivateFile(const QString& path);

} // namespace FenuTest

// Like QTEST_MAIN, with the environment prepared before the application exists.
#define FENU_TEST_MAIN(TestObject)                                   \
    int main(int argc, char** argv)                                  \
    {                                                                \
        FenuTest::prepareEnvironment();                              \
        QApplication app(argc, argv);                                \
        app.setApplicationName(QStringLiteral("fenu-test"));         \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return QTest::qExec(&tc, argc, argv);                        \
    }
