#pragma once

#include "core/model/besitzertype.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// One step of a data path: a name, optionally followed by an owner selector
// ([M], [F] or [B]) and then optionally by an index: in brackets ([0], the
// n-th record of that name, or the n-th element of an array value), in
// parentheses ((1), a row of a list), in brackets followed by a row ([1](1))
// or in braces ({1}, the n-th entry of a list the user fills, counted from 1).
// The name of a value may carry a sub-value after a dot
// ("ad31_Steuernummer.Beide": the part of a value that belongs to both
// persons, to the man or to the woman).
struct DatenPathSegment
{
    enum IndexKind : char { NoIndex, BracketIndex, ParenIndex, ListEntry };

    QString name;
    QString subValue;  // without the dot; empty when none
    BesitzerType besitzer = BesitzerKeiner;
    IndexKind indexKind = NoIndex;
    int index = -1;
    int row = -1;  // the row in parentheses after a bracket index

    bool hasIndex() const { return indexKind != NoIndex; }
    // The segment of a text that is exactly one segment (grammar below);
    // false for any other text (segment then means nothing). A reader of many
    // paths passes the name it met last as nameHint: an equal name then
    // shares that string instead of a copy of its own.
    static bool parse(const QStringRef& text, DatenPathSegment* segment, const QString& nameHint = QString());
    QString toString() const;
    // Appends the text of toString() to text.
    void appendTo(QString& text) const;
    bool operator==(const DatenPathSegment& other) const;
    bool operator!=(const DatenPathSegment& other) const { return !(*this == other); }
};

uint qHash(const DatenPathSegment& segment, uint seed = 0);

// The framework's name for one step of a path; two steps are equal when
// name, sub-value, owner and index are.
using vnPathPart = DatenPathSegment;

// A data path of the case model, such as "Aa_[M]\Aa0001_\aa1_Geburtsdatum":
// segments separated by a backslash (paths are identifiers, not file paths).
// Grammar of a segment:
//   name      = (letter | "_") { letter | digit | "_" }
//   segment   = name [ "." name ] [ "[" ("M"|"F"|"B") "]" ]
//               [ "[" digits "]" [ "(" digits ")" ] | "(" digits ")" | "{" digits "}" ]
// A sub-value (".name") may only stand in the last segment; a list entry
// number is at least 1. A path has at most kMaxDepth segments: the program's
// deepest paths have a handful, and a limit keeps every walk along a path
// (load, save, lookup) short whatever a file holds.
// A malformed text gives an invalid path whose errorString() says what is
// wrong and where (1-based character position).
class vnPath
{
public:
    static constexpr int kMaxDepth = 32;

    vnPath() = default;
    explicit vnPath(const QString& text);

    // Parses text; on error returns an invalid path and fills *error.
    static vnPath parse(const QString& text, QString* error = nullptr);

    bool isValid() const { return m_error.isEmpty() && !m_segments.isEmpty(); }
    QString errorString() const { return m_error; }

    const QVector<DatenPathSegment>& segments() const { return m_segments; }
    int count() const { return m_segments.size(); }
    const DatenPathSegment& last() const { return m_segments.last(); }
    // All segments but the last (empty for a one-segment path).
    vnPath parentPath() const;

    QString toString() const;
    // The owner of the first segment that selects one.
    BesitzerType getBesitzer() const;
    // Whether one of the segments has this name (owner and index ignored).
    bool containsName(const QString& name) const;
    // Whether the leading segments equal those of prefix.
    bool startsWith(const vnPath& prefix) const;
    // The path with every list entry number replaced by n ("{n}" stays as
    // text in toString for the catalogue's patterns); used to find the
    // definition of a record in a list.
    QString genericText() const;

    bool operator==(const vnPath& other) const { return m_segments == other.m_segments && m_error == other.m_error; }
    bool operator!=(const vnPath& other) const { return !(*this == other); }

    static constexpr QChar separator() { return QChar('\\'); }

private:
    QVector<DatenPathSegment> m_segments;
    QString m_error;
};

// Signals carry paths (the side panel's trickPath).
Q_DECLARE_METATYPE(vnPath)
