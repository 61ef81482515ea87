#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CaseFollower;
class QKeyEvent;
class QLabel;
class QListView;
class QSize;
namespace KVO {
class Flyout;
}
class kvoPlausiFilterModel;
class kvoPlausiListModel;

// The content of an input-check list: the entries of the filter mode
// (vnPlausiCollector) with a row of filter buttons; choosing an entry opens
// its form. Buttons (bits of the button set):
//   0x1 "Alle", 0x2 "Fehler" (classes Fehler, Pflicht, Unstimmig),
//   0x4 "Hinweise" (Hinweis, receipt hints), 0x8 "ELSTER", 0x10 "Tipps"
//   (Tipp, bookmarks, notes), 0x200 "Nicht bearbeitet", 0x400 "Ohne
//   Eingaben", 0x800 "Ausgeblendet".
// With closeOnOpen the window that shows the list closes when an entry
// opens its form. A tip's context menu marks it as read or unread.
class kvoPlausilistenView : public QWidget
{
    Q_OBJECT

public:
    kvoPlausilistenView(const QString& text, int filterMode, int buttons, bool closeOnOpen, int owner,
                        QWidget* parent = nullptr);

    int filterMode() const { return m_filterMode; }
    // Collects the entries anew; so does every page that opens, and the case
    // moving (CaseFollower).
    void refresh();
    kvoPlausiListModel* model() const { return m_model; }
    kvoPlausiFilterModel* shown() const { return m_shown; }
    QListView* view() const { return m_view; }
    // Opens the form of the shown row, with the focus on the entry's field.
    void openEntry(int row);
    // A tip of the shown row is marked as read, or unread again (the
    // context menu of a tip offers it).
    void toggleTipRead(int row);
    // Shows the entries of these kinds (filter bits); none is what the list
    // says when there are none.
    void showKinds(int kinds, const QString& none);
    // What the list says instead of entries; empty while it shows entries.
    QString emptyText() const;

signals:
    // The entry's form opened; field: where its field is on the screen
    // (null when the entry names none the form shows).
    void formOpened(const QRect& field);

private:
    int m_filterMode;
    int m_owner;
    bool m_closeOnOpen;
    kvoPlausiListModel* m_model;
    kvoPlausiFilterModel* m_shown;
    QListView* m_view;
    QLabel* m_empty;
    CaseFollower* m_follower = nullptr;
};

// The input-check list as a window of its own; one at a time.
class kvoPlausilistenDialog : public QWidget
{
    Q_OBJECT

public:
    // Shows the list; an open list of the same filter mode is shown again with
    // its entries collected anew, one of another mode is replaced. The last
    // flag is not read.
    static kvoPlausilistenDialog* open(QWidget* parent, const QString& text, int filterMode, int buttons,
                                       bool closeOnOpen, bool, int owner);
    static kvoPlausilistenDialog* instance();
    static void kill();
    // The filter mode of the open list; 0 when none is open.
    static int GetFiltermode();

    kvoPlausilistenView* listView() const { return m_list; }

protected:
    // Escape closes the list, as it closes the fly-out.
    void keyPressEvent(QKeyEvent* event) override;

private:
    kvoPlausilistenDialog(QWidget* parent, kvoPlausilistenView* list, const QString& title);

    kvoPlausilistenView* m_list;
};

// One fly-out over the main window that shows an input-check list, held
// while it lives.
class PlausiListFlyoutHolder
{
public:
    // Shows the list in a new fly-out (the held one goes first); choosing a
    // form closes it when closeOnOpen is set.
    QWidget* show(QWidget* parent, const QString& objectName, kvoPlausilistenView* list, const QSize& minimum,
                  bool closeOnOpen);
    QWidget* instance() const;
    kvoPlausilistenView* listView() const;
    void kill();

private:
    QPointer<KVO::Flyout> m_flyout;
};

// The input-check list as a fly-out over the main window; one at a time.
class kvoPlausilistenFlyout
{
public:
    // Shows the list; a fly-out of the same filter mode that is open already is
    // shown again with its entries collected anew. The last flag is not read.
    static QWidget* open(QWidget* parent, const QString& text, int filterMode, int buttons, bool closeOnOpen, bool,
                         int owner);
    static QWidget* instance();
    static kvoPlausilistenView* listView();
    static void kill();
    static int GetFiltermode();
};
