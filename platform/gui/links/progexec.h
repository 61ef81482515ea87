#pragma once

#include <QString>

class QWidget;

// Opens a manual: the file of that name in the program's manual folder
// ("handbuch/" beside the program, KVO_ApplicationDirectories::homeDir) in
// the desktop's viewer (kvo_openOwnFile, which tells the user when no
// program opens it). Only a bare file name of that folder opens; nothing is
// ever run. The folder's name "handbuch" is the only one known; the
// arguments, the number and the run option are not read.
class ProgExec
{
public:
    ProgExec(const QString& file, const QString& folder, const QString& arguments, int, int runOption);

    // True when the manual was handed to the desktop.
    bool succeeded() const { return m_opened; }
    // Tells the user that the manual is not there; nothing after a hand-off.
    void showError(QWidget* parent = nullptr) const;

    // The manual folder's path of the file; empty for anything but a bare
    // file name in the known folder.
    static QString pathOf(const QString& file, const QString& folder);

private:
    QString m_file;
    QString m_path;
    bool m_opened = false;
};
