#pragma once

// The program itself run by a bench, as a user starts it with a case named
// on the command line. The bench defines FENU_PROGRAM_DIR, the folder of
// the program as it is built with its resources beside it.

#include "base/dirs/directories.h"
#include "gui/application/vnencoding.h"
#include "inc/repdef/repdefsp.h"
#include "mainapp/fenuapp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

// The settings of a first start in home, and a runtime folder of its own
// there, so that no running program takes the start over; offscreen unless
// there is a display.
inline void prepareProgramRun(const QTemporaryDir& home)
{
    qputenv(KVO_ApplicationDirectories::installVariable(), FENU_PROGRAM_DIR);
    qputenv(KvoPlatformApi::Directories::homeVariable(), home.path().toLocal8Bit());
    const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
}

// What main() does, with the case on the command line; started runs in the
// program's first turn. The program's exit status.
inline int runProgram(const char* program, const QString& caseFile, const std::function<void()>& started)
{
    initReplaceDefFunctions();
    QGuiApplication::setDesktopSettingsAware(false);
    vn_initDefaultEncoding();
    QByteArray name = program;
    QByteArray file = caseFile.toLocal8Bit();
    char* programArgv[] = {name.data(), file.data(), nullptr};
    int programArgc = 2;
    vnFenuApplication app(programArgc, programArgv);
    QTimer::singleShot(0, &app, started);
    app.main();
    return app.exitStatus();
}

// The program run over a copy of the sample case of that file name the
// program's build holds, in a home of its own.
inline int runOverSampleCase(const char* program, const QString& fileName, const std::function<void()>& started)
{
    QTemporaryDir home;
    prepareProgramRun(home);
    const QString sample = QDir(home.path()).filePath(fileName);
    if (!QFile::copy(QStringLiteral(FENU_PROGRAM_DIR "/resources/") + fileName, sample)) {
        QTextStream(stdout) << "the sample case " << fileName << " is missing; build fenu first\n";
        return 1;
    }
    return runProgram(program, sample, started);
}
