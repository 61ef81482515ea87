#pragma once

#include <QAbstractItemDelegate>

// Draws the open dialog's page list as the navigation does: a row of 40
// pixels, its background by state (selected, under the mouse or focused,
// else plain), a 16-pixel icon and the text.
class OpenDialogItemDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    using QAbstractItemDelegate::QAbstractItemDelegate;
    ~OpenDialogItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
