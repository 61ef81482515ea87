#pragma once

#include "gui/print/formadjustment.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// "Formularjustierung": the user picks a printer and enters how far its
// printout of the form pages moves (FormAdjustment); a test page shows the
// effect before it is kept. Values outside the limits or off a step get a
// hint at the fields and are not kept; the dialog stays open.
class FormAdjustmentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FormAdjustmentDialog(QWidget* parent = nullptr);

    // The hint or result line under the fields.
    QString hint() const;
    void accept() override;

private:
    void showStored();
    std::optional<FormAdjustment::Offset> enteredOffset();
    void printTestPage();
    // The hint or result line; the dialog grows to show it beside the fields.
    void showHint(const QString& text);

    QComboBox* m_printer;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QLabel* m_hint;
};
