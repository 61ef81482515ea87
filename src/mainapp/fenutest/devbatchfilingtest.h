#pragma once

#include <QString>
#include <QStringList>

class vnFhoMainWindow;

// The developer menu's batch filing test: every case file of the program's
// year below a chosen folder is loaded into a free case slot (its password
// asked through the user-interaction seam), its return checked and put on
// the ELSTER batch, once per owner (taxpayer and spouse apart when they file
// separately and are both selected in "Printer"/"AuswahlStpfl" and
// "AuswahlGatte"), and the file saved. The options the run writes are back
// afterwards; a report lists what failed to load, to save and what was
// stored.
class DevBatchFilingTest
{
public:
    struct Report
    {
        QStringList loadErrors;
        QStringList saveErrors;
        QStringList storedFiles;
    };

    explicit DevBatchFilingTest(vnFhoMainWindow& window);

    void run();
    Report run(const QStringList& files);
    // The report's HTML: its sections in the order load errors, save errors,
    // stored; empty when all three are.
    static QString reportHtml(const Report& report);

private:
    void storeFile(const QString& path, bool taxpayerSelected, bool spouseSelected, Report& report);

    vnFhoMainWindow& m_window;
};
