#pragma once

#include "gui/viewer/viewertype.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class FormularApp;
class FormularTypeBase;
class QListView;
class QStackedWidget;
class vnNaviNodeListModel;
class zWinDialog;

// Form entry: the forms of the program mode in a list, the chosen form's
// input dialog, and beside it the form's page as it prints, which follows
// what the dialog stores.
class vnFormEntryViewer : public QWidget
{
    Q_OBJECT

public:
    // contents gives the form contents (made anew with true).
    using Contents = std::function<FormularTypeBase*(bool refresh)>;

    vnFormEntryViewer(ViewerType type, const Contents& contents, QWidget* parent = nullptr);

    ViewerType viewerType() const { return m_type; }
    // The page beside the dialog.
    FormularApp* formularApp() const { return m_page; }
    // Opens the form in place of the one open, after that one stored its
    // entries; false when it refused or there is no such form.
    bool openForm(const QString& dlgPath);
    QString currentForm() const;
    // Opens the first form of the list when none is open; false when none
    // opened (the list is empty, or the open form refused to store).
    bool openFirstForm();
    // Shows the open form's page from the contents made anew.
    void refreshPage();

private:
    void formChosen();

    ViewerType m_type;
    Contents m_contents;
    vnNaviNodeListModel* m_model;
    QListView* m_forms;
    QStackedWidget* m_dialogArea;
    QPointer<zWinDialog> m_dialog;
    FormularApp* m_page;
};
