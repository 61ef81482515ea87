#pragma once

#include <QObject>

class QWidget;

namespace KVO {

// What a RecyclingList shows: the number of rows and the widget of a row.
// The list asks only for the rows on screen. getView receives a widget that
// an earlier getView returned and that is now free (scrolled away), or null;
// the adapter fills and returns it, or returns a new widget with the given
// parent. The list owns every widget it got.
//
// A row is as high as its widget after getView: the height the adapter gave
// it (resize), else its size hint. A reused widget keeps its last height
// unless the adapter sets another.
class RecyclingListAdapter : public QObject
{
    Q_OBJECT

public:
    explicit RecyclingListAdapter(QObject* parent = nullptr);

    virtual QWidget* getView(int position, QWidget* reusable, QWidget* parent) = 0;
    virtual int getCount() = 0;

signals:
    // One row changed (content or height): the list asks for it again.
    void signalUpdateRecyclingListOne(int position);
    // Rows changed: the list reads the count again and asks for every row
    // on screen again.
    void signalUpdateRecyclingListAll();
};

} // namespace KVO
