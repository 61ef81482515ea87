#pragma once

#include <QString>

namespace KVO {

// A line of the check page as the comparison printout prints it, collected
// in the order the page builds its lines. Kinds:
//   0 column headers (text and the three column titles)
//   1 title line, or a top-level label line styled "title"
//   2 title of a title group (text only)
//   3 deviation inside a title group (with its variable)
//   4 label line inside a title group
//   5 sum line of a title group (the group's own values)
//   6 top-level deviation (with its variable)
//   7 top-level label line
//   8 nothing (a new record)
struct BescheidpruefungPrintLine
{
    enum Kind {
        MainTitle = 0,
        Title = 1,
        GroupTitle = 2,
        GroupDeviation = 3,
        GroupLine = 4,
        GroupSum = 5,
        Deviation = 6,
        Line = 7,
        None = 8,
    };

    int kind = None;
    QString variable;
    QString text;
    QString finanzamt;
    QString programm;
    QString differenz;
};

} // namespace KVO
