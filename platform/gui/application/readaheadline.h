#pragma once

#include <QObject>

#include <functional>

// Runs work in a later turn once the case read ahead (CasePreloader) is in,
// unless context is gone by then; the window answers meanwhile. While the
// read runs, the window shown (the main window, or the window standing in
// for it) carries a line "Der Fall wird gelesen …" with a busy bar along its
// foot; the line follows when another window takes its place and is gone
// before the work runs. Its "Abbrechen" gives the read up (cancelReadAhead).
void runWhenReadAheadIsIn(QObject* context, std::function<void()> work);

// Gives up the read waited for, which may never end (a file that does not
// answer): the work is dropped, the window stays as it is, the status bar
// says so. False when no read was waited for.
bool cancelReadAhead();

// Lets a case read ahead begun narrow (CasePreloader::Begin) spread over
// every core in the turn after the first window was exposed, and so
// painted, or after waitMs at the latest: until then that work would
// compete with the making of that window. meanwhile, if given, runs in the
// turn after, while the read goes on: work for the case's window, done
// while the window has nothing else to do.
void releaseReadAheadWhenShown(int waitMs, std::function<void()> meanwhile = {});
