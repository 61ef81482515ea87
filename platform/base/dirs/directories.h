#pragma once

#include <QString>

namespace KvoPlatformApi {

// The user folders of the program. They come from QStandardPaths; when the
// environment variable FENU_HOME is set, all of them live below that folder
// instead (settings/, data/, documents/, documents/fenu/, temp/), so tests
// and demos never touch a real home. Every accessor creates its folder on
// first use.
class Directories
{
public:
    static QString settingsDir();   // option and ini files
    static QString dataDir();       // program log, product data copies, online store
    static QString documentsDir();  // the user's documents folder
    static QString saveDir();       // default folder for case files, inside documentsDir()
    static QString tempDir();       // scratch files of this user
    static QString logFile();       // the one program log, inside dataDir()
    // The folder of the home-finance program's exchange data: the one named
    // by FENU_HOMEFINANCE, else "homefinance" inside dataDir(); not created.
    static QString homeFinanceDir();

    // Name of the environment variable that moves every folder.
    static const char* homeVariable() { return "FENU_HOME"; }
};

} // namespace KvoPlatformApi

// The folders of the installation, which the program only reads: its home
// (the folder of the executable) and the resource directory below it
// ("resources/"), where the build puts the data files that ship with the
// program (the sample cases' configurators, for example). The environment
// variable FENU_INSTALL_DIR names another home, for a program started from
// elsewhere and for tests; FENU_HOME does not move these folders.
// getWriteableHomeDir() is the program's writable home (the data folder), to
// which the program's folder names are appended: it ends with a separator.
class KVO_ApplicationDirectories
{
public:
    static QString homeDir();
    // The folder of the executable (moved as homeDir is).
    static QString getExecutableDir() { return homeDir(); }
    static QString resourceDir();
    static QString getFilenameInResourceDir(const QString& fileName);
    static QString getWriteableHomeDir();

    static const char* installVariable() { return "FENU_INSTALL_DIR"; }
};
