#pragma once

#include "gui/wizard/kvooverlaywizzardpage.h"

#include <memory>

class DUNaviButtonSet;
class DUWizzardData;
class DUWizzardDialog;

namespace KvoServices {
class ScopedUpdateBlocker;
}

// The pages of the takeover wizard; each edits the run's data object.
class DUWizzardPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    DUWizzardPage(int resId, DUWizzardData* data, QWidget* parent);

protected:
    DUWizzardData* data() const { return m_data; }
    DUWizzardDialog* dialog() const;

private:
    DUWizzardData* m_data;
};

// The earlier case, the scope and the persons. Scopes 1 and 2 make it the
// last page.
class DUWizzardPage01 : public DUWizzardPage
{
    Q_OBJECT

public:
    DUWizzardPage01(DUWizzardData* data, QWidget* parent);

    void initBeforeShow() override;
    void postEditGui(const QString& control) override;
    bool eingabeOk() override;

public slots:
    // "dateiinfo": the properties of the earlier case's file.
    void slot_doLink(const QString& link) override;

private:
    void applyScope();
};

// One toggle per theme, built from the navigation once the family-status
// rules ran.
class DUWizzardPage02 : public DUWizzardPage
{
    Q_OBJECT

public:
    DUWizzardPage02(DUWizzardData* data, QWidget* parent);
    ~DUWizzardPage02() override;

    bool tryToReadXml() override;
    bool eingabeOk() override;
    void doBeforeShow() override;
    void doAfterShow() override;

    // The page XML with the set's toggles in place of the markers
    // "<!-- DYNAMISCHECONTROLS -->" and "<!-- DYNAMISCHESLAYOUT -->"; a
    // missing marker leaves the text as it is (logged).
    static QString withButtons(const QString& pageXml, const DUNaviButtonSet& buttons);

public slots:
    // "allesuebernehmen" turns every theme on, "persoenlichesuebernehmen"
    // only those of the personal data.
    void slot_doLink(const QString& link) override;

private:
    std::unique_ptr<KvoServices::ScopedUpdateBlocker> m_blocker;
};
