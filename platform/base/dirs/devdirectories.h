#pragma once

#include <QString>

// The developer's folders: a developer run reads a resource from its working
// folder instead of the built-in one (test flag 0x400000).
class KVO_DevDirectories
{
public:
    // The file of that relative name in the working folder.
    static QString getFilenameInWDir(const QString& relativeName);
    // The folder beside a tested case that receives what a test run made
    // ("Generiert"), so that it can be compared with the folder "Referenz".
    static QString getTestGenerationSubDir();
    // The folder the developer tools take their templates from (the sample
    // letters' letterhead "zusatz/BriefbogenWeb.docx"): the installation's
    // resource directory, where the build puts them.
    static QString getWDir();
};
