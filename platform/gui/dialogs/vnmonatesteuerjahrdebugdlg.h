#pragma once

#include <QDialog>

class QStringListModel;

// A developer's look at the months of the tax year: one line per month
// with its first and last day and its number of days. Modeless.
class vnMonateSteuerjahrDebugDlg : public QDialog
{
    Q_OBJECT

public:
    explicit vnMonateSteuerjahrDebugDlg(QWidget* parent);

    QStringListModel* model() const { return m_model; }
    // The lines of a year's months.
    static QStringList monthLines(int year);

private:
    QStringListModel* m_model;
};
