#pragma once

#include <QString>

#include <functional>

class QWidget;

// The takeover assistant of the profit determination: it builds a new case
// in the active slot from earlier data (kind 1: a source the user chooses in
// the assistant, 2: the case file of the path). 1 when the case was built;
// any other value when not (0 cancelled). The assistant is not built yet:
// the user is told so, the case stays as it was and the answer is
// kEurStartAssiDidNotRun, after which the caller does nothing more.
int vn_eurStartAssi(int kind, const QString& path, QWidget* parent);
constexpr int kEurStartAssiDidNotRun = -1;

// Replaces the assistant (tests); an empty function brings the built-in
// one back.
using EurStartAssistant = std::function<int(int kind, const QString& path, QWidget* parent)>;
void vn_setEurStartAssi(EurStartAssistant assistant);
