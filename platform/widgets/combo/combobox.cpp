#include "widgets/combo/combobox.h"

#include "widgets/util/kithelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QtMath>

namespace KVO {

namespace {
const int textsRole = Qt::UserRole + 1;
const int actionRole = Qt::UserRole + 2;
const int pictureSize = 24;
const int padding = 8;

QString entryHtml(const QStringList& texts)
{
    QStringList lines;
    if (!texts.value(0).isEmpty())
        lines << texts.value(0);
    if (!texts.value(1).isEmpty())
        lines << texts.value(1);
    if (!texts.value(2).isEmpty())
        lines << QStringLiteral("<small>%1</small>").arg(texts.value(2));
    return lines.join(QStringLiteral("<br>"));
}

// Draws an entry like an overview button: picture, then the text lines.
class OverviewItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.color(QPalette::AlternateBase));
        const QRect area = option.rect.adjusted(padding, padding, -padding, -padding);
        const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!icon.isNull())
            painter->drawPixmap(QRect(area.topLeft(), QSize(pictureSize, pictureSize)), icon);
        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setHtml(html(index));
        document.setTextWidth(area.width() - pictureSize - padding);
        painter->translate(area.left() + pictureSize + padding, area.top());
        document.drawContents(painter);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setHtml(html(index));
        const QSize text = document.size().toSize();
        return QSize(text.width() + pictureSize + 3 * padding, qMax(pictureSize, text.height()) + 2 * padding);
    }

private:
    static QString html(const QModelIndex& index)
    {
        if (index.data(actionRole).toBool())
            return index.data(Qt::DisplayRole).toString().toHtmlEscaped();
        return entryHtml(index.data(textsRole).toStringList());
    }
};
} // namespace

ComboBox::ComboBox(int size, QWidget* parent)
    : QComboBox(parent)
{
    setComboBoxSize(size);
}

void ComboBox::setComboBoxSize(int value)
{
    static const int heights[] = {24, 30, 40};
    static const char* const names[] = {"small", "normal", "large"};
    m_size = value >= Small && value <= Large ? value : Normal;
    setStyleProperty(this, "comboBoxSize", QLatin1String(names[m_size]));
    setMinimumHeight(heights[m_size]);
}

OverviewComboBox::OverviewComboBox(QWidget* parent)
    : ComboBox(Large, parent)
{
    setItemDelegate(new OverviewItemDelegate(this));
    setIconSize(QSize(pictureSize, pictureSize));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &OverviewComboBox::chosen);
}

void OverviewComboBox::addItem(const QPixmap& icon, const QString& title, const QString& text, const QString& note,
                               const QVariant& data)
{
    // The closed box shows the plain title and text on one line.
    QStringList shown;
    for (const QString& part : {title, text}) {
        const QString plain = QTextDocumentFragment::fromHtml(part).toPlainText().simplified();
        if (!plain.isEmpty())
            shown << plain;
    }
    ComboBox::addItem(QIcon(icon), shown.join(QStringLiteral(" – ")), data);
    const int index = count() - 1;
    setItemData(index, icon, Qt::DecorationRole);
    setItemData(index, QStringList{title, text, note}, textsRole);
}

void OverviewComboBox::addActionItem(const QString& text, const QVariant& data)
{
    ComboBox::addItem(text, data);
    setItemData(count() - 1, true, actionRole);
}

bool OverviewComboBox::isActionItem(int index) const
{
    return itemData(index, actionRole).toBool();
}

QStringList OverviewComboBox::itemTexts(int index) const
{
    return itemData(index, textsRole).toStringList();
}

void OverviewComboBox::showPopup()
{
    m_lastChoice = currentIndex();
    ComboBox::showPopup();
}

void OverviewComboBox::keyPressEvent(QKeyEvent* event)
{
    m_lastChoice = currentIndex();
    ComboBox::keyPressEvent(event);
}

void OverviewComboBox::wheelEvent(QWheelEvent* event)
{
    m_lastChoice = currentIndex();
    ComboBox::wheelEvent(event);
}

void OverviewComboBox::chosen(int index)
{
    if (!isActionItem(index))
        return;
    const bool blocked = blockSignals(true);
    setCurrentIndex(isActionItem(m_lastChoice) ? -1 : m_lastChoice);
    blockSignals(blocked);
    emit actionTriggered();
}

MinimumLengthComboBox::MinimumLengthComboBox(int length, QWidget* parent) : QComboBox(parent)
{
    setMinimumContentsLength(length);
}

// As Qt 5 measures a box of that policy: the characters and an icon's room,
// a line's height, then the style's frame and arrow.
QSize MinimumLengthComboBox::sizeHint() const
{
    const QFontMetrics& metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize hint(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
               qMax(qMax(qCeil(QFontMetricsF(metrics).height()), 14) + 2, icon.height() + 2));
    if (!placeholderText().isEmpty())
        hint.setWidth(qMax(hint.width(), metrics.boundingRect(placeholderText()).width()));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this).expandedTo(QApplication::globalStrut());
}

QSize MinimumLengthComboBox::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace KVO
