#pragma once

// Helpers of the case-file tests: fresh runs, case files written and read
// through the case store, and files changed outside it.

#include "core/project/programmode.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CaseFileFixture {

// The data paths of the taxpayer's names.
extern const QString kFirstName;
extern const QString kLastName;

// A fresh run: no option or ini file, every global reset, an empty case in
// the active slot.
void startAfresh();

// Answers text questions in order; a null entry closes or cancels the
// question it meets.
void answerInOrder(KvoServices::ScriptedUserInteraction& script, const QStringList& texts);

// What a case file written for a test holds.
struct CaseContents
{
    quint32 mode = PROGRAM_MODE::EST;
    int year = 2017;
    QString first = QStringLiteral("Max");
    QString last = QStringLiteral("Muster");
    // The password's digest (PasswordDigest::makeDigest); empty: unprotected.
    QString digest;
};

// Writes the case file through the case store (the test fails when it cannot).
void writeCase(const QString& path, const CaseContents& contents = CaseContents());
// The last name the case file holds; empty when it does not load.
QString lastNameIn(const QString& path);

QByteArray contentsOf(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// Runs statements on a file outside the store, to make broken or foreign files.
void runSql(const QString& path, const QStringList& statements);
// The statement that sets a header entry of a case file.
QString headerUpdate(const QString& key, const QString& value);

} // namespace CaseFileFixture
