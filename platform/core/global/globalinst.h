#pragma once

#include "core/global/fileversioninfo.h"
#include "core/project/programmode.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

class QSqlDatabase;
class SqlReadOnlyConnection;

// Kind of the wage-tax reduction application or of the determination return.
enum WelcherFreibetragType {
    KEIN_FREIBETRAG = -1,
    GROSSER_FREIBETRAG = 0,
    KLEINER_FREIBETRAG = 1,
    GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG = 2,
    GESONDERTE_FESTSTELLUNG = 3
};

// The process-wide state of the program: restart mode, names, tax year, the
// database slots, the help files, the edition flags and a few values that one
// step of the program hands to the next. Reached through GetGlobal().
class GlobalInst
{
public:
    static constexpr int databaseSlots = 30;       // slots 0 to 29
    static constexpr int defaultTaxYear = 2017;
    static constexpr int noFederalState = 17;      // federal-state code "none"

    // Mode that the next mode set-up is to set up; 0 = none.
    PROGRAM_MODE getRestartModi() const { return m_restartMode; }
    void setRestartModi(unsigned long mode) { m_restartMode = static_cast<PROGRAM_MODE>(mode); }

    QString getProgrammname() const { return m_programName; }
    void setProgrammname(const QString& name) { m_programName = name; }
    // Name of the current mode, shown in titles.
    QString getProgModeName() const { return m_modeName; }
    void setProgModeName(const QString& name) { m_modeName = name; }

    // The tax year plus the offset, four digits (both forms give the same).
    int getSteuerjahr(int offset = 0) const { return m_taxYear + offset; }
    int getSteuerjahr_4(int offset = 0) const { return m_taxYear + offset; }
    QString getSteuerjahrStr_4(int offset = 0) const { return QString::number(getSteuerjahr_4(offset)); }
    void setSteuerjahr(int year) { m_taxYear = year; }

    // Database slots: file name, data-source name and folder. A slot outside
    // 0 to 29 is logged and ignored (getters answer an empty text).
    void SetDB_Name(const QString& name, int slot);
    QString GetDB_Name(int slot) const;
    void SetDB_Odbc_Name(const QString& name, int slot);
    QString GetDB_Odbc_Name(int slot) const;
    void SetDB_Dir(const QString& folder, int slot);
    QString GetDB_Dir(int slot) const;
    // The slot's file: in its folder, else in the resource directory of the
    // installation; empty while the slot has no file name.
    QString GetDB_Path(int slot) const;
    // The read-only connection to the slot's database (the product data the
    // program ships, such as slot 8 with its model letters), opened on first
    // use and kept while this object lives; null when the slot has no file
    // or it cannot be opened (logged).
    QSqlDatabase* GetDBConnect_Ptr(int slot);
    // Closes the connections (the application does when it ends).
    void releaseDBConnections();

    // The GUI is to be rebuilt at the next update event.
    void SetRebuildGUI() { m_rebuildGui = true; }
    void ClearRebuildGUI() { m_rebuildGui = false; }
    bool rebuildGUI() const { return m_rebuildGui; }

    // The edition belongs to the second product line (edition code "NV...").
    bool isNUVVersion() const;
    void setUnternehmerVersion(bool on) { m_businessOwnerEdition = on; }
    bool isUnternehmerVersion() const { return m_businessOwnerEdition; }
    void setBusinessVersion(bool on) { m_businessEdition = on; }
    bool isBusinessVersion() const { return m_businessEdition; }
    void setFahrtenbuchVersion(bool on) { m_logbookEdition = on; }
    bool isFahrtenbuchVersion() const { return m_logbookEdition; }

    WelcherFreibetragType WelcherFreibetrag() const { return m_reductionKind; }
    // -1 to 3 (WelcherFreibetragType); other values are logged and ignored.
    void SetWelcherFreibetrag(int kind);

    // Help files: the specialist help and the program help.
    void Setfachhilf_hlp(const QString& file) { m_specialistHelp = file; }
    QString Getfachhilf_hlp() const { return m_specialistHelp; }
    void Setfenu_hlp(const QString& file) { m_programHelp = file; }
    QString Getfenu_hlp() const { return m_programHelp; }

    // An import into the case is running (nonzero).
    int IsImport() const { return m_import; }
    void SetImport(int running) { m_import = running; }
    int getDatenuebernahmeModus() const { return m_takeoverMode; }
    void setDatenuebernahmeModus(int mode) { m_takeoverMode = mode; }
    unsigned long GetSteuerberechnungFlag() const { return m_computationFlags; }
    void SetSteuerberechnungFlag(unsigned long flags) { m_computationFlags = flags; }
    // Federal state of person 0 (taxpayer) or 1 (spouse).
    int GetBundesland(int person = 0) const;
    void SetBundesland(int state, int person = 0);
    int GetAktuellerBereich() const { return m_area; }
    void SetAktuellerBereich(int area) { m_area = area; }
    // Whether the cash book (its exchange, closing and release, Kassenbuch)
    // or the invoices changed since the open case was loaded or made: they
    // set it, loading or making a case in the active slot clears it.
    bool isKassenbuchRechnungsbuchChanged() const { return m_cashBookChanged; }
    void setKassenbuchRechnungsbuchChanged(bool changed) { m_cashBookChanged = changed; }

    // Folders. The program's home is the folder of the executable and the
    // writable home the user's data folder; both end with a separator.
    QString getSaveDir() const;
    QString GethomeDir() const;
    QString GetWriteableHomeDir() const;
    // Start folder of file dialogs: the last one set, else the save folder.
    QString getDefaultFileDir() const;
    void SetfileDir(const QString& folder) { m_fileDir = folder; }
    // Path of the running executable.
    QString starterFilename() const;
    // Version of the running program (application version); null when it
    // has none.
    const FileVersionInfo* exeFileVersionData() const;

    bool TMP_isModiActive(unsigned long mask) const;
    // Short lower-case name of a mode ("est", "eur", ...); the number for
    // anything else.
    static QString mapModi2ShortStr(unsigned long mode);

private:
    struct DatabaseSlot
    {
        QString fileName;
        QString dataSourceName;
        QString folder;
    };

    // True for slots 0 to 29; other slots are logged.
    static bool isSlot(int slot);
    void setSlotField(QString DatabaseSlot::*field, int slot, const QString& value);
    QString slotField(QString DatabaseSlot::*field, int slot) const;

    PROGRAM_MODE m_restartMode = PROGRAM_MODE::KEIN_MODUS;
    QString m_programName;
    QString m_modeName;
    int m_taxYear = defaultTaxYear;
    std::array<DatabaseSlot, databaseSlots> m_databases;
    std::array<std::shared_ptr<SqlReadOnlyConnection>, databaseSlots> m_connections;
    bool m_rebuildGui = false;
    bool m_businessOwnerEdition = false;
    bool m_businessEdition = false;
    bool m_logbookEdition = false;
    WelcherFreibetragType m_reductionKind = KEIN_FREIBETRAG;
    QString m_specialistHelp;
    QString m_programHelp;
    int m_import = 0;
    int m_takeoverMode = 0;
    unsigned long m_computationFlags = 0;
    std::array<int, 2> m_federalState{{noFederalState, noFederalState}};
    int m_area = 0;
    bool m_cashBookChanged = false;
    QString m_fileDir;
    mutable bool m_versionRead = false;
    mutable std::optional<FileVersionInfo> m_version;
};

// The process-wide GlobalInst, made on first use; -1 releases it (and answers
// null), so that the next call starts afresh.
GlobalInst* GetGlobal(int release = 0);
