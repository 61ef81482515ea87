#include "mainapp/opendialog/opendialogitemdelegate.h"

#include "gui/style/vnstyle.h"

#include <QIcon>
#include <QPainter>

OpenDialogItemDelegate::~OpenDialogItemDelegate() = default;

void OpenDialogItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    QColor background;
    if (option.state & QStyle::State_Selected)
        background = vn_getColor(QStringLiteral("COLOR_NAVITREE_SELECTED"));
    else if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        background = vn_getColor(QStringLiteral("COLOR_NAVITREE_HOVER"));
    else
        background = vn_getColor(QStringLiteral("COLOR_NAVITREE_BACKGROUND"));
    painter->setBrush(background);
    painter->setPen(background);
    painter->drawRect(option.rect);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect rect = option.rect;
    painter->drawPixmap(rect.left() + 10, rect.top() + (rect.height() - 16) / 2, icon.pixmap(16, 16));
    painter->setPen(vn_getColor(QStringLiteral("COLOR_TEXT")));
    painter->drawText(rect.adjusted(36, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize OpenDialogItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 46, 40);
}
