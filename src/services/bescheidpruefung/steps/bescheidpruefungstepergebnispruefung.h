#pragma once

#include "gui/wizard/wizarddialoginterface.h"

class CaseFollower;
class QRadioButton;
class QGridLayout;
class QVBoxLayout;

namespace KVO {

class BescheidpruefungInfocenter;
class BescheidpruefungWizardData;
class GroupBox;
class InfoBox;
class RadioToggle;

// Third step of the assessment notice check: the outcome of the check (the
// office's result against the program's, the corrections made since
// filing, the points marked for objection). For an objection it asks for
// the suspension of enforcement and the way the objection goes (ELSTER,
// letter, e-mail) and opens the letter in the objection editor. Going on,
// it keeps the user while placeholders are left in the reasons, an ELSTER
// objection has no reason or its preview fails. The results and the
// corrections follow the case: when the step is entered or shown, and while
// it is shown.
class BescheidpruefungStepErgebnispruefung : public WizardDialogInterface
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepErgebnispruefung(QWidget* parent, Wizard* wizard = nullptr,
                                                  const QString& name = QString());

    void activateStep() override;
    bool checkInput(KVO::WizardStepDirections direction) override;
    void deactivateStep() override;

    // The choices of the placeholder box.
    enum class Choices { EinspruchBearbeiten = 0, EinspruchDennochErzeugen = 1 };

    // The hint on the suspension of enforcement (toggle and info button).
    static QString aussetzungHinweis();

    InfoBox* infoBox() const { return m_infoBox; }
    GroupBox* punkteBox() const { return m_punkteBox; }
    GroupBox* versandBox() const { return m_versandBox; }
    QWidget* korrekturen() const { return m_korrekturen; }
    QWidget* punkteListe() const { return m_punkteListe; }
    QWidget* korrekturZeilen() const { return m_zeilen; }
    RadioToggle* aussetzungToggle() const { return m_aussetzung; }
    BescheidpruefungInfocenter* infocenter() const { return m_infocenter; }

public slots:
    void afterShow() override;
    void showEinspruch();
    void advToggled(bool on);
    void versandartToggled(bool);

private:
    // The program's figures, the result and the corrections as the case is now.
    void followCase();
    BescheidpruefungWizardData* data() const;
    void buildPage();
    GroupBox* buildPunkteBox(QWidget* parent);
    GroupBox* buildVersandBox(QWidget* parent);
    QWidget* buildKorrekturen(QWidget* parent);
    void updateErgebnis();
    void updatePunkte();
    void updateKorrekturen();
    void setNichtsGeaendert();
    bool checkPlatzhalter();
    bool checkElster();

    BescheidpruefungInfocenter* m_infocenter = nullptr;
    InfoBox* m_infoBox = nullptr;
    GroupBox* m_punkteBox = nullptr;
    QGridLayout* m_punkteLayout = nullptr;
    QWidget* m_punkteListe = nullptr;
    RadioToggle* m_aussetzung = nullptr;
    GroupBox* m_versandBox = nullptr;
    QRadioButton* m_elster = nullptr;
    QRadioButton* m_brief = nullptr;
    QRadioButton* m_email = nullptr;
    QWidget* m_korrekturen = nullptr;
    QVBoxLayout* m_zeilenLayout = nullptr;
    CaseFollower* m_follower;
    QWidget* m_zeilen = nullptr;
};

} // namespace KVO
