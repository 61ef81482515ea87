#include "gui/dialogs/vnmonatesteuerjahrdebugdlg.h"

#include "core/global/globalinst.h"

#include <QDate>
#include <QListView>
#include <QLocale>
#include <QStringListModel>
#include <QVBoxLayout>

vnMonateSteuerjahrDebugDlg::vnMonateSteuerjahrDebugDlg(QWidget* parent)
    : QDialog(parent), m_model(new QStringListModel(monthLines(GetGlobal()->getSteuerjahr()), this))
{
    setObjectName(QStringLiteral("vnMonateSteuerjahrDebugDlg"));
    setWindowTitle(QStringLiteral("Monate des Steuerjahres %1").arg(GetGlobal()->getSteuerjahr()));
    setModal(false);
    auto* view = new QListView(this);
    view->setModel(m_model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    resize(420, 320);
}

QStringList vnMonateSteuerjahrDebugDlg::monthLines(int year)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QStringList lines;
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        const QDate last(year, month, first.daysInMonth());
        lines.append(QStringLiteral("%1 %2: %3 bis %4, %5 Tage")
                         .arg(month, 2, 10, QLatin1Char('0'))
                         .arg(german.monthName(month), german.toString(first, QStringLiteral("dd.MM.yyyy")),
                              german.toString(last, QStringLiteral("dd.MM.yyyy")))
                         .arg(first.daysInMonth()));
    }
    return lines;
}
