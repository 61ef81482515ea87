#pragma once

#include "core/case/caserecords.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

class Steuer;

// A form the user marked: with a bookmark, a note, or both.
struct FormMark
{
    QString dlgPath;
    bool bookmark = false;
    QString note;
    QDateTime changed;
    qint64 id = 0;  // its row in the case file

    bool isEmpty() const { return !bookmark && note.trimmed().isEmpty(); }
};

// The marks of a case's forms (Steuer::FormMarks), saved with the case (the
// table "form_marks", casefileformat.h). Dialog paths compare without
// regard to case. A mark without bookmark and note is dropped.
class FormMarks_ : public CaseRecordKeeper
{
public:
    // A note is cut to this many characters.
    static constexpr int kMaxNoteLength = 20000;

    explicit FormMarks_(Steuer* steuer);

    FormMark mark(const QString& dlgPath) const;
    bool hasBookmark(const QString& dlgPath) const { return mark(dlgPath).bookmark; }
    QString note(const QString& dlgPath) const { return mark(dlgPath).note; }
    // Each changes the case when the mark changes.
    void setBookmark(const QString& dlgPath, bool on);
    void setNote(const QString& dlgPath, const QString& note);

    // Every mark, in the order of the dialog paths.
    QList<FormMark> marks() const { return m_marks.values(); }
    int countBookmarks() const;
    int countNotes() const;

    bool writeRecords(CaseRecordTables* tables) const override;

private:
    void store(FormMark mark);

    Steuer* m_steuer;
    QMap<QString, FormMark> m_marks;  // by upper-case dialog path
};
