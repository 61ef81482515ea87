#pragma once

#include "core/case/projektindex.h"

#include <QDate>
#include <QString>

class FormularTypeBase;
class QWidget;

// ELSTER works here: filings go to the local tax office (taxofficefolder.h).
bool IsElsterSupported();

// What an ELSTER check looks at: the local tax office's folder, and the
// filing it is made for (whether a send follows, the data type, the tax
// year, the parent of its messages, a corrected advance return, the cash
// accounting of the next year).
class vnElsterCheckOptions
{
public:
    static vnElsterCheckOptions getDefaultValuesFromOtherData();

    QString taxOfficeRoot;

    bool isCheckSenden() const { return m_checkSenden; }
    void setCheckSenden(bool checkSenden) { m_checkSenden = checkSenden; }
    int getDataType() const { return m_dataType; }
    void setDataType(int dataType) { m_dataType = dataType; }
    int getSteuerjahr() const { return m_steuerjahr; }
    void setSteuerjahr(int steuerjahr) { m_steuerjahr = steuerjahr; }
    QWidget* getParent() const { return m_parent; }
    void setParent(QWidget* parent) { m_parent = parent; }
    bool isKorrigierteVoranmeldung() const { return m_korrigierteVoranmeldung; }
    void setKorrigierteVoranmeldung(bool korrigiert) { m_korrigierteVoranmeldung = korrigiert; }
    bool isModiEUENextYearActive() const { return m_modiEUENextYear; }
    void setModiEUENextYearActive(bool active) { m_modiEUENextYear = active; }

private:
    bool m_checkSenden = true;
    int m_dataType = 0;
    int m_steuerjahr = 0;
    QWidget* m_parent = nullptr;
    bool m_korrigierteVoranmeldung = false;
    bool m_modiEUENextYear = false;
};

// The local tax office takes no filings: "blocked" true in its settings
// ("office.json" of its folder; a missing or unreadable file blocks
// nothing).
bool isElsterBlocked(const vnElsterCheckOptions& options);

// The ELSTER module shipped with this build: its version text, the day it
// was made as "yyyymmdd" (year, month, day), and its version number, the
// same digits as a number.
QString getElsterVersionString();
int getElsterVersion();
// The module's age: the days from its version day to today; 0 for a day in
// the future or a text that is not a day.
int elsterModuleAgeDays(const QString& versionText, const QDate& today);

// The check of the ELSTER component before a filing or a retrieval.
class kvoElsterVersion
{
public:
    // 1 when the local tax office can be used (its folders are made when
    // missing); otherwise 0 after an error box that says why and names the
    // folder.
    static int checkElster(const vnElsterCheckOptions& options, QWidget* parent = nullptr);
    // The same without a box: the reason goes into errorText.
    static int checkElster(const vnElsterCheckOptions& options, QString& errorText);
    // 1: the component is current. The program does not update itself, so
    // there is never an update to offer (2) or a failed check (0).
    static int checkUpdate(const vnElsterCheckOptions& options);
};

// Questions about a filing's data.
class kvoElsterTaxData
{
public:
    // Whether the filing must be signed with a certificate: never here; the
    // local tax office takes a filing with or without one (the print
    // dialog's filing kind chooses). found (may be null) is set false.
    static bool isAuthenticationNecessary(int besitzer, FormularTypeBase* formContent, ProjektIndex slot,
                                          bool* found);
    // The person belongs to the tax-advising professions: the yes/no field
    // "steuerberatender Beruf" of the personal data (aa1_/aa6_
    // SteuerberatenderBeruf; no when unset). Owner 1 the taxpayer, 2 the
    // spouse, 3 either of them.
    static bool isAngehoerigerSteuerberatenderBerufe(int besitzer, ProjektIndex slot);
};

// The cooperating adviser of the filings (the one who helped to prepare the
// returns), options of section "Elster": "MitwirkenderName" and
// "MitwirkenderBeraternummer". None is set by default.
class kvoElsterSettings
{
public:
    // Some of the adviser's data are set. The flag is not read.
    static bool isMitwirkenderFilled(bool);
    // The adviser's name is set and the adviser number is 1 to 7 digits.
    static bool isMitwirkenderValid();
};

// The tax-data retrieval service of the storage account.
class kvoAstLoginData
{
public:
    // The logged-in account's retrieval status is active (2, abrufstatus.h).
    // flag (may be null), whether a log-in was asked for, is set false: the
    // status is read without asking.
    static bool isAstActive(bool* flag = nullptr);
};
