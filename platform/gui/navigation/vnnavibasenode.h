#pragma once

#include "core/model/vnpath.h"

#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One node of the navigation definition of a program mode: the root (id 0),
// a topic (level 0) or a form (level 1). A node names its input dialog by
// its dialog path ("AA[M]\AA0001"), the key by which the navigation finds
// it. Base nodes are read once from the definition and never change; the
// navigation tree of the open case (vnNaviTreeBase_) refers to them.
class vnNaviBaseNode
{
public:
    vnNaviBaseNode(int id, const QString& dlgPath, const QString& title, const vnPath& dataPath, int videoId);
    vnNaviBaseNode(const vnNaviBaseNode&) = delete;
    vnNaviBaseNode& operator=(const vnNaviBaseNode&) = delete;

    int getId() const { return m_id; }
    QString getDlgPath() const { return m_dlgPath; }
    QString getTitle() const { return m_title; }
    // Invalid when the node has no data of its own.
    const vnPath& getDatapath() const { return m_dataPath; }
    // 0 when the node has no video.
    int getVideoId() const { return m_videoId; }
    // -1 for the root, 0 for topics, 1 for forms and the topics' own nodes.
    int getLevel() const;
    // The last segment of the dialog path without its brackets
    // ("EA[B]" -> "EA", "SA[M]\SA0012" -> "SA0012"); empty for the root.
    QString getName() const;
    // The node's kind as the guide and the theme filter read it; 0 unless
    // the definition gives one (10: never a theme of the theme filter).
    int getType() const { return m_type; }
    // A script expression; the node counts as absent while it gives a
    // nonzero value. Empty: always present.
    QString getModusCondition() const { return m_modusCondition; }
    // The node's title in the theme filter for the order mode: the one given
    // for that mode, else the one for every mode, else the node's title.
    QString getThemeFilterTitle(const QString& orderMode) const;
    // The dialog path of the form where the entries of a node without a form
    // of its own are made (a topic of the theme filter); empty otherwise.
    QString getEntriesDlgPath() const { return m_entriesDlgPath; }

    // Takeover flags of the definition: the node's data are never deleted
    // by a takeover; the node is not relevant for the takeover of all
    // relevant data (its data are left behind).
    bool getDUeNoDelete() const { return m_dueNoDelete; }
    bool getDUeNotRelevant() const { return m_dueNotRelevant; }
    void setDUeNoDelete(bool flag) { m_dueNoDelete = flag; }
    void setDUeNotRelevant(bool flag) { m_dueNotRelevant = flag; }

    void setType(int type) { m_type = type; }
    void setModusCondition(const QString& condition) { m_modusCondition = condition; }
    // Titles by order mode; the empty key stands for every mode.
    void setThemeFilterTitles(const QMap<QString, QString>& titles) { m_themeFilterTitles = titles; }
    void setEntriesDlgPath(const QString& dlgPath) { m_entriesDlgPath = dlgPath; }

    const vnNaviBaseNode* getParent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    const vnNaviBaseNode* childAt(int index) const { return m_children.at(std::size_t(index)).get(); }
    vnNaviBaseNode* childAt(int index) { return m_children.at(std::size_t(index)).get(); }
    vnNaviBaseNode* addChild(std::unique_ptr<vnNaviBaseNode> child);

    // The definition root of the current program mode; null when the
    // definition has no tree for it.
    static const vnNaviBaseNode* getTree();
    // The nodes of the current definition whose data path begins with one
    // of the fragments, in tree order, each once.
    static QList<const vnNaviBaseNode*> getBaseNodesByFragments(const QList<vnPath>& fragments);
    // Their dialog paths; onlyShown: only those the case's navigation shows.
    static QStringList getDlgPathesByBaseNodes(const QList<const vnNaviBaseNode*>& nodes, bool onlyShown);

    // The order mode the definition is read in (the views' order mode,
    // vn_getOrderMode, handed over when a view is made).
    static void setOrderMode(const QString& mode);
    static QString getOrderMode();

private:
    int m_id;
    QString m_dlgPath;
    QString m_title;
    vnPath m_dataPath;
    int m_videoId;
    int m_type = 0;
    bool m_dueNoDelete = false;
    bool m_dueNotRelevant = false;
    QString m_modusCondition;
    QMap<QString, QString> m_themeFilterTitles;
    QString m_entriesDlgPath;
    vnNaviBaseNode* m_parent = nullptr;
    std::vector<std::unique_ptr<vnNaviBaseNode>> m_children;
};
