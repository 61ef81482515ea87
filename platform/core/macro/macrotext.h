#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class parseStruct;

// Expands the macros in a text (scanning rules: core/macro/README.md) for the
// output form of the context (HTML without one). state, when given, receives
// the state the last macro set (-1 when none did). Nested calls from inside a
// callback share the outer expansion's literal values.
QString vn_replaceMacroText(const QString& text, parseStruct* ps = nullptr, int* state = nullptr);

// Expands a text whose markers %1 to %99 stand for values from the case, the
// user or outside: each value goes in as RepNode::addLiteral adds it (never
// scanned as macro or script text, never split, escaped for the output form).
// arrange, when given, receives the expanded text while the values are still
// held apart (e.g. to escape a plain text as HTML) and returns the text they
// are filled into. A marker without a value stays as written.
QString vn_replaceMacroTextWithLiterals(const QString& text, const QStringList& literals, parseStruct* ps = nullptr,
                                        const std::function<QString(const QString&)>& arrange = {});

// The text with its markers %1 to %99 (read as the function above reads
// them) replaced by the values as they stand: plain text, nothing expanded
// or escaped, e.g. for a log line.
QString vn_fillMarkers(const QString& text, const QStringList& values);

// The product wording of a key from the text table, its macros expanded; the
// key itself (and a log line) when the table has no such key.
QString vn_translate(const QString& key, parseStruct* ps = nullptr);

// The text as a link to the input form of the data path in HTML output; the
// text unchanged in the other output forms.
QString vn_addPath(const QString& text, const QString& path, parseStruct* ps);

// The value "$MAP(name)" stands for: a value the program names before it
// expands a text that uses it ("PROGRAM_MODE_SELECTION": the mode of the
// current takeover start, in decimal). Kept for the run.
void vn_setMacroMapValue(const QString& name, const QString& value);

// How $COLOR finds a colour: the GUI framework installs its colour table
// (key in, "#rrggbb" out, empty when unknown).
void vn_setMacroColorLookup(std::function<QString(const QString& key)> lookup);
