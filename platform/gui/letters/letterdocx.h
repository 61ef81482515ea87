#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace KVO {

// A sample letter as a DOCX file for the word processor: the letter's
// paragraphs in a copy of the base document (basedocx.h), saved in the
// letters folder as "<title> <dd.MM.yyyy>.docx".
class LetterDocx
{
public:
    enum class Outcome {
        Saved,
        BaseDocumentBroken, // the base document is no DOCX, too large or without the placeholder
        NotSaved,           // a folder or the file could not be made
    };

    // The file name of a letter: the title with the characters a file name
    // cannot hold (path separators, control characters, :*?"<>|) replaced
    // by "-", and the date.
    static QString fileName(const QString& title, const QDate& date);

    // Reads the letter's HTML as rich text (blocks become paragraphs, bold
    // stays bold; pictures only from the program's resources) and writes it
    // on the base document of the adapted-templates folder (made from the
    // delivered one when missing) into the letters folder, the base
    // document's letterhead placeholders replaced by the texts of
    // letterhead (letterhead.h). The file is
    // written under a temporary name and then given its name, never over a
    // file: when the name is taken, " (2)", " (3)" ... is added. path
    // receives the file; error the reason of a failure, in which case
    // nothing is written.
    static Outcome write(const QString& title, const QString& html, const QHash<QString, QString>& letterhead,
                         const QString& templatesDir, const QString& lettersDir, QString* path, QString* error);
};

} // namespace KVO
