#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The program's one "work running" state. A work the case must not be
// replaced under (a file read or written behind a progress window, which
// takes user input only after a moment; the start's read of the case named
// on the command line; a batch takeover) holds a Scope while it runs. Every
// command that opens, makes or replaces a case, a second start's case and
// quitting ask here first. Scopes live on the window's thread.
namespace WorkInProgress {

class Scope
{
public:
    // The line that tells the user why a command waits (the outermost
    // running work's is shown).
    explicit Scope(const QString& line = QString());
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    int m_id;
};

bool running();

// True while a work runs; then the user is told so, in the status bar of
// the program's main window when it is shown (taken back once no work
// runs), else in a message box. The command that asks does nothing then.
bool refused();

// Runs work in a later turn once no work runs (in the next turn when none
// does), unless context is gone by then.
void whenIdle(QObject* context, std::function<void()> work);

} // namespace WorkInProgress
