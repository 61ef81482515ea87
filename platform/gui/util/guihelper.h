#pragma once

#include <QFont>
#include <QString>

class QWidget;

// Small helpers of the GUI framework for the program's own widgets.
namespace GuiHelper {

// A widget of the program by its object name: searched below the common
// main widget first, then below the other top-level windows, in their
// order; of several with that name a visible one wins. Null when none has
// the name (or the name is empty).
QWidget* getTargetWidget(const QString& name);

} // namespace GuiHelper

// The path shortened in the middle ("/home/…/fall.tolm2016") so that it
// fits the width in pixels in the font; the whole path when it fits.
QString vn_get3PointFilename(const QString& path, const QFont& font, int width);
