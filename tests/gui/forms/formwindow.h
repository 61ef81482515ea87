#pragma once

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"

#include <memory>

// A main window of the income-tax mode over a fresh case in the default
// slot, made the program's main widget while it lives; forms open in its
// work area.
class FormWindow
{
public:
    FormWindow()
    {
        KVO::Project::setCurrentModi(1);
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        vn_neuesProjekt(ProjektIndex::defaultIndex());
        m_window = std::make_unique<vnCommonMainWindow>(nullptr, Qt::WindowFlags());
        m_window->resize(1200, 800);
        m_window->show();
        vnCommonApplication::setMainWidget(m_window.get());
    }
    ~FormWindow()
    {
        GetFensterStack(1)->KillAll();
        vnCommonApplication::setMainWidget(nullptr);
        m_window.reset();
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        KVO::Project::reset();
    }
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    vnCommonMainWindow* window() const { return m_window.get(); }
    zWinDialog* open(const QString& dlgPath) const { return m_window->mainWidgetFactory()->openDialogByDlgPath(dlgPath); }

private:
    std::unique_ptr<vnCommonMainWindow> m_window;
};
