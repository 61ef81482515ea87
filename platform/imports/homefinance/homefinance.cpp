#include "imports/homefinance/homefinance.h"

#include "accounts/konten/kontoglobal.h"
#include "base/dirs/directories.h"
#include "core/case/projektindex.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "imports/booking/turnovers.h"
#include "imports/readers/exchangebookings.h"
#include "imports/tree/vnimporttree.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

void tell(QWidget* parent, const KvoServices::MessageText& text)
{
    KvoServices::Message::message(parent, QStringLiteral("FENU Tesmar"), text);
}

// The chosen connection's bookings; empty when cancelled or unreadable.
HbsQifBuchungListe chooseAndRead(QWidget* parent, const QString& folder, int importType)
{
    if (HomeFinance::connections(folder).isEmpty()) {
        tell(parent, KvoServices::MessageText(QStringLiteral("Im Ordner \"%1\" gibt es keine Bankverbindung von FENU Tesmar."))
                         .arg(QDir::toNativeSeparators(folder)));
        return {};
    }
    HomeFinanceConnectionDialog dialog(parent, folder);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted || dialog.chosen().isEmpty())
        return {};
    HbsQifBuchungListe bookings;
    QStringList errors;
    if (!HomeFinance::readConnection(folder, dialog.chosen(), importType, bookings, errors)) {
        const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(errors);
        lines.logUnshown(QStringLiteral("FENU Tesmar"));
        tell(parent, lines.lines(KvoServices::MessageText(QStringLiteral("Die Bankverbindung \"%1\" kann nicht importiert "
                                                                         "werden; es wurde nichts übernommen:"))
                                     .arg(dialog.chosen())));
        return {};
    }
    return bookings;
}

} // namespace

namespace HomeFinance {

QString defaultFolder()
{
    return KvoPlatformApi::Directories::homeFinanceDir();
}

QStringList connections(const QString& folder)
{
    QStringList names;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.qif")}, QDir::Files, QDir::Name))
        names << file.completeBaseName();
    return names;
}

bool readConnection(const QString& folder, const QString& name, int importType, HbsQifBuchungListe& bookings,
                    QStringList& errors)
{
    if (!connections(folder).contains(name)) {
        errors << QStringLiteral("Die Bankverbindung \"%1\" gibt es nicht.").arg(name);
        return false;
    }
    const ExchangeRead read = ExchangeBookings::readFile(QDir(folder).filePath(name + QStringLiteral(".qif")), importType);
    for (const TextLineError& error : read.errors)
        errors << (error.line > 0 ? QStringLiteral("Zeile %1: %2").arg(error.line).arg(error.reason) : error.reason);
    if (!read.ok())
        return false;
    for (HbsQifBuchung booking : read.bookings) {
        booking.setData(booking.name(), booking.date(), booking.amount(), booking.memo(), booking.category(), name,
                        booking.reference(), booking.number());
        bookings.append(booking);
    }
    return true;
}

} // namespace HomeFinance

int getHomeBankingHomePath(QString& home, int, QString& second, int& version)
{
    home = HomeFinance::defaultFolder();
    second = home;
    version = 0;
    QFile file(QDir(home).filePath(QStringLiteral("version.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    version = QString::fromUtf8(file.readLine(64)).trimmed().toInt();
    return 1;
}

HomeFinanceConnectionDialog::HomeFinanceConnectionDialog(QWidget* parent, const QString& folder)
    : QDialog(parent), m_model(new QStringListModel(HomeFinance::connections(folder), this)), m_list(new QListView(this))
{
    setObjectName(QStringLiteral("HomeFinanceConnectionDialog"));
    setWindowTitle(QStringLiteral("FENU Tesmar"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Aus welcher Bankverbindung möchten Sie die Buchungen importieren?"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    m_list->setObjectName(QStringLiteral("bankverbindungen"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setCurrentIndex(m_model->index(0));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Importieren"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListView::doubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString HomeFinanceConnectionDialog::chosen() const
{
    return m_list->currentIndex().data().toString();
}

bool HomeFinanceConnectionDialog::isEmpty() const
{
    return m_model->rowCount() == 0;
}

int Fdx4WizzardDlg::start(QWidget* parent, int& importType, qint64&, QList<UmsatzSatz>* transactions)
{
    QString home, second;
    int version = 0;
    if (getHomeBankingHomePath(home, 4, second, version) == 0) {
        tell(parent, KvoServices::MessageText(QStringLiteral("Die Daten von FENU Tesmar wurden nicht gefunden. Gesucht wurde "
                                                             "im Ordner:\n%1"))
                         .arg(QDir::toNativeSeparators(home)));
        return 0;
    }
    const HbsQifBuchungListe bookings = chooseAndRead(parent, second, importType);
    if (bookings.isEmpty())
        return 0;
    if (transactions)
        return convertHbsQif2STB(bookings, *transactions, importType);
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    vnImportTree* tree = window ? window->getImportTree() : nullptr;
    return tree ? tree->create(QStringLiteral("FENU Tesmar"), bookings) : 0;
}

vnFDX3Dlg::vnFDX3Dlg(QWidget* parent, const QString&, const QString& path, const QString&, quint32)
    : QDialog(parent), m_path(path)
{
    setObjectName(QStringLiteral("vnFDX3Dlg"));
}

int vnFDX3Dlg::exec()
{
    QWidget* parent = parentWidget();
    QString folder = m_path;
    if (folder.isEmpty())
        folder = KvoServices::askFiles(KvoServices::AskKind::Directory, parent,
                                       QStringLiteral("Ordner mit den Daten von FENU Tesmar - Klassik"),
                                       HomeFinance::defaultFolder(), QString())
                     .value(0);
    if (folder.isEmpty())
        return QDialog::Rejected;
    const HbsQifBuchungListe bookings = chooseAndRead(parent, folder, 4);
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (bookings.isEmpty() || !accounts)
        return QDialog::Rejected;
    QList<UmsatzSatz> records;
    convertHbsQif2STB(bookings, records, 4);
    QString error;
    const qint64 next = getMaxKey(accounts->bookkeeping(), QStringLiteral("eurUmsatz")) + 1;
    Umsatzuebernahme(*accounts).updateUmsatz(next, records, &error);
    if (!error.isEmpty()) {
        tell(parent, KvoServices::MessageText(QStringLiteral("Die Bankumsätze konnten nicht gespeichert werden; es wurde "
                                                             "nichts importiert.\n%1"))
                         .arg(error));
        return QDialog::Rejected;
    }
    vn_umsatzUebernahme(0, QString());
    m_success = true;
    return QDialog::Accepted;
}
