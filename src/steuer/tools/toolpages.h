#pragma once

#include "gui/dialogs/zwindialog.h"
#include "steuer/tools/calculators.h"
#include "steuer/tools/overviews.h"

class QFormLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

// The page of a tool in its frame: title, introduction, the tool's own part,
// a remark, and the buttons "Hilfe" (the tool's help page) and "Schließen".
class ToolPage : public zWinDialog
{
    Q_OBJECT

protected:
    ToolPage(const QString& dlgPath, const QString& title, const QString& introduction, QWidget* parent);
    // Adds the tool's own part and the remark above the buttons.
    void finish(QWidget* content, const QString& remark);
    // "Schließen" closes the tool's frame; a page in the work area (the
    // notice data) has none: the user goes on by the navigation.
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_close = nullptr;
};

// A calculator: its fields, started from the case, and the result lines,
// computed anew with every valid change. A field that holds no valid entry
// is marked with a hint and the result waits for it. In the gross-net mode
// its calculator is the case: the values the user takes (an amount when its
// field is left with a valid entry, a count, box or choice when it is set)
// are kept in the case (a property per person) and come back when the page
// opens; an entry that fails is never kept, and stops the way out of the
// case (keepEntriesForLeaving).
class CalculatorPage : public ToolPage
{
    Q_OBJECT

public:
    CalculatorPage(const Calculators::Calculator& calculator, const QString& dlgPath, QWidget* parent = nullptr);

    // The values of the fields; false when a field holds no valid entry.
    bool values(QVector<qint64>* values) const;
    // Takes the values the case gives ("Werte aus dem Fall übernehmen").
    void resetToCase();
    // The result lines shown (label and amount text), in order.
    QStringList resultTexts() const;
    QWidget* field(int index) const { return m_fields.value(index); }

    // Takes every entry when all pass their checks; otherwise nothing is
    // taken and the focus goes to the first that fails.
    bool saveInput() override;
    bool keepEntriesForLeaving() override;
    QList<RefusedEntry> refusedEntries() override;
    // The fields show the values taken.
    void discardEntries() override;

private:
    // The value of a field; false when it holds no valid entry.
    bool valueOf(int index, qint64* value) const;
    // The fields whose entries fail, in order.
    QVector<int> failingFields() const;
    RefusedEntry refusedEntry(int index);
    void show(const QVector<qint64>& values);
    void showField(int index, qint64 value);
    void recompute();
    // The user took the field's entry: kept when it passes.
    void take(int index);
    void takeAll();
    bool keptInCase() const;
    QVector<qint64> keptValues() const;
    void keep();

    const Calculators::Calculator& m_calculator;
    int m_person;
    QVector<QWidget*> m_fields;
    // The values taken, one per field, and those the case holds (the values
    // the page started with until the first are kept).
    QVector<qint64> m_taken;
    QVector<qint64> m_kept;
    QLabel* m_hint;
    QFormLayout* m_result;
};

// An overview: a table of the figures of its subject.
class OverviewPage : public ToolPage
{
    Q_OBJECT

public:
    OverviewPage(const Overviews::Overview& overview, const QString& dlgPath, QWidget* parent = nullptr);

    QTableView* table() const { return m_table; }

private:
    QTableView* m_table;
};
