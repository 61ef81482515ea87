#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The check of the library layers: which library's header each quoted
// include of the tree names, and whether the including library may name it.
//
// The layer description is text, one record a line, fields separated by tabs,
// "#" starting a comment line (CMake writes it as build/layers.txt):
//   library <name> <kind> <folder> <include root>
//   link <name> <library it links>
// kind is "platform" (a stand-in library), "leaf" (the command events, which
// the platform may link) or "system" (the system's own code). A file belongs
// to the library with the most specific folder that holds it; an include
// "x/y.h" names the file below the including file's folder or below one of
// the include roots, and so the library that holds that file.
namespace LayerCheck {

struct Library
{
    QString name;
    QString kind;
    QString folder;
    QString root;
};

struct Layers
{
    QVector<Library> libraries;
    // Direct links by library name.
    QHash<QString, QSet<QString>> links;
};

// Reads a description; every malformed line goes to problems as
// "<origin>:<line>: <text>".
Layers parseLayers(const QString& text, const QString& origin, QStringList* problems);

// Every forbidden include of the described tree as "<file>:<line>: <text>"
// (file relative to base), and every circle of links: a library including a
// header of a library it does not link (above all a lower one including a
// higher one, and the platform including the system's code other than the
// leaf), an include that two libraries could answer, and libraries that
// link or include each other in a circle. Empty when the layers hold.
QStringList check(const Layers& layers, const QString& base, int* filesChecked = nullptr);

} // namespace LayerCheck
