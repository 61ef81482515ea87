#pragma once

#include "services/finance/overview/bookingoverviewfiltermodel.h"

#include <QWidget>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;

namespace KVO {

class Label;

// The strip above the panes: synchronise, search, the use and account
// filter, the sort, the account choice, and the line that states the active
// search and filter. It holds no filter state of its own: it reads and
// writes the proxy's.
class BookingOverviewToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit BookingOverviewToolbar(QWidget* parent = nullptr);

    void setSearchFocus();

    // The information line's text for a search text and the proxy's filters.
    static QString filterInfoText(const QString& search, int filterType, const QString& accountName);
    static QString filterToolTip(int filterType);
    // The icon key and text of a sort; empty for a kind without an entry.
    static QString sortIconKey(int kind, int order);
    static QString sortText(int kind, int order);

    QLineEdit* searchField() const { return m_search; }
    QPushButton* filterButton() const { return m_filter; }
    QPushButton* sortButton() const { return m_sort; }
    QFrame* filterInfo() const { return m_filterInfo; }
    Label* filterInfoLabel() const { return m_filterInfoLabel; }
    QAction* clearAction() const { return m_clear; }
    // The menus as shown (built anew each time).
    QMenu* buildFilterMenu();
    QMenu* buildSortMenu();

signals:
    void textFilterChanged(const QString& text);
    void filterChanged();
    void filterCleared();
    void showBankingSetupRequest();
    void synchronizeRequest();
    void sortingChanged(KVO::BookingOverviewFilterModel::Sort sort, Qt::SortOrder order);

public slots:
    void onFilterClear();
    void onUpdateFilterInfoWidget();
    void onCloseFilterInfoButton();
    void showFilterMenu();
    void showSortMenu();
    void toggleFilter();
    void changeSorting();
    void clearFilterButtonVisibility();
    void bookingAccounts();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFilterToolTip();
    void updateSortToolTip(int kind, int order);

    QLineEdit* m_search;
    QPushButton* m_sort;
    QPushButton* m_filter;
    QAction* m_clear;
    QFrame* m_filterInfo;
    Label* m_filterInfoLabel;
};

} // namespace KVO
