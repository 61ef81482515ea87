#pragma once

#include "gui/widgets/vntablemodel.h"
#include "gui/widgets/vntableview.h"
#include "gui/wizard/kvooverlaywizzardpage.h"

class BankingEinrichtungWizard_;
namespace KVO {
class BookingAccount;
class IconButton;
}

// The accounts of the account choice: id (hidden), bank, number, name and
// the tick "Verwenden", the only thing the user changes.
class KontenTableModel : public vnTableModel
{
    Q_OBJECT

public:
    enum Column { IdColumn = 0, BankColumn = 1, NumberColumn = 2, NameColumn = 3, UseColumn = 4 };

    explicit KontenTableModel(QObject* parent = nullptr) : vnTableModel(QStringLiteral("SSSSb"), parent) {}

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class KontenauswahlTable : public vnTableView
{
    Q_OBJECT

public:
    KontenauswahlTable(QWidget* parent, KontenTableModel* model)
        : vnTableView(parent, QStringLiteral("SSSS+"), model, 0, 6, 1, 13213824)
    {
    }
};

// The banking set-up's account choice: it stores the chosen accounts and
// their bookings in the case through the banking plug-in.
class BankingEinrichtungPage3 : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    explicit BankingEinrichtungPage3(int resId, QWidget* parent = nullptr);

    KontenTableModel* model() const { return m_model; }

    void initBeforeShow() override;
    void doBeforeShow() override;
    bool eingabeOk() override;

public slots:
    void refreshTable();

private:
    BankingEinrichtungWizard_* data() const;
    void resetTable();
    void fillAccountTable();
    void setAccountRow(int row, const KVO::BookingAccount& account, bool ticked);

    KontenauswahlTable* m_table;
    KVO::IconButton* m_refresh;
    KontenTableModel* m_model;
};
