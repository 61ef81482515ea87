#pragma once

#include <QString>

namespace KvoPlatformApi {

// The user folders of the program. They come from QStandardPaths; when the
// environment variable FENU_HOME is set, all of them live below that folder
// instead (settings/, data/, documents/, temp/), so tests and demos never touch
// a real home. Every accessor creates its folder on first use.
class Directories
{
public:
    static QString settingsDir();   // option and ini files
    static QString dataDir();       // program log, product data copies, online store
    static QString saveDir();       // default folder for case files
    static QString tempDir();       // scratch files of this user
    static QString logFile();       // the one program log, inside dataDir()

    // Name of the environment variable that moves every folder.
    static const char* homeVariable() { return "FENU_HOME"; }
};

} // namespace KvoPlatformApi

// The program's writable home directory (the data folder), as the program's
// folder names are appended to it: it ends with a separator, so that
// getWriteableHomeDir() + "name" names a folder inside it.
class KVO_ApplicationDirectories
{
public:
    static QString getWriteableHomeDir();
};
