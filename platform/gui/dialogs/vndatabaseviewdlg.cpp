#include "gui/dialogs/vndatabaseviewdlg.h"

#include "base/log/vnlog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

vnDatabaseViewDlg::vnDatabaseViewDlg(const QString& connectionName, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_connectionName(connectionName), m_tables(new QComboBox(this)),
      m_view(new QTableView(this)), m_model(new QSqlQueryModel(this))
{
    setWindowTitle(QStringLiteral("Datenbank-Ansicht"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Tabelle:"), this);
    label->setBuddy(m_tables);
    choice->addWidget(label);
    choice->addWidget(m_tables, 1);
    layout->addLayout(choice);
    layout->addWidget(new QLabel(QStringLiteral("Nur zur Ansicht: Änderungen sind hier nicht möglich."), this));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(m_view, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 600);

    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    QStringList tables = database.tables(QSql::Tables);
    tables.sort(Qt::CaseInsensitive);
    m_tables->addItems(tables);
    connect(m_tables, &QComboBox::currentTextChanged, this, &vnDatabaseViewDlg::showTable);
    if (!tables.isEmpty())
        showTable(tables.first());
}

QString vnDatabaseViewDlg::currentTable() const
{
    return m_tables->currentText();
}

void vnDatabaseViewDlg::showTable(const QString& table)
{
    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    // Only a table the database lists; its name goes in as an identifier.
    if (!database.tables(QSql::Tables).contains(table)) {
        m_model->clear();
        return;
    }
    m_tables->setCurrentText(table);
    const QString name = database.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    m_model->setQuery(QSqlQuery(QStringLiteral("SELECT * FROM %1").arg(name), database));
    if (m_model->lastError().isValid())
        vn_logWarning(QStringLiteral("Datenbank-Ansicht %1: %2").arg(table, m_model->lastError().text()));
}
