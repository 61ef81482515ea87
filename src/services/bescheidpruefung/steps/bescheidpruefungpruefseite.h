#pragma once

#include "gui/dialogs/zwindialog.h"

#include <memory>

namespace KVO {

class BescheidpruefungPruefwidget;
class BescheidpruefungWizardData;

// The work area's page "Steuerbescheid prüfen" of a person
// ("NB[M]\STLBDIALOG[0](1)" taxpayer, "NB[M]\STLBDIALOG[1](2)" spouse) while
// the check's wizard is not built (its start answers from the ledger, logged
// only): the whole comparison of the person's notice as one check page
// (filter "Alles") with "Drucken", and a note that the objection's steps
// come later. Without a notice only a line saying so.
class BescheidpruefungPruefseite : public zWinDialog
{
    Q_OBJECT

public:
    BescheidpruefungPruefseite(const QString& dlgPath, QWidget* parent = nullptr);
    ~BescheidpruefungPruefseite() override;

    // Null without a notice.
    BescheidpruefungPruefwidget* pruefwidget() const { return m_pruefwidget; }
    BescheidpruefungWizardData* data() const { return m_data.get(); }

private:
    std::unique_ptr<BescheidpruefungWizardData> m_data;
    BescheidpruefungPruefwidget* m_pruefwidget = nullptr;
};

} // namespace KVO
