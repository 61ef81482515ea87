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
