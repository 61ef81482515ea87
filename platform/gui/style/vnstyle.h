#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QVariant>

class QWidget;

// The program's look, read from its resources:
//   colours   ":/colors/colors.ini", section [Colors], NAME=#rrggbb; the
//             second product line (edition code "*NV*") first looks in
//             section [ColorsSecondLine] (the widget kit's KVO::Css holds
//             the table)
//   pictures  ":/icons/<NAME>.svg" or ":/icons/<NAME>.png"; an icon whose
//             name is a key of the icon table (vnicons.h) is the table's
//   style     ":/style/fenu.qss", the style sheet of the whole program
// A name that is not in the resources gives an invalid colour or a null
// picture, and one warning in the log.

QColor vn_getColor(const QString& name);
// A palette of the colour table: the application's palette with the roles
// that the table names for it, "<NAME>_BACKGROUND" (Window, Base, Button),
// "<NAME>_TEXT" (WindowText, Text, ButtonText), "<NAME>_HIGHLIGHT" and
// "<NAME>_HIGHLIGHTED_TEXT"; a palette the table lacks altogether gives the
// application's palette and a warning in the log.
QPalette vn_getPalette(const QString& name);
QIcon vn_getIcon(const QString& name);
QPixmap vn_getPixmap(const QString& name);
// True when the picture "<group>_<name>" exists.
bool vn_existPixmap(const QString& name, const QString& group);
// (Re)applies the program's style sheet to the application.
void vn_refreshStyle();

// The fonts of the program's views by kind: 0 the title font (the
// application font a tenth larger, semibold), 9 the emphasis font of tool
// panels (the application font, semibold: amounts and captions of the tax
// slider), 11 the font of a chosen entry (the application font, semibold:
// the start centre's chosen mode); 7, the font of the start centre's
// columns, and any other kind the application font.
class vnFontManager
{
public:
    QFont getFont(int kind) const;
};

vnFontManager* vn_getFontManager();
QFont vn_getFont(int kind);

// A metric of the program's style (QStyle::PixelMetric: 9 is the extent of a
// scroll bar across), for the widget when given.
int vn_pixelMetric(int metric, const QWidget* widget = nullptr);

// How vn_getLoadedPixmap converts a picture. Flags:
//   512  premultiplied ARGB32, the format in which a picture is cut into
//        parts and composed onto a transparent image without loss
// Other bits have no meaning.
struct vnPixmapConversion
{
    enum Flag { Premultiplied = 512 };
    int flags = 0;
};

// A picture of the resources (as vn_getPixmap finds it) made for the
// screen: drawings are rendered at the application's device pixel ratio and
// carry it, so their logical size is the drawing's own; conversion null or
// its flags 0: as loaded. Null (and a log line) when the resources lack it.
QPixmap vn_getLoadedPixmap(const QString& name, const vnPixmapConversion* conversion = nullptr);

// Tag values are dynamic properties named after the tag: the style sheet
// selects on them (vnTaxSlider[DRAW="SteuerSchieber_Horizontal"]), so a
// change applies the style anew.
void vn_setTagValue(QWidget* widget, const QString& tag, const QVariant& value);
QVariant vn_getTagValue(const QWidget* widget, const QString& tag);

// HTML for a label: the pictures of the text macro $IMAGE
// ("kvo://image/NAME") as the resource files that a label loads
// (KVO::resolveImageLinks, widgets/style/pictures.h).
QString vn_resolveImageLinks(const QString& html);
