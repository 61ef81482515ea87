#pragma once

#include "core/project/programmode.h"

class QWidget;

// The question at the start of a case and on request: the kind of the
// reduction application (mode 2), of the determination return (mode 8), or
// the theme filter (every other mode). Answers whether the case's selection
// changed; accepted tells whether the user confirmed. The questions are not
// built yet: the user is told so, nothing changes, false.
bool filterDlgPur(QWidget* parent, PROGRAM_MODE mode, bool& accepted, bool initial, bool logOnCancel);
