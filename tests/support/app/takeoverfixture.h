#pragma once

// Helpers of the takeover tests: earlier cases written by the sample-case
// tool and a connected help association's connector. A test program that
// writes cases defines FENU_SAMPLECASES_TOOL and FENU_SAMPLECASES_DIR (see
// tests/mainapp/duetakeover/CMakeLists.txt).

#include "fenutest.h"
#include "imports/plh/vnplhimport.h"

#include <QDir>
#include <QProcess>
#include <QString>

namespace TakeoverFixture {

#ifdef FENU_SAMPLECASES_TOOL
// The example's description written as a case of the year and mode into the
// test's home; empty when the tool failed.
inline QString writeExample(const QString& description, const QString& name, int year, quint32 mode)
{
    const QString path = QDir(FenuTest::homeDir()).filePath(name);
    const QString work = QDir(FenuTest::homeDir()).filePath(QStringLiteral("tool"));
    const int exit = QProcess::execute(QStringLiteral(FENU_SAMPLECASES_TOOL),
                                       {QStringLiteral("--home"), work, QStringLiteral("--resources"), work,
                                        QStringLiteral("--taxoffice"), work, QStringLiteral("--as"), path,
                                        QStringLiteral("--year"), QString::number(year), QStringLiteral("--mode"),
                                        QStringLiteral("0x%1").arg(mode, 0, 16),
                                        QStringLiteral(FENU_SAMPLECASES_DIR "/") + description});
    return exit == 0 ? path : QString();
}
#endif

// The help association's connector, connected while it lives.
class Connector : public vnPlhImport
{
public:
    Connector() { vnPlhImport::setInstance(this); }
    ~Connector() override { vnPlhImport::setInstance(nullptr); }
    bool isConnected() const override { return true; }
};

} // namespace TakeoverFixture
