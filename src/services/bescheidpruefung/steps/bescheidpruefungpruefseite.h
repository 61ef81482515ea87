#pragma once

#include "gui/dialogs/zwindialog.h"

#include <memory>

namespace KVO {

class BescheidpruefungInfocenter;
class BescheidpruefungPruefwidget;
class BescheidpruefungWizardData;

// The work area's page "Steuerbescheid prüfen" of a person
// ("NB[M]\STLBDIALOG[0](1)" taxpayer, "NB[M]\STLBDIALOG[1](2)" spouse) while
// the check's wizard is not built (its start answers from the ledger, logged
// only): the whole comparison of the person's notice as one check page
// (filter "Alles") with "Drucken", the info centre beside it (deadline and
// the points marked for an objection, which lead back to their accordion),
// and a note that the objection letter's steps come later. Without a
// notice only a line saying so.
class BescheidpruefungPruefseite : public zWinDialog
{
    Q_OBJECT

public:
    BescheidpruefungPruefseite(const QString& dlgPath, QWidget* parent = nullptr);
    ~BescheidpruefungPruefseite() override;

    // Null without a notice.
    BescheidpruefungPruefwidget* pruefwidget() const { return m_pruefwidget; }
    BescheidpruefungWizardData* data() const { return m_data.get(); }
    // Null without a notice.
    BescheidpruefungInfocenter* infocenter() const { return m_infocenter; }

private:
    std::unique_ptr<BescheidpruefungWizardData> m_data;
    BescheidpruefungPruefwidget* m_pruefwidget = nullptr;
    BescheidpruefungInfocenter* m_infocenter = nullptr;
};

} // namespace KVO
