#pragma once

#include <QString>

// The theme filter's texts and looks from the program's resources
// (resources/themefilter/): the help text of each topic by its main-filter
// bit ("tooltips.tsv": the bit in decimal, a tab, the text; "#" starts a
// comment line) and the dialog's style sheet of each product line.
namespace ThemeFilterTexts {

// Empty for a bit without a text.
QString tooltip(int flag);
QString styleSheet(bool secondProductLine);

} // namespace ThemeFilterTexts
