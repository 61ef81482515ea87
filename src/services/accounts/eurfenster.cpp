#include "services/accounts/eurfenster.h"

#include "accounts/konten/auswertung.h"
#include "accounts/konten/eurstartassi.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/jahresabschluss.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kassenbuch.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontomeldung.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/rechnungen.h"
#include "accounts/konten/stammdatentabellen.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/mainwindow/vnprojectmainwindow.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/message.h"
#include "services/tabellen/datentabellenpanel.h"
#include "core/text/stringhelper.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

KontoGlobal* aktiveKonten()
{
    return GetKontoGlobal(ProjektIndex::activeIndex(), false);
}

QWidget* dialogParent(QWidget* parent = nullptr)
{
    return parent ? parent : KvoServices::DialogHelper::getDialogParent();
}

void hinweis(const KvoServices::MessageText& text, QWidget* parent = nullptr)
{
    KvoServices::Message::message(dialogParent(parent), QStringLiteral("Hinweis"), text);
}

void fehler(const KvoServices::MessageText& text, QWidget* parent = nullptr)
{
    KvoServices::Message::ask(dialogParent(parent), KvoServices::MessageIcon::Critical, QStringLiteral("Fehler"), text,
                              KVO::DialogButton::Ok, KVO::DialogButton::Ok, KVO::DialogButton::Ok);
}

bool frage(const QString& title, const KvoServices::MessageText& text, QWidget* parent = nullptr)
{
    return KvoServices::Message::yesNoQuestion(dialogParent(parent), title, text) == KVO::DialogButton::Yes;
}

QLabel* plain(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

QDialogButtonBox* knoepfe(QDialog* dialog, const QString& okText)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(okText);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The periods of the booking year as choices: the year, its quarters and months.
void zeitraeume(QComboBox* box, int year)
{
    box->addItem(QStringLiteral("Jahr %1").arg(year), QVariantList{0, 0});
    for (int quarter = 1; quarter <= 4; ++quarter)
        box->addItem(QStringLiteral("%1. Quartal").arg(quarter), QVariantList{0, quarter});
    for (int month = 1; month <= 12; ++month)
        box->addItem(QLocale(QLocale::German).monthName(month), QVariantList{month, 0});
}

QString ladeFehler(int code)
{
    switch (code) {
    case CaseFileNewerVersion:
    case CaseFileNewerFormat: return QStringLiteral("Die Datei stammt aus einer neueren Programmversion.");
    case CaseFileNotACaseFile: return QStringLiteral("Die Datei ist keine Falldatei.");
    case CaseFileMissing: return QStringLiteral("Die Datei gibt es nicht.");
    default: return QStringLiteral("Die Datei ist beschädigt.");
    }
}

// Saves the case after the year-end closing, which the save commands refuse
// from then on.
void abgeschlossenSpeichern()
{
    if (auto* window = qobject_cast<vnProjectMainWindow*>(vnCommonApplication::commonMainWidget()))
        window->save(nullptr, ProjektIndex::activeIndex(), 0, QString());
}

// The bank bookings are refreshed from the bank service when the user is
// signed in to it; nobody is asked to sign in for it.
const bool s_bankRefresh = [] {
    vn_setBankBookingsRefresh([](QWidget*) {
        vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
        if (!manager->isLoggedIn()
            || vnOptionsGlobal::getBoolOption(OptionKey::BankingFall, OptionSection::FileProperties))
            return;
        QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "getBookingsFromKontolupe", Qt::DirectConnection);
    });
    return true;
}();

} // namespace

AuswahlListeDialog::AuswahlListeDialog(const QString& title, const QString& text, const QStringList& entries,
                                       const QString& okText, QWidget* parent)
    : QDialog(parent), m_model(new QStandardItemModel(this))
{
    setWindowTitle(title);
    for (const QString& entry : entries) {
        auto* item = new QStandardItem(entry);
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    auto* view = new QListView(this);
    view->setObjectName(QStringLiteral("auswahl"));
    view->setModel(m_model);
    QDialogButtonBox* buttons = knoepfe(this, okText);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plain(text, this));
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
    resize(560, 380);
}

QList<int> AuswahlListeDialog::angehakt() const
{
    QList<int> ticked;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->checkState() == Qt::Checked)
            ticked.append(row);
    }
    return ticked;
}

int EurFenster::showYearEndDialog(QWidget* parent)
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts)
        return 0;
    return frage(QStringLiteral("Jahresabschluss %1").arg(accounts->getSteuerjahr()),
                 Jahresabschluss(*accounts).zusammenfassung(), parent)
               ? 1
               : 0;
}

int EurFenster::yearEndClosing(int steps, const QString&)
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts || !accounts->bookkeeping())
        return 0;
    Jahresabschluss closing(*accounts);
    const int year = accounts->getSteuerjahr();
    if (accounts->getJahresabschluss() != 0) {
        hinweis(QStringLiteral("Der Jahresabschluss %1 ist bereits gemacht.").arg(year));
        return 0;
    }
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("jahresabschluss"));
    dialog.setWindowTitle(QStringLiteral("Jahresabschluss %1").arg(year));
    auto* model = new QStandardItemModel(&dialog);
    for (const Jahresabschluss::Vorschau& step : closing.vorschau(steps)) {
        auto* item = new QStandardItem(step.erledigt ? step.titel + QStringLiteral(" (erledigt)") : step.titel);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setEditable(false);
        model->appendRow(item);
        for (const QString& line : step.zeilen) {
            auto* detail = new QStandardItem(QStringLiteral("    ") + line);
            detail->setEditable(false);
            model->appendRow(detail);
        }
    }
    auto* view = new QListView(&dialog);
    view->setModel(model);
    QDialogButtonBox* buttons = knoepfe(&dialog, QStringLiteral("Abschluss durchführen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(plain(QStringLiteral("Der Jahresabschluss bucht und schreibt fest, was unten steht. Danach wird nicht mehr in "
                                           "das Jahr %1 gebucht.")
                                .arg(year),
                            &dialog));
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
    dialog.resize(620, 440);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return 0;
    QString reason;
    if (!closing.ausfuehren(steps, &reason)) {
        fehler(KvoServices::MessageText(QStringLiteral("Der Jahresabschluss wurde nicht beendet. %1")).arg(reason));
        return 0;
    }
    if (accounts->getJahresabschluss() != 0) {
        abgeschlossenSpeichern();
        hinweis(QStringLiteral("Der Jahresabschluss %1 ist gemacht und der Fall gespeichert. Die Buchungen des Jahres sind "
                               "festgeschrieben.")
                    .arg(year));
    }
    return 1;
}

int EurFenster::lockBookings(QWidget* parent)
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts || !accounts->bookkeeping())
        return 0;
    const int year = accounts->getSteuerjahr();
    const QDate current = accounts->getFestgeschriebenBis(nullptr);
    const QDate today = KontoText::heute();
    QDate proposal = today.year() > year ? QDate(year, 12, 31) : QDate(year, today.month(), 1).addDays(-1);
    if (current.isValid() && proposal <= current)
        proposal = current.addDays(1);
    if (proposal.year() != year)
        proposal = QDate(year, 12, 31);
    if (current.isValid() && current >= QDate(year, 12, 31)) {
        hinweis(QStringLiteral("Alle Buchungen des Jahres %1 sind bereits festgeschrieben.").arg(year), parent);
        return 0;
    }
    QDialog dialog(dialogParent(parent));
    dialog.setObjectName(QStringLiteral("festschreiben"));
    dialog.setWindowTitle(QStringLiteral("Buchungen festschreiben"));
    auto* date = new QLineEdit(KontoText::datum(proposal), &dialog);
    date->setObjectName(QStringLiteral("datum"));
    QLabel* count = plain(QString(), &dialog);
    count->setObjectName(QStringLiteral("anzahl"));
    QLabel* problem = plain(QString(), &dialog);
    problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    const auto update = [accounts, date, count] {
        const QDate day = KontoText::parseDatum(date->text());
        count->setText(day.isValid() ? QStringLiteral("%1 Buchungen werden festgeschrieben.").arg(StringHelper::getNumWithFlags(Journal(*accounts).zahlBis(day), StringHelper::GermanForm))
                                     : QString());
    };
    update();
    QObject::connect(date, &QLineEdit::textChanged, &dialog, update);
    QDialogButtonBox* buttons = knoepfe(&dialog, QStringLiteral("Festschreiben"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QDate day = KontoText::parseDatum(date->text());
        if (!accounts->isFestschreibungMoeglich(day)) {
            problem->setText(QStringLiteral("Bitte wählen Sie einen Tag des Jahres %1 nach dem %2.")
                                 .arg(year)
                                 .arg(current.isValid() ? KontoText::datum(current) : QStringLiteral("31.12.%1").arg(year - 1)));
            return;
        }
        dialog.accept();
    });
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(plain(QStringLiteral("Festgeschriebene Buchungen können nicht mehr geändert oder gelöscht werden; eine "
                                        "Änderung wird storniert und neu gebucht."),
                         &dialog));
    layout->addRow(QStringLiteral("Festschreiben bis einschließlich"), date);
    layout->addRow(count);
    layout->addRow(problem);
    layout->addRow(buttons);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return 0;
    const QDate day = KontoText::parseDatum(date->text());
    if (!accounts->isFestschreibungMoeglich(day)
        || !frage(QStringLiteral("Buchungen festschreiben"),
                  QStringLiteral("Sollen die Buchungen bis einschließlich %1 festgeschrieben werden?").arg(KontoText::datum(day)),
                  parent))
        return 0;
    const int locked = Journal(*accounts).zahlBis(day);
    accounts->setFestgeschriebenBis(day);
    hinweis(QStringLiteral("%1 Buchungen sind jetzt bis einschließlich %2 festgeschrieben.").arg(StringHelper::getNumWithFlags(locked, StringHelper::GermanForm), KontoText::datum(day)),
            parent);
    return 1;
}

int EurFenster::postInvoices()
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts || !accounts->bookkeeping())
        return 0;
    Rechnungen invoices(*accounts);
    const QVector<Rechnungen::Rechnung> waiting = invoices.zuVerbuchen();
    if (waiting.isEmpty()) {
        hinweis(QStringLiteral("Es gibt keine bezahlten Rechnungen, die noch zu buchen sind."));
        return 0;
    }
    QStringList texts;
    for (int i = 0; i < waiting.size() && i < Rechnungen::kProLauf; ++i) {
        const Rechnungen::Rechnung& invoice = waiting.at(i);
        texts.append(QStringLiteral("%1 %2: %3, bezahlt am %4").arg(invoice.nummer, invoice.kunde, KontoText::betrag(invoice.betrag),
                                                                    KontoText::datum(invoice.bezahlt)));
    }
    AuswahlListeDialog dialog(QStringLiteral("Rechnungen verbuchen"),
                              QStringLiteral("Die angehakten Rechnungen werden am Tag ihrer Zahlung gebucht."), texts,
                              QStringLiteral("Verbuchen"), dialogParent());
    dialog.setObjectName(QStringLiteral("rechnungenVerbuchen"));
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return 0;
    int posted = 0;
    QStringList refused;
    for (int index : dialog.angehakt()) {
        QString reason;
        if (invoices.verbuchen(waiting.at(index).id, &reason))
            ++posted;
        else
            refused.append(QStringLiteral("%1: %2").arg(waiting.at(index).nummer, reason));
    }
    if (!refused.isEmpty())
        fehler(KontoMeldung::nichtGebucht(refused, QStringLiteral("Rechnungen: nicht gebucht")));
    if (posted == 0)
        return 0;
    return waiting.size() > Rechnungen::kProLauf ? 2 : 1;
}

bool EurFenster::takeOverForMoss()
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts)
        return false;
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("moss"));
    dialog.setWindowTitle(QStringLiteral("Besteuerungsverfahren MOSS"));
    auto* quarter = new QComboBox(&dialog);
    quarter->setObjectName(QStringLiteral("quartal"));
    for (int q = 1; q <= 4; ++q)
        quarter->addItem(QStringLiteral("%1. Quartal %2").arg(q).arg(accounts->getSteuerjahr()), q);
    QDialogButtonBox* buttons = knoepfe(&dialog, QStringLiteral("Übernehmen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Quartal"), quarter);
    layout->addRow(buttons);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return false;
    const int countries = FormUebernahme(accounts->steuer()).moss(quarter->currentData().toInt());
    if (countries == 0)
        hinweis(QStringLiteral("Im gewählten Quartal gibt es keine Umsätze im besonderen Besteuerungsverfahren."));
    return countries > 0;
}

int EurFenster::startAssistant(int kind, const QString& path, QWidget* parent)
{
    KontoGlobal* target = aktiveKonten();
    if (!target)
        return 0;
    if (target->hasDatabase()
        && target->GetDBConnectKonto_Ptr()->value(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht")).toInt() > 0) {
        hinweis(QStringLiteral("Die Datenübernahme füllt eine neue Einnahmen-Überschuss-Rechnung; dieser Fall enthält schon "
                               "Buchungen."),
                parent);
        return 0;
    }
    QString file = kind == 2 ? path : QString();
    if (file.isEmpty())
        file = KvoServices::askFiles(KvoServices::AskKind::OpenFile, dialogParent(parent),
                                     QStringLiteral("Einnahmen-Überschuss-Rechnung des Vorjahres"), QString(),
                                     QStringLiteral("Einnahmen-Überschuss-Rechnung (*.eur2017 *.eur2018)"))
                   .value(0);
    if (file.isEmpty())
        return 0;
    const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
    const int loaded = vn_ladenDB(file, slot, 1, nullptr, 0);
    struct Freigabe
    {
        ProjektIndex slot;
        ~Freigabe() { DeleteSteuerPtr(slot); }
    } release{slot};
    if (loaded != CaseFileOk) {
        fehler(KvoServices::MessageText(QStringLiteral("Die Daten wurden nicht übernommen. %1")).arg(ladeFehler(loaded)).withFileName(file),
               parent);
        return 0;
    }
    const int password = askPassword(dialogParent(parent), file, slot);
    if (password != PasswordAccepted && password != PasswordNotNeeded)
        return 0;
    EurUebernahme takeover(*GetSteuerPtr(slot), *target);
    const QString obstacle = takeover.hindernis();
    if (!obstacle.isEmpty()) {
        fehler(KvoServices::MessageText(QStringLiteral("Die Daten wurden nicht übernommen. %1")).arg(obstacle).withFileName(file),
               parent);
        return 0;
    }
    KontoGlobal* source = GetKontoGlobal(slot, false);
    const Auswertung::Euer last = Auswertung(*source->GetDBConnectKonto_Ptr(), source->getSteuerjahr()).euer();
    if (!frage(QStringLiteral("Datenübernahme"),
               KvoServices::MessageText(QStringLiteral("Aus der Einnahmen-Überschuss-Rechnung %1 (Gewinn %2) werden Stammdaten, "
                                                       "Kontenrahmen, Steuersätze, Buchungsvorlagen, Kunden, offene Rechnungen, "
                                                       "Anlagevermögen, Fahrzeuge und die Schlussbestände als Saldovorträge in das "
                                                       "Jahr %3 übernommen. Fortfahren?")
                                            .arg(source->getSteuerjahr())
                                            .arg(KontoText::betrag(last.gewinn))
                                            .arg(source->getSteuerjahr() + 1))
                   .withFileName(file),
               parent))
        return 0;
    QString reason;
    if (!takeover.uebernehmen(&reason)) {
        fehler(KvoServices::MessageText(QStringLiteral("Die Daten wurden nicht übernommen. %1")).arg(reason), parent);
        return 0;
    }
    hinweis(QStringLiteral("Die Daten des Vorjahres wurden übernommen."), parent);
    return 1;
}

void EurFenster::editOpeningBalances(KontoGlobal& accounts, int kind)
{
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("saldovortraege"));
    dialog.setWindowTitle(kind == 0 ? QStringLiteral("Saldovorträge von Kasse und Bank") : QStringLiteral("Saldovorträge aller Konten"));
    auto* panel = new DatenTabellenPanel(
        std::make_unique<KontenTabelleKonten>(accounts, kind == 0 ? KontenTabelleKonten::Geld : KontenTabelleKonten::Bestand), &dialog);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(close, &QDialogButtonBox::rejected, &dialog, [&dialog, panel] {
        if (panel->speichernWennGeaendert())
            dialog.reject();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(plain(QStringLiteral("Tragen Sie die Bestände zum 1. Januar %1 ein.").arg(accounts.getSteuerjahr()), &dialog));
    layout->addWidget(panel, 1);
    layout->addWidget(close);
    dialog.resize(760, 480);
    KvoServices::runModalDialog(dialog);
}

QList<qint64> EurFenster::chooseDueTemplates(const QList<qint64>& ids, const QStringList& texts)
{
    AuswahlListeDialog dialog(QStringLiteral("Regelmäßige Buchungen"), QStringLiteral("Die angehakten fälligen Buchungen werden gebucht."),
                              texts, QStringLiteral("Buchen"), dialogParent());
    dialog.setObjectName(QStringLiteral("regelmaessigeBuchungen"));
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return {};
    QList<qint64> ticked;
    for (int index : dialog.angehakt())
        ticked.append(ids.value(index));
    return ticked;
}

bool EurFenster::countCash(QDate* date, qint64* cents)
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts)
        return false;
    const int year = accounts->getSteuerjahr();
    const QDate today = KontoText::heute();
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("kassenabschluss"));
    dialog.setWindowTitle(QStringLiteral("Kassenabschluss"));
    auto* day = new QLineEdit(KontoText::datum(today.year() == year ? today : QDate(year, 12, 31)), &dialog);
    day->setObjectName(QStringLiteral("datum"));
    auto* counted = new QLineEdit(&dialog);
    counted->setObjectName(QStringLiteral("bestand"));
    QLabel* book = plain(QString(), &dialog);
    QLabel* problem = plain(QString(), &dialog);
    problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    const auto update = [accounts, day, book] {
        const QDate when = KontoText::parseDatum(day->text());
        book->setText(when.isValid() ? QStringLiteral("Buchbestand: %1").arg(KontoText::betrag(Kassenbuch(*accounts).bestand(when, nullptr)))
                                     : QString());
    };
    update();
    QObject::connect(day, &QLineEdit::textChanged, &dialog, update);
    QDialogButtonBox* buttons = knoepfe(&dialog, QStringLiteral("Abschließen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        bool ok = false;
        EuroType::fromText(counted->text().remove(QStringLiteral("€")).trimmed(), &ok);
        if (!KontoText::parseDatum(day->text()).isValid())
            problem->setText(QStringLiteral("Bitte geben Sie ein Datum wie 31.01.%1 ein.").arg(year));
        else if (!ok)
            problem->setText(QStringLiteral("Bitte geben Sie den gezählten Bestand wie 1.234,56 ein."));
        else
            dialog.accept();
    });
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Tag des Abschlusses"), day);
    layout->addRow(QStringLiteral("Gezählter Bestand"), counted);
    layout->addRow(book);
    layout->addRow(problem);
    layout->addRow(buttons);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return false;
    bool ok = false;
    const EuroType amount = EuroType::fromText(counted->text().remove(QStringLiteral("€")).trimmed(), &ok);
    *date = KontoText::parseDatum(day->text());
    *cents = amount.cents();
    return ok && date->isValid();
}

bool EurFenster::choosePeriod(const QString& title, QDate* from, QDate* to)
{
    KontoGlobal* accounts = aktiveKonten();
    if (!accounts)
        return false;
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("zeitraum"));
    dialog.setWindowTitle(title);
    auto* period = new QComboBox(&dialog);
    period->setObjectName(QStringLiteral("zeitraum"));
    zeitraeume(period, accounts->getSteuerjahr());
    QDialogButtonBox* buttons = knoepfe(&dialog, QStringLiteral("Weiter"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Zeitraum"), period);
    layout->addRow(buttons);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return false;
    const QVariantList choice = period->currentData().toList();
    const Zeitraum chosen = Zeitraum::periode(accounts->getSteuerjahr(), choice.value(0).toInt(), choice.value(1).toInt());
    *from = chosen.von;
    *to = chosen.bis;
    return true;
}

void EurFenster::showReminders()
{
    QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "openDialog", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("KONT_PL[M]\\REB001")));
}

void vn_kontenFensterRegistrieren();

namespace {

// The windows take the place of the library's built-in module for the run.
const bool s_installed = [] {
    static EurFenster windows;
    EurModule::install(&windows);
    vn_kontenFensterRegistrieren();
    Q_UNUSED(s_bankRefresh)
    return true;
}();

} // namespace
