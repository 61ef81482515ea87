#pragma once

#include "widgets/overview/expandingoverviewbutton.h"

#include "core/model/vnpath.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QWidget>

class QVBoxLayout;
class vnNaviNode;
class vnNaviTreeBase_;

namespace KVO {

class ScrollArea;

// The input forms that fit a booking's category, the form that uses the
// booking first; a click opens the form after the current event and closes
// the pop-up.
class BookingOverviewDialogResult : public QWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        QString title;
        QString titlePath;
        vnPath path;
        QPixmap ownerIcon;
        QPixmap statusIcon;
        int owner = 0;
    };
    // Groups by the form apart from its instance: the first entry of a group
    // and the group, ordered by that form.
    using Groups = QMap<QString, QList<Entry>>;

    BookingOverviewDialogResult(const QList<vnPath>& fragments, QWidget* parent = nullptr);

    void buildUi(const QStringList& dialogPaths, const vnNaviTreeBase_* tree, const QString& bookingDataPath);
    // Whether the navigation tells the persons' forms apart (person pictures
    // and marks); our navigation does not yet.
    void setPersonQuery(bool on) { m_personQuery = on; }

    // The group key of a dialog path: its last part without instance or owner.
    static QString groupKey(const vnPath& path);
    // The person mark of an instance: none when the title names the person.
    static QString personMark(const QString& title, int owner);

signals:
    void onClose();

public slots:
    void slotClicked(const KVO::ExpandingOverviewButton::Path& path);

private:
    Entry makeEntry(const vnNaviNode* node, const vnPath& path) const;
    QLabel* addHeading(const QString& text);
    void addButtons(const Groups& groups);

    QList<vnPath> m_fragments;
    ScrollArea* m_scrollArea;
    QVBoxLayout* m_list;
    bool m_personQuery = false;
};

} // namespace KVO
