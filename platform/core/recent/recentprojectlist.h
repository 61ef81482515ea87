#pragma once

#include <QString>
#include <QStringList>

// The list of recently used case files, the most recent first: the option
// group "LastFilesList" of the default section (kept in the option file),
// entries numbered from 1, each with the path ("LastFilesListFile") and the
// program mode of the file ("LastFilesListModi"); further keys of an entry
// (those of the online storage) stay with it. The most recent file is also
// the ini key "LastProject".
class RecentProjectList
{
public:
    static constexpr int kMaxEntries = 10;

    static int count();
    // Empty outside 1 .. count().
    static QString path(int index);
    // The program mode of the entry; 0 outside 1 .. count().
    static quint32 mode(int index);
    static QStringList paths();
    // The position of the file in the list; 0 when it is not listed.
    static int indexOf(const QString& path);
    // Puts the file first (moving its entry up when it is listed already) and
    // keeps at most kMaxEntries entries.
    static void add(const QString& path, quint32 programMode);
    // False when there is no such entry.
    static bool remove(int index);
};
