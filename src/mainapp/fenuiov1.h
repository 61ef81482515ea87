#pragma once

class vnFhoMainWindow;

// The end of a takeover: the temporary case file of a takeover into the
// profit determination goes, and the copies fetched from the online storage
// as takeover sources go.
class TakeoverFiles
{
public:
    explicit TakeoverFiles(vnFhoMainWindow& window) : m_window(window) {}

    // In the profit determination only: deletes the temporary case file that
    // the takeover saved, when it is the window's file, and forgets the
    // case's name and place; then the save question.
    void deleteFileAfterDue();

private:
    vnFhoMainWindow& m_window;
};

// When the online storage is offered and the takeover source came from it:
// the fetched copies in the storage's takeover folder and their ".acc"
// companions in its case folder are deleted, and the marks are reset. A
// takeover path outside that folder deletes nothing.
void vn_removeCloudDueFiles();
