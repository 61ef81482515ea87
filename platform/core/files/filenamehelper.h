#pragma once

#include <QString>

// Helpers for file names the program proposes.
class FileNameHelper
{
public:
    // The text without the characters that no file name may hold on any of
    // the systems a case file may travel to ( \ / : * ? " < > | and control
    // characters), without leading and trailing blanks and dots.
    static QString removeInvalidCharsFromFileName(const QString& name);
};
