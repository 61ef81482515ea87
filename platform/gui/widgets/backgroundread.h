#pragma once

#include "gui/application/workinprogress.h"

#include <QPointer>
#include <QString>

#include <functional>

class QMainWindow;
class QWidget;

// How far a work on a worker thread is (done of total); false once the user
// cancelled it, so that it stops.
using BackgroundProgress = std::function<bool(qint64 done, qint64 total)>;

// Runs the reading of a file on a worker thread while the window stays
// responsive, and returns when the work is done. When it takes longer than
// a moment, a progress window shows a bar as the work reports (a busy bar
// until it does) and "Abbrechen"; the window is modal, so the user reaches
// nothing else meanwhile. The work must touch no widget and nothing the GUI thread uses.
// False when the user cancelled (the work has stopped then). The window is
// titled "Import" unless a title is given. While it runs, the program's
// work is running (gui/application/workinprogress.h).
bool runInBackground(QWidget* parent, const QString& label, const std::function<void(const BackgroundProgress&)>& work);
bool runInBackground(QWidget* parent, const QString& title, const QString& label,
                     const std::function<void(const BackgroundProgress&)>& work);
// The same for a work that cannot stop: a busy bar and no "Abbrechen".
void runInBackground(QWidget* parent, const QString& label, const std::function<void()>& work);
void runInBackground(QWidget* parent, const QString& title, const QString& label, const std::function<void()>& work);

// Runs a work on the window's thread in slices, each in a turn of its own,
// so that the window answers between them, and returns when it is done:
// the same moment, progress window with "Abbrechen" and running work as
// above. Each call of slice does a bounded part, may tell how far the work
// is, and returns true once the work is done. False when the user
// cancelled or the application ended first: then no slice runs after the
// one that was running.
bool runInSlices(QWidget* parent, const QString& title, const QString& label,
                 const std::function<bool(const BackgroundProgress&)>& slice);

// A work that cannot stop, behind the window, without a progress window:
// from its making the main window's status bar shows the line, painted at
// once, and the program's work is running with the refusal line
// (gui/application/workinprogress.h), so that no open, save, mode switch or
// quit goes on, also while the window's thread prepares the work (a save
// copies the case there first). run() runs the work on a worker thread
// while the window answers, and returns when it is done. The work must
// touch no widget and nothing the GUI thread uses.
class BehindWindow
{
public:
    BehindWindow(const QString& line, const QString& refusal);
    ~BehindWindow();
    BehindWindow(const BehindWindow&) = delete;
    BehindWindow& operator=(const BehindWindow&) = delete;

    void run(const std::function<void()>& work);

private:
    WorkInProgress::Scope m_working;
    QPointer<QMainWindow> m_window;
    QString m_line;
};

// The same at once for a work that needs no preparing.
void runBehindWindow(const QString& line, const QString& refusal, const std::function<void()>& work);
