#pragma once

class vnFhoMainWindow;

// The profit determination's sample case (mode 0x200): the master copy in
// the program's home directory, the working copy in the save directory
// (vnFhoMainWindow::musterFallDateiname), and the IBAN calculator of the same
// group of slots. Keeps no state between calls.
class SampleCaseFiles
{
public:
    explicit SampleCaseFiles(vnFhoMainWindow& window) : m_window(window) {}

    // Opens the working copy of the current mode, first copied from the
    // master copy when it is missing (and made writable); the base opens it
    // on the posted command 1320.
    void loadMusterfall();
    // Replaces the working copy by the master copy, also a write-protected
    // one, checks that the copy is the master's, write-protects it and says
    // whether the restore succeeded.
    void resetMusterfall();
    void openIbanRechner();

private:
    bool restoreWorkingCopy();

    vnFhoMainWindow& m_window;
};
