#pragma once

#include <QString>
#include <QStringList>

// The folder "GDP_Export" of a base directory as one export run replaces it.
// The export writes only into a folder of its own: a "GDP_Export" that is a
// link (to a folder elsewhere) or a file is refused, and nothing below it is
// reached through a link.
//
// The run writes every file into a staging folder beside "GDP_Export" (made
// 0700, on the same file system). commit() carries into it the entries of
// "GDP_Export" that the run neither replaced nor was allowed to delete (hard
// links, copies where the file system has none; folders move across), makes
// the staged files 0600 and syncs them, then exchanges the two folders in
// one step. Up to that step "GDP_Export" is as it was; after it the replaced
// folder is removed. A file system that cannot exchange two names gets two
// renames (the present folder aside, the new one in), undone on failure.
class GdpduExportFolder
{
public:
    struct Failure
    {
        QString path;
        QString reason;
        // Something outside the staging folder changed; the reason says what.
        bool changed = false;
    };

    // Why an export cannot replace "GDP_Export" of the base directory (a
    // sentence for a message); empty when it can (missing or a folder).
    static QString refusal(const QString& targetDir);

    explicit GdpduExportFolder(const QString& targetDir);
    // Removes the staging folder of a run that did not commit.
    ~GdpduExportFolder();
    GdpduExportFolder(const GdpduExportFolder&) = delete;
    GdpduExportFolder& operator=(const GdpduExportFolder&) = delete;

    // Makes the staging folder; false with the reason.
    bool stage(QString* reason);
    QString stagingPath() const { return m_staging; }
    QString exportPath() const;

    // Puts the staged files in place of "GDP_Export", without the present
    // entries named in dropped; false with the failure.
    bool commit(const QStringList& dropped, Failure* failure);

private:
    // Renames the staging folder to "GDP_Export" in the open base directory
    // (renameat2 flags); false with errno.
    bool place(int base, unsigned int flags) const;
    // Where the file system cannot exchange: the present folder to a new
    // name (aside), the staged one in its place; put back on failure.
    bool replaceInTwoSteps(int base, QString* aside, Failure* failure) const;
    // After the switch: synced, and the replaced folder removed.
    bool finish(int base, QString replaced);

    QString m_targetDir;
    QString m_staging;
    // A folder of the user's moved into the staging folder that could not
    // move back: the staging folder then stays.
    bool m_keepStaging = false;
};
