#include "services/accounts/buchungsdialog.h"

#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PositionenModell::PositionenModell(QObject* parent) : QAbstractTableModel(parent)
{
    for (int i = 0; i < 3; ++i)
        m_zeilen.append(QStringList(QVector<QString>(Spalten).toList()));
}

void PositionenModell::zeileAnfuegen()
{
    beginInsertRows(QModelIndex(), m_zeilen.size(), m_zeilen.size());
    m_zeilen.append(QStringList(QVector<QString>(Spalten).toList()));
    endInsertRows();
}

QVector<BuchungsPosition> PositionenModell::positionen(QString* fehler) const
{
    QVector<BuchungsPosition> positions;
    for (int row = 0; row < m_zeilen.size(); ++row) {
        const QStringList& cells = m_zeilen.at(row);
        if (cells.join(QString()).trimmed().isEmpty())
            continue;
        bool ok = false;
        const unsigned account = cells.at(Konto).trimmed().section(QLatin1Char(' '), 0, 0).toUInt(&ok);
        bool debitOk = false;
        bool creditOk = false;
        const EuroType debit = EuroType::fromText(cells.at(Soll).trimmed(), &debitOk);
        const EuroType credit = EuroType::fromText(cells.at(Haben).trimmed(), &creditOk);
        const bool hasDebit = !cells.at(Soll).trimmed().isEmpty();
        const bool hasCredit = !cells.at(Haben).trimmed().isEmpty();
        bool keyOk = true;
        const int key = cells.at(Schluessel).trimmed().isEmpty() ? 0 : cells.at(Schluessel).trimmed().toInt(&keyOk);
        QString reason;
        if (!ok)
            reason = QStringLiteral("Bitte geben Sie die Nummer eines Kontos ein.");
        else if (hasDebit == hasCredit)
            reason = QStringLiteral("Bitte geben Sie einen Betrag im Soll oder im Haben ein.");
        else if ((hasDebit && !debitOk) || (hasCredit && !creditOk))
            reason = QStringLiteral("Bitte geben Sie einen Betrag wie 1.234,56 ein.");
        else if (!keyOk)
            reason = QStringLiteral("Bitte geben Sie einen Steuerschlüssel als Zahl ein.");
        if (!reason.isEmpty()) {
            *fehler = QStringLiteral("Zeile %1: %2").arg(row + 1).arg(reason);
            return {};
        }
        positions.append({account, hasCredit, hasCredit ? credit : debit, key});
    }
    return positions;
}

int PositionenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zeilen.size();
}

int PositionenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Spalten;
}

QVariant PositionenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_zeilen.at(index.row()).at(index.column());
}

bool PositionenModell::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_zeilen[index.row()][index.column()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PositionenModell::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant PositionenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[] = {"Konto", "Soll", "Haben", "Steuerschlüssel"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Spalten)
        return QString::fromUtf8(titles[section]);
    return QVariant();
}

BuchungsDialog::BuchungsDialog(KontoGlobal& accounts, QWidget* parent)
    : QDialog(parent), m_accounts(accounts), m_model(new PositionenModell(this)), m_datum(new QLineEdit(this)),
      m_beleg(new QLineEdit(this)), m_text(new QLineEdit(this)), m_fehler(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Neue Buchung"));
    setObjectName(QStringLiteral("BUCH011"));
    setProperty("dlgPath", dlgPath());
    m_datum->setObjectName(QStringLiteral("datum"));
    m_datum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    m_beleg->setObjectName(QStringLiteral("beleg"));
    m_text->setObjectName(QStringLiteral("text"));
    const QDate today = KontoText::heute();
    if (today.year() == accounts.getSteuerjahr())
        m_datum->setText(KontoText::datum(today));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Datum"), m_datum);
    form->addRow(QStringLiteral("Belegnummer"), m_beleg);
    form->addRow(QStringLiteral("Buchungstext"), m_text);
    auto* view = new QTableView(this);
    view->setObjectName(QStringLiteral("positionen"));
    view->setModel(m_model);
    view->horizontalHeader()->setStretchLastSection(true);
    auto* more = new QPushButton(QStringLiteral("Zeile hinzufügen"), this);
    connect(more, &QPushButton::clicked, m_model, &PositionenModell::zeileAnfuegen);
    m_fehler->setObjectName(QStringLiteral("fehler"));
    m_fehler->setTextFormat(Qt::PlainText);
    m_fehler->setWordWrap(true);
    m_fehler->setStyleSheet(QStringLiteral("color: #b00020;"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Buchen"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (buchen())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(view, 1);
    layout->addWidget(more, 0, Qt::AlignLeft);
    layout->addWidget(m_fehler);
    layout->addWidget(buttons);
    resize(640, 420);
}

bool BuchungsDialog::buchen()
{
    QString reason;
    BuchungsEingabe entry;
    entry.datum = KontoText::parseDatum(m_datum->text());
    entry.belegnummer = m_beleg->text().trimmed();
    entry.text = m_text->text().trimmed();
    entry.positionen = m_model->positionen(&reason);
    if (reason.isEmpty()) {
        FeldFehler reasons;
        m_nummer = Journal(m_accounts).buchen(entry, &reasons);
        reason = QStringList(reasons.values()).join(QLatin1Char('\n'));
    }
    m_fehler->setText(reason);
    return m_nummer != 0;
}

qint64 BuchungsDialog::buchen(KontoGlobal& accounts, QWidget* parent)
{
    BuchungsDialog dialog(accounts, parent);
    return KvoServices::runModalDialog(dialog) == QDialog::Accepted ? dialog.nummer() : 0;
}
