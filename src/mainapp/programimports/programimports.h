#pragma once

#include <QString>

class QWidget;
class vnFhoMainWindow;

// The imports from files and programs other than a case file, as the main
// window's slots start them: importFromOtherPrograms checks that the case
// can take data and dispatches by the import id; the extension modules, the
// income-tax case for the investment planning and the partial profit import
// have entry points of their own. Each import ends within the call.
//
// The imports themselves are the virtual operations below, so that the
// dispatch can be followed on its own.
class ProgramImports
{
public:
    // The import ids that do something; every other id is ignored.
    enum Id {
        CsvBank = 25,
        ReceiptCollector = 29,
        OfficeOlbrin = 34,
        ProfitFile = 35,
        Logbook = 36,
        Landlord = 37,
        MobileLogbook = 39,
        MiniJob = 40,
        CoPayment = 41,
        IncomeTaxForPlanning = 42,
        ProfitIntoOpenForm = 44,
        OfficeQuarvo = 45,
        ElsterXmlProgram = 50,
        ElsterXmlOnline = 51,
        ProfitFileOther = 62,
        LogbookOther = 63,
        DutyRoster = 64,
        XmlBookings = 1344,
        LandlordWizard = 1363,
        SaveAsXml = 1367,
        ShowTree = 1369,
    };
    // The child id of the dialog that 44 takes the profit into.
    static constexpr int kProfitDialogChildId = 17000;
    // What vn_xmlFormularImport imports: the landlord program's data (rental
    // and participations) and the office programs' (business, employment,
    // agriculture and forestry).
    enum FormularKind { LandlordKind = 7, OfficeKind = 8 };

    explicit ProgramImports(vnFhoMainWindow& window) : m_window(window) {}
    virtual ~ProgramImports() = default;

    void importFromOtherPrograms(int id);
    void runZusatzmodulImport(int id);
    void slotImportFromEst(int id);
    void importEurTeil();

    // The intro texts of the form-values imports.
    static QString landlordIntro();
    static QString officeIntro(const QString& program);
    // The mode the profit import works for: the first active of the business
    // modes and the income-tax mode 0x10000, else 1.
    static unsigned long eurImportMode();

protected:
    // The imports the dispatch reaches.
    virtual void bookingImport(int id);
    virtual void formularImport(int kind, const QString& title, const QString& intro);
    virtual void eurImport(unsigned long mode, int withForms, const QString& dlgPath);
    virtual void logbookImport(bool commutingOnly);
    virtual void mobileLogbookImport();
    virtual void dutyRoster();
    virtual int elsterXmlImport(int id);
    virtual void landlordWizard();
    virtual void receiptCollector();
    virtual void miniJobs();
    virtual void coPayments();
    virtual QString askIncomeTaxCase();
    virtual int incomeTaxForPlanning(const QString& path);

    vnFhoMainWindow& m_window;
};
