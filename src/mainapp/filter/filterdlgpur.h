#pragma once

#include "core/project/programmode.h"

class QWidget;

// What the case is about, asked before its interview starts and on demand:
// in the wage-tax reduction application the kind of application, in the
// determination return its kind, in every other mode the topics (theme
// filter). Returns whether the case's selection changed; accepted tells
// whether the user confirmed. With the guide on nothing is asked (true,
// not accepted). initial: the first question of a new case, without the
// cancel button and without the refresh afterwards. logOnCancel: a
// cancelled theme filter still notes the selection in the case's protocol.
bool filterDlgPur(QWidget* parent, PROGRAM_MODE mode, bool& accepted, bool initial, bool logOnCancel);
bool filterDlgPurForCurrentMode(QWidget* parent, bool& accepted, bool logOnCancel);
