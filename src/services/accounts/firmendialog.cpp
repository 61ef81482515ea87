#include "services/accounts/firmendialog.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "interview/formcatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The accounts the page was made for while the case in the slot still has
// them: a load replaces the case, and a page left open then writes nowhere.
KontoDB* datenbank(ProjektIndex slot, const KontoGlobal* accounts)
{
    KontoGlobal* current = GetKontoGlobal(slot, false);
    return current == accounts ? current->bookkeeping() : nullptr;
}

QGroupBox* einstellungen(ProjektIndex slot, KontoGlobal& accounts, QWidget* parent)
{
    KontoDB* db = accounts.bookkeeping();
    const KontoGlobal* made = &accounts;
    auto* group = new QGroupBox(QStringLiteral("Buchhaltung"), parent);
    group->setObjectName(QStringLiteral("buchhaltung"));
    auto* form = new QFormLayout(group);
    auto* liable = new QCheckBox(QStringLiteral("Umsatzsteuerpflichtig (kein Kleinunternehmer nach § 19 UStG)"), group);
    liable->setObjectName(QStringLiteral("ustPflicht"));
    liable->setChecked(accounts.getUstPflicht());
    QObject::connect(liable, &QCheckBox::toggled, group, [slot, made](bool on) {
        if (datenbank(slot, made))
            GetKontoGlobal(slot, false)->setUstPflicht(on);
    });
    auto* period = new QComboBox(group);
    period->setObjectName(QStringLiteral("vaZeitraum"));
    period->addItem(QStringLiteral("monatlich"), 1);
    period->addItem(QStringLiteral("vierteljährlich"), 3);
    period->setCurrentIndex(db && db->settingInt(QStringLiteral("VAZeitraum")) == 3 ? 1 : 0);
    QObject::connect(period, qOverload<int>(&QComboBox::activated), group, [slot, made, period](int) {
        if (KontoDB* current = datenbank(slot, made))
            current->setSetting(QStringLiteral("VAZeitraum"), period->currentData().toString());
    });
    auto* vatId = new QLineEdit(group);
    vatId->setObjectName(QStringLiteral("ustIdNr"));
    vatId->setText(db ? db->setting(QStringLiteral("UStIdNr")) : QString());
    QObject::connect(vatId, &QLineEdit::editingFinished, group, [slot, made, vatId] {
        if (KontoDB* current = datenbank(slot, made))
            current->setSetting(QStringLiteral("UStIdNr"), vatId->text().trimmed().toUpper());
    });
    auto* chart = new QLabel(group);
    chart->setTextFormat(Qt::PlainText);
    chart->setText(accounts.getKontenplanName());
    form->addRow(liable);
    form->addRow(QStringLiteral("Umsatzsteuer-Voranmeldungen"), period);
    form->addRow(QStringLiteral("Umsatzsteuer-Identifikationsnummer"), vatId);
    form->addRow(QStringLiteral("Kontenrahmen"), chart);
    form->addRow(QStringLiteral("Buchungsjahr"), new QLabel(QString::number(accounts.getSteuerjahr()), group));
    return group;
}

} // namespace

zWinDialog* FirmenDialog::make(const QString& dlgPath, QWidget* parent)
{
    const FormBinding binding = FormCatalog::instance().bind(dlgPath);
    if (!binding.isValid())
        return nullptr;
    const ProjektIndex slot = ProjektIndex::activeIndex();
    auto* dialog = new zWinDialog(binding, slot, parent);
    KontoGlobal* accounts = GetKontoGlobal(slot, false);
    auto* page = dialog->findChild<QWidget*>(QStringLiteral("formPage"));
    if (accounts && page && dlgPath.contains(QLatin1String("[0]")))
        static_cast<QVBoxLayout*>(page->layout())->addWidget(einstellungen(slot, *accounts, page));
    return dialog;
}
