#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The next year's version of the program, where it is installed: a case of
// this year that has no earlier year's data may be handed to it instead of
// being opened here.
namespace NextYearProgram {

// Starts a program detached with its arguments; false when it did not start.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
// The launcher in use (QProcess::startDetached unless a test replaced it);
// null restores it.
void setLauncherForTests(Launcher launcher);

// Offers the next-year program for the file; true when the case was handed
// to it. A start that fails is told and answers false, so the case opens
// here.
bool openInNextYearProgramm(QWidget* parent, const QString& file);
// The file's earlier year's data value is above 0 (a takeover is due).
bool hasPreviousYearData(const QString& file);

} // namespace NextYearProgram
