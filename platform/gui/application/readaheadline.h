#pragma once

#include <QObject>

#include <functional>

// Runs work in a later turn once the case read ahead (CasePreloader) is in,
// unless context is gone by then; the window answers meanwhile. While the
// read runs, the window shown (the main window, or the window standing in
// for it) carries a line "Der Fall wird gelesen …" with a busy bar along its
// foot; the line follows when another window takes its place and is gone
// before the work runs.
void runWhenReadAheadIsIn(QObject* context, std::function<void()> work);

// Lets a case read ahead that is held back (CasePreloader::Begin) begin in
// the turn after the first window was exposed, and so painted, or after
// waitMs at the latest: until then its read would compete with the making
// of that window.
void releaseReadAheadWhenShown(int waitMs);
