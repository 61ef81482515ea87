#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's look, read from its resources:
//   colours   ":/colors/colors.ini", section [Colors], NAME=#rrggbb; the
//             second product line (edition code "*NV*") first looks in
//             section [ColorsSecondLine] (the widget kit's KVO::Css holds
//             the table)
//   pictures  ":/icons/<NAME>.svg" or ":/icons/<NAME>.png"
//   style     ":/style/fenu.qss", the style sheet of the whole program
// A name that is not in the resources gives an invalid colour or a null
// picture, and one warning in the log.

QColor vn_getColor(const QString& name);
QIcon vn_getIcon(const QString& name);
QPixmap vn_getPixmap(const QString& name);
// True when the picture "<group>_<name>" exists.
bool vn_existPixmap(const QString& name, const QString& group);
// (Re)applies the program's style sheet to the application.
void vn_refreshStyle();

// The fonts of the program's views; kind 0 is the title font.
class vnFontManager
{
public:
    QFont getFont(int kind) const;
};

vnFontManager* vn_getFontManager();
