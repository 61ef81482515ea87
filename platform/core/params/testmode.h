#pragma once

#include <QString>
#include <QtGlobal>

// Developer test modes chosen by start parameters (HortelParameter). They
// change the program's own behaviour for test runs; they have nothing to do
// with the scripted answers of our automated tests. All queries answer false
// (or 0) when there are no start parameters.

// A developer test mode or the I/O test runs.
bool vn_isAnyTest();
// A test run: a developer test mode, the I/O test or a conversion run
// ("-ioconvert", "-convertall"). It ends by itself and asks nobody.
bool vn_isTestRun();
// The test mode is that name (or its part before the first ".").
bool vn_isTest(const QString& name);
bool vn_isSubTest(const QString& name);
// The whole sub-test switch that begins with the prefix; empty when none.
QString vn_getSubTest(const QString& prefix);
// The I/O test runs with that value.
bool vn_isIOTest(int value);

// Labels of a test run's log: the program id of the case under test, the
// test id of a test mode. Each is an information line.
void vn_setTestModeProgId(quint32 progId);
void vn_setTestModeTestId(const QString& testMode, const QString& testId);

// The developer test-flag word: from the start parameter "-testflags", else
// from the ini key "TestFlags" (main section; read at the first query), until
// vn_setTestFlags replaces it for the rest of the run. 0: no flags.
quint32 vn_getTestFlags();
void vn_setTestFlags(quint32 flags);

namespace KvoPlatformApi {
// Forgets the test-flag word so that the next query reads it again.
void resetTestFlags();
} // namespace KvoPlatformApi
