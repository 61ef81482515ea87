#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The IBAN calculator: bank code and account number give the German IBAN,
// and a typed IBAN is checked (IbanCalculation computes; the dialog shows).
class vnIbanDialog : public QDialog
{
    Q_OBJECT

public:
    explicit vnIbanDialog(QWidget* parent);

public slots:
    void calculate();
    void checkIban();

private:
    QLineEdit* m_bankCode;
    QLineEdit* m_accountNumber;
    QLineEdit* m_iban;
    QLabel* m_result;
};
