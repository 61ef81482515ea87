#pragma once

#include <QString>
#include <QStringList>

class QObject;

// A module of the program's own (the web view's, the PDF renderer's),
// loaded on first use from beside the program and never unloaded: what it
// made may live until the program ends.
struct ProgramModule
{
    QObject* instance = nullptr;
    QString problem;

    // The module file in the first of folders that holds one; else the
    // reason for each folder.
    static ProgramModule loadFrom(const QString& fileName, const QStringList& folders);
    // Where a module is looked for: beside the program (the installed
    // program folder), and, for a program inside the build folder (the
    // tests), in the build's program folder.
    static QStringList folders();
};
