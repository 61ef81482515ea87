#pragma once

#include "core/case/projektindex.h"

#include <QString>

class QWidget;

// The password questions of case files. Every question goes through the
// user-interaction seam; no password is kept, logged or stored: only digests
// (CasePassword) are compared.

// Answers of askPassword.
enum PasswordStatus : int {
    PasswordWrong = -1,     // a wrong password was given too often
    PasswordCancelled = 0,  // the user cancelled the question
    PasswordAccepted = 1,   // the password (or the master password) fits
    PasswordNotNeeded = 2,  // the case has no password; nothing was asked
};

// Asks for the password of a case: the one whose digest stands in
// "Private"/"TempPasswort" (a file about to be opened), else the active
// case's. text names the file in the question; empty: the open case.
// After kPasswordAttempts wrong answers the user is told and PasswordWrong
// comes back.
constexpr int kPasswordAttempts = 3;
int askPassword(QWidget* parent, const QString& text);
// The same for the case of a slot (a second case loaded beside the open
// one), by that case's own digest.
int askPassword(QWidget* parent, const QString& text, ProjektIndex slot);

// The master password opens every case. It is a setting of the installation,
// the key "MasterPasswortDigest" in the program's section of the
// installation's ini file (FenuIni::systemIniPath), never of the user's own:
// a digest in the form of PasswordDigest, never the password. Empty (the
// default) switches it off.
bool isSuperPassword(const QString& password);

// Lets the user give the active case a password when its protection is
// switched on ("FallPasswortschutz" = "aktiviert") but it has none yet. The
// password is asked twice; cancelling switches the protection off, so the
// case never claims a protection it does not have.
void setPassword(QWidget* window);
