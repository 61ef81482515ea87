#pragma once

#include <QString>

namespace KVO {

// The program's help files.
class FenuHelp
{
public:
    // Help-file ids.
    enum HelpFileId { ProgramHelp = 1604, SpecialistHelp = 1605 };

    // The file name of a help file for a program mode: the base name of the
    // id, the short name of the mode after "_" (none for a mode of 0 or
    // less), ".xml" ("fachhilfe_est.xml"). An unknown id is logged and gives
    // an empty name.
    static QString getHelpFileName(int id, long mode);
};

} // namespace KVO
