#pragma once

#include <QString>

class QWidget;

// The extended message box for long results: the HTML in a scrollable view
// (pictures and style sheets only from the program's resources), with the
// title and an OK button. With a file name, the HTML is also written whole
// as that file into the user's data folder, and the box names the file (or
// says that it could not be written). The HTML is the caller's: outside
// values in it must be escaped. The two numbers are not read. The dialog's
// result code; the box runs through the user-interaction seam.
int VN_MessageEx(QWidget* parent, const QString& html, const QString& title, const QString& fileName, int, int);

// The path the box writes a file name to.
QString vn_messageExFilePath(const QString& fileName);
