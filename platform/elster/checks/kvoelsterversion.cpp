#include "elster/checks/kvoelsterversion.h"

#include "elster/taxoffice/taxofficefolder.h"
#include "gui/message/vnmessagebox.h"

bool IsElsterSupported()
{
    return true;
}

vnElsterCheckOptions vnElsterCheckOptions::getDefaultValuesFromOtherData()
{
    vnElsterCheckOptions options;
    options.taxOfficeRoot = TaxOfficeFolder::defaultRoot();
    return options;
}

int kvoElsterVersion::checkElster(const vnElsterCheckOptions& options, QString& errorText)
{
    const TaxOfficeFolder folder(options.taxOfficeRoot.isEmpty() ? TaxOfficeFolder::defaultRoot()
                                                                 : options.taxOfficeRoot);
    errorText.clear();
    return folder.prepare(&errorText) ? 1 : 0;
}

int kvoElsterVersion::checkElster(const vnElsterCheckOptions& options, QWidget* parent)
{
    QString reason;
    if (checkElster(options, reason) == 1)
        return 1;
    const QString root = options.taxOfficeRoot.isEmpty() ? TaxOfficeFolder::defaultRoot() : options.taxOfficeRoot;
    kvoMessageError(parent,
                    KvoServices::MessageText(QStringLiteral("Das Finanzamt ist nicht erreichbar. %1")).arg(reason).withFileName(root),
                    false, QStringLiteral("ELSTER"));
    return 0;
}

int kvoElsterVersion::checkUpdate(const vnElsterCheckOptions&)
{
    return 1;
}

bool kvoElsterTaxData::isAuthenticationNecessary(int, FormularTypeBase*, ProjektIndex, bool* found)
{
    if (found)
        *found = false;
    return false;
}

bool kvoAstLoginData::isAstActive(bool* flag)
{
    if (flag)
        *flag = false;
    return false;
}
