// The test programs' precompiled headers: the code's and Qt Test.
#include "code.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
