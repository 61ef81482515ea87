#pragma once

#include "gui/wizard/wizarddialoginterface.h"
#include "widgets/dialog/kvodialog.h"

class CaseFollower;
class QStackedWidget;

namespace KVO {

class BescheidpruefungInfocenter;
class BescheidpruefungPruefwidget;
class BescheidpruefungWizardData;
class Button;
class IconButton;
class InfoBox;
class SegmentedControl;

// Second step of the assessment notice check: the comparison of the notice
// with the program's result beside the info centre. A deviating notice shows
// four segments, each a check page ("Relevante Abweichungen", "Ungeprüfte
// Abweichungen", "Geprüfte Abweichungen", "Alles"); an agreeing one the
// "Alles anerkannt!" box over a hidden page of all lines. The objection step
// shows while a point is marked for it. Before the user goes on, the marked
// points and changed program values go to the wizard data, with a warning
// while relevant deviations are unread. The pages follow the case: when the
// step is entered or shown, and while it is shown.
class BescheidpruefungStepBescheidpruefung : public WizardDialogInterface
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepBescheidpruefung(QWidget* parent, Wizard* wizard = nullptr,
                                                  const QString& name = QString());

    void activateStep() override;
    bool checkInput(KVO::WizardStepDirections direction) override;
    void deactivateStep() override;

    // Tab and stack index of a segment (0 to 3); -1, logged, for any other.
    static int getSegmentID(int segment);
    // The delay after which an entry reopens the deviation whose form the
    // user opened from it; returns the delay before (tests shorten it).
    static int setReopenDelay(int milliseconds);

    SegmentedControl* segmentedControl() const { return m_segments; }
    // Holds a page per segment; a segment not shown yet holds a bare widget
    // until its page is built.
    QStackedWidget* pageStack() const { return m_stack; }
    BescheidpruefungPruefwidget* singlePage() const { return m_singlePage; }
    BescheidpruefungInfocenter* infocenter() const { return m_infocenter; }
    IconButton* printButton() const { return m_printButton; }
    Button* detailsButton() const { return m_detailsButton; }

public slots:
    void afterShow() override;
    void showHideDetails();
    void showSegment(int segment);
    void showFinanzamtKommentare();
    void showVollstaendigenVergleich();
    void print();
    void checkSteps();
    void einspruchClickedFromDialog();
    void einspruchClicked(const QString& variable);

private:
    BescheidpruefungWizardData* data() const;
    bool deviates() const;
    void buildPage();
    void buildAgreeingPage(QWidget* main);
    void buildDeviatingPage(QWidget* main);
    QWidget* buildLeftSide();
    // The info centre's text: the program's result's note when it is not
    // exact, then what the check says.
    QString infoText() const;
    QString checkText() const;
    // The program's values and the pages as the case is now.
    void followCase();
    // The page of a segment, built when first asked for; null without segments.
    BescheidpruefungPruefwidget* segmentPage(int segment);
    // The "Alles" page of the segments; null without them.
    BescheidpruefungPruefwidget* allesPage();
    BescheidpruefungPruefwidget* currentPage() const;
    // Hands the marked points and changed values of the "Alles" page to the
    // wizard data; the number of unread deviations.
    int syncWizardData();

    InfoBox* m_infoBox = nullptr;
    Button* m_detailsButton = nullptr;
    BescheidpruefungPruefwidget* m_singlePage = nullptr;
    SegmentedControl* m_segments = nullptr;
    QStackedWidget* m_stack = nullptr;
    BescheidpruefungInfocenter* m_infocenter = nullptr;
    WizardNavigationButtonTexts m_savedTexts;
    IconButton* m_printButton = nullptr;
    CaseFollower* m_follower;
};

// The warning before the check is left with unread relevant deviations:
// "Weiter Prüfen (empfohlen)" rejects (the step stays), "Trotzdem zum
// Ergebnis der Prüfung wechseln" accepts.
class BescheidpruefungPruefMessage : public Dialog
{
    Q_OBJECT

public:
    explicit BescheidpruefungPruefMessage(QWidget* parent);
};

} // namespace KVO
