#pragma once

#include "gui/wizard/kvowizard.h"

#include <QString>

#include <functional>

class QShowEvent;
class QWidget;
class kvoElsterSteuerbescheidData;

namespace KVO {

// What the notice download reaches beyond the case: the ELSTER download,
// the log-in to the maker's user account and the account's notice fetch.
// Tests replace them; an empty function is the built-in one.
struct BescheidDownloadRoutes
{
    std::function<bool(QWidget* parent, const kvoElsterSteuerbescheidData& request)> elster;
    // Logged in to the user account after the log-in dialog where needed;
    // the account's id and name.
    std::function<bool(QWidget* parent, QString* accountId, QString* accountName)> login;
    std::function<int(QWidget* parent, const QString& logFile, int owner, const QString& accountId,
                      const QString& caseId)>
        account;
};

// The assessment notice check wizard: the notice overview with its download,
// the check of the deviations, the result of the check and the objection,
// over one BescheidpruefungWizardData of the owner (1 taxpayer, 2 spouse,
// 3 both). Its page is the navigation node named by name.
class BescheidpruefungWizard : public Wizard
{
    Q_OBJECT

public:
    static const QString kStepBescheiddownload;
    static const QString kStepBescheidpruefung;
    static const QString kStepErgebnisPruefung;
    static const QString kStepEinspruch;

    BescheidpruefungWizard(const QString& name, int owner, QWidget* parent = nullptr);

    QString getHelpPath() const override;

    // Fetches the new assessment notices of the active case for the owner
    // (2 the spouse when the persons filed separately; otherwise both or the
    // taxpayer): through ELSTER for the filings made there, through the
    // maker's user account when the case was filed there. True when either
    // route added a notice; then the frozen program value of the check is
    // reset, so that the next check compares the new notice with the
    // return as it is. In a sample case it says that there is no new
    // notice.
    static bool downloadElsterBescheid(int owner);

    // Replaces the routes (tests); returns the routes before.
    static BescheidDownloadRoutes setDownloadRoutes(const BescheidDownloadRoutes& routes);

signals:
    void shown();

protected:
    // Selects the node above the wizard's page in the navigation, so that
    // the navigation shows where the check belongs.
    void showEvent(QShowEvent* event) override;

private:
    void setupSteps(const QString& name, int owner);
};

} // namespace KVO
