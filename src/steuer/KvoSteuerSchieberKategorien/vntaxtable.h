#pragma once

#include <QColor>
#include <QWidget>

namespace KVO {
class SteuerSchieberKategorie;
}

// The savings table under a slider: the category's amount so far, its
// amount with the change, and what the change saves ("Steuerersparnis") or
// costs ("Zusätzliche Steuer"): the change of the result row. Both records
// belong to the data object's map.
class vnTaxTable : public QWidget
{
    Q_OBJECT

public:
    explicit vnTaxTable(QWidget* parent = nullptr);
    ~vnTaxTable() override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // "1.234 €": the amount as widgets show it, with the currency.
    static QString formatEuroAmount(double amount);

    // The last row for a change of the result: what it is called, the
    // amount shown and its colour.
    struct ResultRow
    {
        QString caption;
        QString amount;
        QColor color;
    };
    static ResultRow resultRow(double change);

public slots:
    void setCategory(KVO::SteuerSchieberKategorie* category, KVO::SteuerSchieberKategorie* result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineHeight() const;

    KVO::SteuerSchieberKategorie* m_category = nullptr;
    KVO::SteuerSchieberKategorie* m_result = nullptr;
};
