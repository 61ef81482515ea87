#pragma once

#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "mainapp/takeoverwizard/dunavibuttonset.h"

#include <QString>

#include <functional>

class DUWizzardData;
class QWidget;

// The takeover wizard ("Datenübernahme") for an earlier case that the
// takeover load put into the default slot: page 1 describes the case and
// asks for the scope and the persons, page 2 offers one toggle per theme.
// Finishing takes over what was chosen (DUTakeoverRun).
class DUWizzardDialog : public kvoOverlayWizzardDialog
{
    Q_OBJECT

public:
    enum Result { OtherWizardActive = 0, Finished = 1, Cancelled = 2, FinishedForNewCase = 4 };
    static constexpr int kPage1 = 31261;
    static constexpr int kPage2 = 31262;

    explicit DUWizzardDialog(QWidget* parent);

    // Runs the wizard for the file the earlier case came from: 1 finished;
    // 4 finished without a takeover (scope 2) while the help association's
    // connection is up, so that a new case is made instead; 2 cancelled; 0
    // (nothing shown) while another wizard is active.
    static int start(QWidget* parent, const QString& path);

    // Replaces the wizard (tests); an empty function brings the built-in one back.
    using Wizard = std::function<int(QWidget* parent, const QString& path)>;
    static void replaceWizard(Wizard wizard);

    DUWizzardData* data() const;
    // The takeover of what the pages chose; true.
    bool uebernehmen();

    void setNaviButtons(const DUNaviButtonSet& buttons) { m_buttons = buttons; }
    DUNaviButtonSet getNaviButtons() const { return m_buttons; }

protected:
    // The size limits and the family-status rules before the first page.
    void initDialog() override;

private:
    static int run(QWidget* parent, const QString& path);

    DUNaviButtonSet m_buttons;
};
