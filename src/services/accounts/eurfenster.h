#pragma once

#include "accounts/eur/eurmodule.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QStandardItemModel;

// The bookkeeping's operations that show windows (eurmodule.h), installed
// when the program starts. Every window runs through the user-interaction
// seam, so tests answer it.
class EurFenster : public EurModule
{
public:
    int showYearEndDialog(QWidget* parent) override;
    int yearEndClosing(int steps, const QString& text) override;
    int lockBookings(QWidget* parent) override;
    int postInvoices() override;
    bool takeOverForMoss() override;
    int startAssistant(int kind, const QString& path, QWidget* parent) override;
    void editOpeningBalances(KontoGlobal& accounts, int kind) override;
    QList<qint64> chooseDueTemplates(const QList<qint64>& ids, const QStringList& texts) override;
    bool countCash(QDate* date, qint64* cents) override;
    bool choosePeriod(const QString& title, QDate* from, QDate* to) override;
    void showReminders() override;
};

// A list to tick (model/view): the texts, all ticked at first.
class AuswahlListeDialog : public QDialog
{
    Q_OBJECT

public:
    AuswahlListeDialog(const QString& title, const QString& text, const QStringList& entries, const QString& okText,
                       QWidget* parent = nullptr);
    // The positions ticked.
    QList<int> angehakt() const;
    QStandardItemModel* modell() const { return m_model; }

private:
    QStandardItemModel* m_model;
};
