#pragma once

#include "core/case/projektindex.h"

#include <QString>

class FormularTypeBase;
class QWidget;

// ELSTER works here: filings go to the local tax office (taxofficefolder.h).
bool IsElsterSupported();

// What an ELSTER check looks at: the local tax office's folder.
class vnElsterCheckOptions
{
public:
    static vnElsterCheckOptions getDefaultValuesFromOtherData();

    QString taxOfficeRoot;
};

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
    // Whether the filing must be signed with a certificate: never here, the
    // local tax office takes no certificates. found (may be null) is set
    // false.
    static bool isAuthenticationNecessary(int besitzer, FormularTypeBase* formContent, ProjektIndex slot,
                                          bool* found);
};

// The tax-data retrieval service (a log-in at the authority's service).
class kvoAstLoginData
{
public:
    // The service is never active here: receipts come from the local tax
    // office's inbox. flag (may be null), whether a log-in would have been
    // asked for, is set false.
    static bool isAstActive(bool* flag = nullptr);
};
