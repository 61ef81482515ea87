#pragma once

#include <QString>
#include <QStringList>

// Checks a developer writes into the sub-mode of a regression run (sub-test
// "verify"): markers "[.]verify=<expression>[ as <level> <code>];" ended by
// a dot or the end of the text, e.g.
//   Calculation.Compare.verify=get(N_[M]\N0001_\n1_Bruttoarbeitslohn) &gt; 0 as warning 7;
// The expression runs in the script engine (vn_execute, no parse context);
// "&gt;" and "__GT__" stand for ">" (a shell or a configuration file may
// not pass it). "as" is a word of its own: the expression is the text
// before the first " as ", and "Klasse" or "Basis" in a name stay whole.
// After it come the level (up to the first blank) and the code (the rest,
// decimal; 0 when it is none). Without " as ": level "error", code 0.
// A true (non-zero) result logs "TRUE <- <expression> [Code <code>]" as
// error, warning or information for "error", "warning", "info", as a fatal
// line for any other level, the empty one too (a second blank after "as");
// a false one "FALSE <- <expression> [Code <code>]" as information.

// The expressions of the markers "verify=" (exactly that spelling) in the
// text, in order.
QStringList extractVerifyMarkers(const QString& text);
// Runs each marker of the sub-mode and logs its result.
void compareWithVerifyRegex(const QString& subMode);
