#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class DatenBase;
class vnNaviNode;

// One theme of the takeover wizard's second page: a form of the navigation
// whose data the case holds.
struct DUNaviButton
{
    // The data variable of its toggle ("due_Navibutton[n]") and its n.
    QString name;
    int index = 0;
    // A picture key of the navigation, or empty.
    QString icon;
    QString title;
    // HTML with the sum-text macro of the node's data, closed by the page.
    QString sumText;
    // The node's person (1 taxpayer, 2 spouse; others get no hide condition).
    int owner = 0;
    // Under the personal-data topic (base node "AA").
    bool personal = false;
    // The data path of the node's data.
    QString path;
};

// The theme buttons of the second page, grouped by the title of their topic
// in the navigation's order. Each button keeps the flag index it was
// numbered with, so that topics of one title grouped together still read
// their own flags.
class DUNaviButtonSet
{
public:
    // At most this many buttons get a toggle; the forms beyond it are
    // always taken over (logged).
    static constexpr int kMaxButtons = 300;

    // Adds the buttons of the node and the visible nodes below it: topics
    // (level 0) give the group, forms (level 1) with data in the case give
    // a button; nodes of type 9 give neither.
    void buildNavibuttons(const vnNaviNode* node, DatenBase* steuer, const QString& group, bool personal);

    const QStringList& groups() const { return m_groups; }
    QStringList buttonsOf(const QString& group) const { return m_groupButtons.value(group); }
    DUNaviButton button(const QString& name) const { return m_buttons.value(name); }
    // All buttons in group order.
    QList<DUNaviButton> inGroupOrder() const;
    int size() const { return m_buttons.size(); }
    bool isEmpty() const { return m_buttons.isEmpty(); }

private:
    void addButton(const vnNaviNode* node, const QString& path, const QString& group, bool personal, bool married);

    QStringList m_groups;
    QHash<QString, QStringList> m_groupButtons;
    QHash<QString, DUNaviButton> m_buttons;
    bool m_overflowLogged = false;
};
