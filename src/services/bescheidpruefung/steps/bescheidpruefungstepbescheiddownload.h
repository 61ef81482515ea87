#pragma once

#include "gui/wizard/wizarddialoginterface.h"

#include <QDate>

class CaseFollower;
class QScrollArea;
class vnCentralSplitter;

namespace KvoServices {
class InfoWidget;
}

namespace KVO {

class BescheidpruefungWizardData;

// First step of the assessment notice check: the overview of the owner's
// notice in the case (date, objection deadline, the office's and the
// program's result and their difference) with the workshop on the left.
// It lets the wizard go on only when the case holds a notice. The program's
// result follows the case: when the step is entered or shown, and while it
// is shown.
class BescheidpruefungStepBescheiddownload : public WizardDialogInterface
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepBescheiddownload(QWidget* parent, const QString& name = QString());

    void activateStep() override;
    bool checkInput(KVO::WizardStepDirections direction) override;
    void deactivateStep() override;

    // The objection deadline line for days until it (negative: passed).
    static QString einspruchsfristText(int days, const QDate& deadline);

    KvoServices::InfoWidget* infoWidget() const { return m_info; }
    QWidget* uebersicht() const { return m_uebersicht; }

public slots:
    void afterShow() override {}
    void showWorkshop();
    void bescheidPruefen();
    void weitereHerunterladen();
    void einstellungenAnzeigen();
    void papierBescheidEingeben();
    void elsterBbescheideLoeschen();
    void bescheidImportieren();

private:
    BescheidpruefungWizardData* data() const;
    void buildPage();
    QWidget* buildBescheidUebersicht();
    QWidget* buildLinks();
    QString infoText() const;
    void refreshBescheidUebersicht();
    // The program's figures and the overview as the case is now.
    void followCase();

    QWidget* m_uebersicht = nullptr;
    QWidget* m_leftContainer = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    vnCentralSplitter* m_splitter = nullptr;
    KvoServices::InfoWidget* m_info = nullptr;
    CaseFollower* m_follower;
};

} // namespace KVO
