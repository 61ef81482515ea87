#pragma once

// Which folders the open dialog's "Computer" page offers, and how a folder
// is named on its button: rules of what the caller read, without widgets.

#include "core/recent/kvodateixml.h"

#include <QDir>
#include <QList>
#include <QString>

#include <functional>

struct OfferedFolderSources
{
    // The takeover kind's remembered folders of the mode (the first five count).
    QList<QDir> remembered;
    // The dialog's list of recent files.
    QList<kvoDateiXmlEntry> entries;
    QString documentsDir;
    bool takeover = false;
    // Takeover kind: the ini key "LastImportedProject" (a folder or a file)
    // and, when it is empty, the previous year's save folder.
    QString lastImportedProject;
    QString previousYearSaveDir;
    // Open kind: the installation's case folder and the open case's file.
    QString saveDir;
    QString openCaseFile;
    std::function<bool(const QString& path)> isCloudCase;
};

struct OfferedFolderChoice
{
    // The open case's folder; empty when there is none.
    QString currentFolder;
    // At most kMaxFolders, without the current folder.
    QList<QDir> folders;
};

class OfferedFolders
{
public:
    static constexpr int kMaxFolders = 6;
    static constexpr int kMaxRemembered = 5;

    static OfferedFolderChoice choose(const OfferedFolderSources& sources);

    // The path as the button names it: below the documents folder (whose own
    // name is longer than four characters) the documents folder's display
    // name followed by the rest of the path; otherwise vn_getMaskedPath.
    static QString displayText(const QString& absolutePath, const QString& documentsDir,
                               const QString& documentsDisplayName);
    // The last part of the display text.
    static QString title(const QString& displayText);
    // Folders of the system's own libraries in the home folder, never offered.
    static bool isLibraryFolder(const QString& absolutePath, const QString& homePath);
};
