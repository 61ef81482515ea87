#pragma once

#include "gui/navigation/vnnavitree.h"

#include <QList>
#include <QWidget>

class vnNaviFilterModel;
class vnNaviModel;

// A navigation view beside the work area: it shows the framework's
// navigation tree (vn_getNaviTree) through the navigation model, under its
// node filter (vnNaviFilterModel), and a chosen node opens its dialog path
// in the work area. The views only show the model and pass choices on. The
// main window holds at most one view; the program chooses which kind.
class vnNaviView : public QWidget
{
    Q_OBJECT

public:
    vnNaviView(QWidget* parent, vnNaviNodeFilter filter);

    // The tree shown; null while the framework has none.
    vnNaviTreeBase_* getTree() const;
    // Applies the node filter to the tree and shows it anew.
    void rebuild();
    // The same, keeping the selected node.
    virtual void updateTree();

    // The dialog path of the selected node; empty when none is selected.
    virtual QString selectedDlgPath() const = 0;
    // Selects the node of the path without opening it; false when the view
    // does not show it. The view selects each dialog the work area opens.
    virtual bool selectNode(const QString& dlgPath) = 0;

    // Steps through the shown forms from the selected one and opens the form
    // reached; at either end nothing happens. The navigation has two levels,
    // topics and their forms (a topic without forms counts as one), so the
    // steps of openNextIssue, openPrevIssue and the theme steps all go to the
    // first form of the next or the previous topic.
    virtual void openNext();
    virtual void openPrev();
    virtual void openNextIssue();
    virtual void openPrevIssue();
    virtual void openNextTheme();
    virtual void openPrevTheme();

    // The dialog path of the topic of the selected node (the node itself
    // when it is a topic); empty when none is selected.
    QString selectedTopicPath() const;

    // The order modes of the navigation views.
    enum OrderModeId { OwnOrder = 1, OtherOrder = 2, FormsAlone = 5 };
    // The order mode's text: "sp" the other product's order, "formulare"
    // the forms alone (the direct form entry); empty for the program's own
    // order.
    static QString getOrderMode();
    static QString formsAloneOrderMode() { return QStringLiteral("formulare"); }
    // 1 the program's own order, 2 the other product's, 5 the forms alone
    // without their topics; the tree is read anew in that order. While 5 is
    // set the option "Formularerfassung" is on (vn_isFormularerfassung), the
    // others switch it off. Other ids change nothing.
    virtual void setOrderModeById(int id);
    // The order (and with FormsAlone the form entry) for every navigation,
    // also while none is shown (the theme bar); false for another id.
    static bool applyOrderMode(int id);

    // The editing status of every record below the node (the node's own
    // too): entered (DatenBase::Entered) or taken over (TakenOver); the
    // tree shows the marks anew.
    virtual void setEditingStatusForAllChildsToFilled(const vnNaviNode* node);
    virtual void setEditingStatusForAllChildsToGeneratedOrVast(const vnNaviNode* node);

signals:
    // A chosen node's dialog was opened.
    void nodeOpened(QString dlgPath);

protected:
    // The nodes the view shows: the tree under the node filter.
    vnNaviFilterModel* shownNodes() const { return m_shown; }
    // The model shows the tree anew: a view with a part per topic makes them.
    virtual void topicsChanged() {}
    // Opens the node's dialog in the work area, once the open dialog has
    // taken over its input; a dialog that refuses stays, and so does the
    // dialog of that path when it is already open.
    void openNode(const QString& dlgPath);

private:
    struct Step
    {
        int topic;
        QString dlgPath;
    };
    // The shown forms in the views' order, each with its topic's row.
    QList<Step> shownSteps() const;
    int selectedStep(const QList<Step>& steps) const;
    void openStep(int direction, bool byTopic);

    vnNaviNodeFilter m_filter;
    vnNaviModel* m_model;
    vnNaviFilterModel* m_shown;
};

// The navigation's current order mode (vnNaviView::getOrderMode).
QString vn_getOrderMode();
