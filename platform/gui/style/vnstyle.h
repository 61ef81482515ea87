#pragma once

#include "gui/style/vnfontmanager.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QObject>
#include <QVariant>

class QWidget;

// The program's look, read from its resources:
//   colours   ":/colors/colors.ini", section [Colors], NAME=#rrggbb; the
//             second product line (edition code "*NV*") first looks in
//             section [ColorsSecondLine] (the widget kit's KVO::Css holds
//             the table)
//   pictures  ":/icons/<NAME>.svg" or ":/icons/<NAME>.png"; an icon whose
//             name is a key of the icon table (vnicons.h) is the table's
//   style     ":/style/fenu.qss", the style sheet of the whole program;
//             ":/style/containers.qss", the rules only a few containers
//             hold themselves (vn_styleContainer); ":/style/dialogs.qss",
//             the input dialogs' size, added while it differs from the
//             application font's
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
// (Re)applies the program's style sheet to the application: its colour
// names written in the current scheme's colours, its FONT_<n> in the sizes
// of the font manager; scheme 2 adds ":/style/contrast.qss".
void vn_refreshStyle();
// The status bar, the navigation and the start centre give the widgets
// inside them sizes of their own (":/style/containers.qss"). Matched in the
// program's sheet those rules would cost every widget of the program a walk
// up its parents; the container has them, ahead of the program's sheet, as
// its own style sheet instead, kept up with every vn_refreshStyle while it
// lives.
void vn_styleContainer(QWidget* container);

// The colour schemes: 0 the standard colours, 1 light title bar and panels,
// 2 high contrast (text 7:1 at least, focus and links marked by more than
// colour). vn_setStyle switches the colour table to the scheme (the option
// "DialogsSkin" keeps the user's choice), applies the style sheet anew and
// tells every open window (vnStyleNotifier); an unknown scheme is logged
// and changes nothing.
constexpr int vnColorSchemeCount = 3;
// The option of the default section that keeps the user's scheme (0 from
// the start, built into the option store).
inline const QLatin1String vnColorSchemeOption("DialogsSkin");
bool vn_setStyle(int scheme);
// At start: the scheme and the font sizes the user chose, then the style
// sheet.
void vn_applyUserStyle();
int vn_currentStyle();

// Tells the windows that draw colours of their own that the scheme changed.
class vnStyleNotifier : public QObject
{
    Q_OBJECT

public:
    static vnStyleNotifier* instance();

signals:
    void styleChanged(int scheme);
};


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
