#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's icons by key, from one table: the resource
// ":/icons/iconkeys.tsv" (format described there). A key names an icon of
// the freedesktop theme "Adwaita", which is loaded by name from the
// installed theme (the theme is set on first use), or one of our own SVG
// pictures. A key the table lacks falls back to the picture of that name in
// the resources (vn_getIcon); an icon the theme lacks is null and logged once.

// The key without its decoration: "ICON_VOR%5Bn_s32%5D" -> "ICON_VOR".
QString vn_iconKeyBase(const QString& key);
QIcon vn_iconForKey(const QString& key);
// Whether the table has the key (decoration ignored).
bool vn_hasIconKey(const QString& key);
// The name of the icon theme the program uses.
QString vn_iconThemeName();
// The icon as a picture of size × size pixels; state 0 normal, 1 disabled,
// 2 active, 3 selected.
QPixmap kvo_getPixmap(const QString& key, int size, int state);
