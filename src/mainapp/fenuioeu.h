#pragma once

#include "core/project/programmode.h"

#include <QString>

class vnCommandEvt;
class vnFhoMainWindow;

// What the name of one of the program's own tax files says: kind 0 a VAT
// file (".umsatz2016", ".umsatz2017"), 1 a trade-tax file (".gewerbe2016",
// ".gewerbe2017"), 2 anything else, which is read as a profit file; the
// mode it opens in; and its import mode: 0 for a file of this tax year
// (".umsatz2017", ".gewerbe2017"), 1 for every other. Endings count
// without regard to case.
struct OwnTaxFile
{
    int kind = 2;
    PROGRAM_MODE mode = PROGRAM_MODE::EUE;
    int importMode = 1;
};
OwnTaxFile ownTaxFileOf(const QString& fileName);

// A profit case (mode 0x200) started from the program's own VAT or
// trade-tax file: the file is opened as the case, its master records
// become the profit's ("Kont_[M]\Stamm001_[0]", "Kont_[M]\Ad0031_[0]",
// editing status 5), and the program returns to the profit mode. The
// general takeover from a case file takes the command in the VAT and
// trade-tax modes and for the new case with takeover (1310).
class OwnFileTakeover
{
public:
    explicit OwnFileTakeover(vnFhoMainWindow& window) : m_window(window) {}

    int run(vnCommandEvt* evt);

private:
    // The file the user chooses; empty when cancelled.
    QString chooseFile();
    // Opens the file as the case; the master records become the profit's.
    void openAsCase(const QString& path);

    vnFhoMainWindow& m_window;
};
