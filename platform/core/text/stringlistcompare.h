#pragma once

#include <QStringList>

// Compares of line lists (dumps of case trees, variable lists). Both run in
// time linear in the lines (with a sort for the order check), never pairwise.

// 0: the lists are equal; -1: the same lines in another order; 1: otherwise.
int cmpStringSlist(const QStringList& a, const QStringList& b);
// The lines that are in one list and not (as often) in the other: "< line"
// for a line of a, "> line" for a line of b, each in its list's order.
QStringList diffStringSlist(const QStringList& a, const QStringList& b);
