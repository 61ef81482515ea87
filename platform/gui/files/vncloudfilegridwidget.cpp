/*
 * Lays file buttons out row by row and refits the number of columns to the width. Each set
 * function makes its buttons, passes them through add, which forwards their clicks, and arranges
 * them in three columns. A resize then replaces that first guess by the number that fits.
 */
#include "gui/files/vncloudfilegridwidget.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace {

constexpr int kSpacing = 10;
// Columns before the grid knows its width: what the open dialog's pages hold.
constexpr int kStartColumns = 3;

} // namespace

vnCloudFileGridWidget::vnCloudFileGridWidget(vnFileButton::ButtonTypeFileButton, QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("vnCloudFileGridWidget"));
    m_grid->setSpacing(kSpacing);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void vnCloudFileGridWidget::setFileList(const QList<cloudFile>& files, int, bool)
{
    for (const cloudFile& file : files)
        add(new vnFileButton(file, this));
    arrange(kStartColumns);
}

void vnCloudFileGridWidget::setXmlEntries(const QList<kvoDateiXmlEntry>& entries)
{
    for (const kvoDateiXmlEntry& entry : entries)
        add(new vnFileButton(entry, this));
    arrange(kStartColumns);
}

void vnCloudFileGridWidget::setMusterfaelle()
{
    for (const vnMusterfall& sample : vnMusterfaelle::available())
        add(new vnFileButton(sample, this));
    arrange(kStartColumns);
}

void vnCloudFileGridWidget::add(vnFileButton* button)
{
    // The list only keeps the order; the buttons are children of the grid and are deleted with it.
    m_buttons.append(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { emit buttonClicked(button); });
}

int vnCloudFileGridWidget::columnsForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // One spacing is added because n buttons have only n - 1 gaps: three need 3 * kWidth + 20, and
    // with 10 more the division gives exactly 3.
    const int room = width - margins.left() - margins.right() + kSpacing;
    // Never below 1, since arrange divides by it.
    return qMax(1, room / (vnFileButton::kWidth + kSpacing));
}

void vnCloudFileGridWidget::arrange(int columns)
{
    m_columns = columns;
    // Takes the buttons out of the layout without deleting them, so that each gets just one new
    // cell.
    for (vnFileButton* button : m_buttons)
        m_grid->removeWidget(button);
    // With 3 columns, button 4 (counted from 0) goes to row 1, column 1.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_grid->addWidget(m_buttons.at(i), i / columns, i % columns);
}

void vnCloudFileGridWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsForWidth(event->size().width());
    if (columns != m_columns)
        arrange(columns);
}
