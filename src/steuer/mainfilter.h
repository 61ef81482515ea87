#pragma once

// The main filter of the open case as the navigation reads it.

// Whether the main filter of the active case has one of the mask's bits
// (compared as 32 unsigned bits; a case without a filter has every bit). In
// the wage-tax reduction application only when the case's flag word says
// that the filter applies there.
bool isMainFilterBitSet(unsigned mask);

// Whether the navigation offers the node under the main filter and the
// program mode; true for every node id the rule does not name.
bool isFilterNodeVisible(int nodeId);

class QString;

// The mask of a main-filter key (its short key, its "MAINFILTER_" key or the
// decimal mask; interview/mainfilterkeys.h); an unknown key is logged and
// gives 0.
unsigned getMainFilterKey(const QString& key);

// The number of topics (the navigation's top-level nodes) that are visible,
// have that editing status (plausi/navieditingstatus.h) and, outside the
// determination return, pass the node rule.
int countThemesWithStatus(int status);
