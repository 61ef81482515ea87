#pragma once

#include <QString>

class QWidget;

// The base document of the sample letters in the word processor:
// "Briefbogen.docx" in the adapted-templates folder, a DOCX file the user
// edits (sender, letterhead) with one paragraph "[MusterBriefText]" that
// each letter's paragraphs replace. The delivered one is the program's
// letterhead "zusatz/BriefbogenWeb.docx" in the resource directory.
namespace KVO {

class BaseDocument
{
public:
    static QString placeholder() { return QStringLiteral("[MusterBriefText]"); }
    // The base document of an adapted-templates folder.
    static QString path(const QString& templatesDir);
    // The delivered base document.
    static QString deliveredPath();
    // The adapted-templates folder of the program's folder rule
    // ("$GET_ANGEPASSTEVORLAGEN_DIRECTORY"; the plain rule of
    // HelpMBriefe::getMusterbriefDirectory where that is not registered).
    static QString folder();

    // Writes the delivered base document into the folder (made when
    // missing) when it has none; never over a file. False, with the
    // reason, when the folder cannot be made or the file not written.
    static bool create(const QString& templatesDir, QString* error);
    // Keeps the folder's base document as "Briefbogen (Sicherung
    // <dd.MM.yyyy hh-mm>).docx" (a number added when that exists) and
    // writes the delivered one; backup receives the kept file's path (empty
    // when there was none). On failure nothing is lost: a kept file stays.
    static bool restore(const QString& templatesDir, QString* backup, QString* error);
    // Opens the base document in the desktop's application for DOCX files
    // (kvo_openOwnFile); false when there is no file.
    static bool open(const QString& templatesDir, QWidget* parent);
};

} // namespace KVO

// The user's actions on the base document of a folder, with their messages:
// edit makes it when missing and opens it (or names it when no application
// opens it); restore asks first and says where the backup is (true when it
// was restored); reset does the same without asking, for a caller whose own
// question the user has answered.
void kvo_editBaseDocument(const QString& templatesDir, QWidget* parent);
bool kvo_restoreBaseDocument(const QString& templatesDir, QWidget* parent);
bool kvo_resetBaseDocument(const QString& templatesDir, QWidget* parent);

// The special actions of the base document, on the program's folder; each
// tells the user what happened.
// Makes the base document when missing.
void createBaseDocx();
// Asks, keeps the user's base document as a backup and brings the
// delivered one back.
void restoreBaseDocx();
// Makes the base document when missing and opens it.
void editBaseDocx();
