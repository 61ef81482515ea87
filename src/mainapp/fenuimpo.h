#pragma once

#include "imports/booking/hbsqifbuchung.h"

#include <QString>
#include <QStringList>

class QWidget;
class vnFhoMainWindow;
class vnImportTree;
class vnOption;

// The booking imports of the main window: the tree of imported bookings it
// owns, the XML bookings import and export, the dialog "Zuordnung der
// Buchungen", and the bank, exchange-file, online-banking and home-finance
// routes (runImportWizzard), which end in that dialog or, in the profit
// determination, in the bookkeeping's turnovers.
class BookingImports
{
public:
    // Import ids of the routes.
    enum Id {
        CsvBank = 25,
        XmlBookings = 1344,
        HomeFinance = 1347,
        HomeFinanceClassicUsb = 1350,
        CsvCash = 1355,
        CsvCreditCard = 1356,
        HomeFinanceClassic = 1359,
        Mt940 = 1360,
        Camt053 = 1361,
        HomeFinanceFolder = 1364,
        SaveAsXml = 1367,
        ExchangeFile = 1368,
        ShowTree = 1369,
        OnlineBanking = 1370,
    };

    explicit BookingImports(vnFhoMainWindow& window) : m_window(window) {}

    // The bookings imported into the open case and not yet taken over.
    vnImportTree* importTree();
    bool existImportBuchungen() const;
    // Imported bookings belong to the case they were imported into: once it
    // is gone (another case opened or made, the case closed), they go with
    // it, and so does their dialog, so that nothing of one case is offered
    // in another.
    void followCase();
    bool importXmlBuchungen(int id);
    int showImportTreeDialog(int id);
    int saveImportAsXml(int& id);
    int runImportWizzard(int id);
    // A takeover undone gives its bookings back to the tree and the dialog
    // (offered), redone takes them again (withdrawn).
    void offerAgain(const HbsQifBuchungListe& offered, const QStringList& withdrawn);
    // The booking imports' part of importFromOtherPrograms, after its
    // checks: the XML bookings, the import tree and runImportWizzard; false
    // when nothing was imported.
    bool importFromOtherPrograms(int id);

private:
    int csvOrExchange(int id, int importType, bool exchange);
    int finish(int result, int id);
    int onlineBanking();
    int homeFinance(int id);
    int homeFinanceTarget();

    vnFhoMainWindow& m_window;
};

// The save dialog for the XML bookings file, asked again while the user
// does not want an existing file replaced; 1 with the name, 0 on cancel.
int askImportXmlFileName(QString& name, const QString& start);
// The bookings of the receipt collector's dump (option "PrivatImportDump"
// of "Private") appended to the list; the number appended. A dump whose
// count disagrees with its rows, or with a row that is no booking, gives
// nothing and is kept for a later try.
int readPrivatImportDump(HbsQifBuchungListe& list);
// folder: the folder part of the path (split at "/" and "\"), or the
// documents folder for a null path; true when it exists (it then becomes
// the current folder).
bool splitLastFilePath(const QString& path, QString& folder, QString& file);
// The classic home-finance data from a USB stick? 1350 yes, 1359 no, 0
// cancelled; asked unless the user chose not to be asked again.
int askUsbStickOption(QWidget* parent, vnOption* option);
