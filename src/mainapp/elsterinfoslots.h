#pragma once

#include <QString>
#include <QStringList>

class vnFhoMainWindow;

// The window's slots about the e-filing: the tax office's notes, the notice
// that filing is not possible, the batch and its success message, and the
// send reports of a filing from the case's filing list (VNFallInfoXml).
class ElsterInfoSlots
{
public:
    explicit ElsterInfoSlots(vnFhoMainWindow& window) : m_window(window) {}

    // The office's note for the taxpayer or the spouse, shown as written;
    // nothing without one.
    void showInfo(bool spouse);
    // Why this case cannot be filed by ELSTER, or that it can.
    void showNotPossible();
    // The batch dialog with nothing chosen (command 1418).
    void showBatch();
    // Data put on the batch: offers to open it.
    void showBatchSuccess();
    // The send reports of a filing in a form preview: which -1 the last
    // return, -2 the last other filing, another negative number the last
    // entry, 0 or more the entry at that position.
    void showSendReport(int which);

    // The position of the entry which chooses (see showSendReport).
    static int chooseEntry(const QStringList& entries, int which);
    // Whether reports written by that program version carry a wrong name.
    static bool needsNameRepair(const QString& version);
    // "Sendebericht " and the kind of return the report names (empty when it
    // names none).
    static QString reportTitle(const QString& rtf);
    // The report with the name line holding the name, when it held another.
    static QString repairName(const QString& rtf, const QString& name);

private:
    vnFhoMainWindow& m_window;
};
