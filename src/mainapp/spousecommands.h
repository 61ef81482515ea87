#pragma once

class QWidget;

// A command for the spouse's things (calendar, tools) in a case whose
// persons allow no spouse's data: it says so and opens nothing, rather than
// the taxpayer's things. True when refused.
bool refuseWithoutSpouse(QWidget* parent);
