#pragma once

#include <QString>

class QWidget;

namespace GuiHelper {

// A widget of the program by its object name: searched below the common
// main widget first, then below the other top-level windows, in their
// order; of several with that name a visible one wins. Null when none has
// the name (or the name is empty).
QWidget* getTargetWidget(const QString& name);

} // namespace GuiHelper
