#pragma once

#include "gui/dialogs/zwindialog.h"

#include <QStringList>

class QLabel;
class QVBoxLayout;
class vnNaviBaseNode;

// The page of a navigation node without an input form of its own (a topic
// such as "Persönliche Angaben", the overview, the preparation, the guide's
// and the check's pages) and of a catalogue page without entries: the
// node's title, what it covers (resources/pages/themen.json), its forms
// with their state (filled or empty, as the case is now) as links that
// open them, and "Weiter" to the next page of the navigation. The overview lists every topic of the
// tree with what is filled; the check's page starts the input check; the
// guide's page switches the guide. Dialog paths never show.
class vnPlainFormPage : public zWinDialog
{
    Q_OBJECT

public:
    vnPlainFormPage(const QString& dlgPath, const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // The page's text as shown (its paragraphs and lines, plain), for tests.
    QString shownText() const;
    // The dialog paths the page's links open, in their order, and the one
    // "Weiter" opens (empty: none).
    QStringList linkedPaths() const { return m_links; }
    QString nextPath() const { return m_next; }

private:
    // What a link's state says of its node ("noch leer", "ausgefüllt").
    using StateOf = QString (*)(const vnNaviBaseNode&);
    // One shown link: its index into m_links, the form's name and its node.
    struct LinkRow
    {
        int link;
        QString name;
        const vnNaviBaseNode* node;
    };
    struct LinkTable
    {
        QLabel* label;
        QList<LinkRow> rows;
        StateOf stateOf;
    };

    void addLinks(const QString& heading, const QList<const vnNaviBaseNode*>& nodes, StateOf stateOf);
    // The states are note text: their colour follows the colour scheme, and
    // what they say follows the case (CaseFollower).
    void renderLinks(const LinkTable& table) const;
    void openLink(const QString& link);

    QString m_title;
    QStringList m_links;
    QString m_next;
    QList<QLabel*> m_texts;
    QList<LinkTable> m_linkTables;
    QVBoxLayout* m_layout = nullptr;
};
