#include "gui/print/formadjustmentdialog.h"

#include "base/log/vnlog.h"
#include "gui/print/formulardruck.h"
#include "gui/print/vnprinterlist.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

FormAdjustmentDialog::FormAdjustmentDialog(QWidget* parent)
    : QDialog(parent), m_printer(new QComboBox), m_x(new QLineEdit), m_y(new QLineEdit), m_hint(new QLabel)
{
    setObjectName(QStringLiteral("FormAdjustmentDialog"));
    setWindowTitle(QStringLiteral("Formularjustierung"));
    m_printer->setObjectName(QStringLiteral("printer"));
    m_x->setObjectName(QStringLiteral("offsetX"));
    m_y->setObjectName(QStringLiteral("offsetY"));
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_printer->addItems(vnPrinterList::printers());
    m_printer->setCurrentText(vnPrinterList::getCurrentPrinter());

    auto* intro = new QLabel(QStringLiteral("Verschiebt den Ausdruck der Formulare auf dem gewählten Drucker, "
                                            "von -20 bis 20 mm in Schritten von 0,5 mm."));
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Drucker:"), m_printer);
    form->addRow(QStringLiteral("Nach rechts (mm):"), m_x);
    form->addRow(QStringLiteral("Nach unten (mm):"), m_y);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* test = buttons->addButton(QStringLiteral("Testseite drucken"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("testPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_hint);
    layout->addWidget(buttons);

    connect(m_printer, &QComboBox::currentTextChanged, this, &FormAdjustmentDialog::showStored);
    connect(test, &QPushButton::clicked, this, &FormAdjustmentDialog::printTestPage);
    connect(buttons, &QDialogButtonBox::accepted, this, &FormAdjustmentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FormAdjustmentDialog::reject);
    showStored();
}

QString FormAdjustmentDialog::hint() const
{
    return m_hint->text();
}

void FormAdjustmentDialog::showStored()
{
    const FormAdjustment::Offset offset = FormAdjustment::offset(m_printer->currentText());
    const QLocale german(QLocale::German);
    m_x->setText(german.toString(offset.x));
    m_y->setText(german.toString(offset.y));
    m_hint->clear();
}

std::optional<FormAdjustment::Offset> FormAdjustmentDialog::enteredOffset()
{
    const std::optional<double> x = FormAdjustment::parseMillimetres(m_x->text());
    const std::optional<double> y = FormAdjustment::parseMillimetres(m_y->text());
    if (x && y)
        return FormAdjustment::Offset{*x, *y};
    showHint(QStringLiteral("Bitte geben Sie den Versatz zwischen -20 und 20 mm in Schritten von 0,5 mm ein."));
    (x ? m_y : m_x)->setFocus();
    return std::nullopt;
}

void FormAdjustmentDialog::accept()
{
    const std::optional<FormAdjustment::Offset> offset = enteredOffset();
    if (!offset || !FormAdjustment::store(m_printer->currentText(), *offset))
        return;
    QDialog::accept();
}

void FormAdjustmentDialog::printTestPage()
{
    const std::optional<FormAdjustment::Offset> offset = enteredOffset();
    if (!offset)
        return;
    const QString printer = m_printer->currentText();
    const bool pdf = vnPrinterList::isPdfPrinter(printer);
    const QString file = pdf ? FormularDruck::quickPrintFile(QStringLiteral("Formularjustierung"), QDateTime::currentDateTime())
                             : QString();
    if (!FormularDruck::printTestPage(*offset, {printer, file})) {
        vn_logWarning(QStringLiteral("Testseite der Formularjustierung nicht gedruckt"));
        showHint(QStringLiteral("Die Testseite konnte nicht gedruckt werden."));
        return;
    }
    showHint(pdf ? QStringLiteral("Die Testseite wurde gespeichert: %1").arg(file)
                 : QStringLiteral("Die Testseite wurde gedruckt."));
}

void FormAdjustmentDialog::showHint(const QString& text)
{
    m_hint->setText(text);
    adjustSize();
}
