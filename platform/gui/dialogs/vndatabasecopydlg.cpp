#include "gui/dialogs/vndatabasecopydlg.h"

#include "gui/dialogs/vnfiledialog.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/message/message.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// The open connection of the file; invalid when none.
QSqlDatabase connectionOf(const QString& file)
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.driverName() == QLatin1String("QSQLITE") && db.databaseName() == file)
            return db;
    }
    return QSqlDatabase();
}

} // namespace

vnDatabaseCopyDlg::vnDatabaseCopyDlg(QWidget* parent)
    : QDialog(parent), m_model(new QStringListModel(openDatabaseFiles(), this)), m_view(new QListView(this))
{
    setObjectName(QStringLiteral("vnDatabaseCopyDlg"));
    setWindowTitle(QStringLiteral("Datenbank kopieren"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(QStringLiteral("Kopieren …"), QDialogButtonBox::ActionRole);
    copy->setEnabled(m_model->rowCount() > 0);
    connect(copy, &QPushButton::clicked, this, &vnDatabaseCopyDlg::copySelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(560, 300);
}

QStringList vnDatabaseCopyDlg::openDatabaseFiles()
{
    QStringList files;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        const QString file = db.databaseName();
        if (db.isOpen() && db.driverName() == QLatin1String("QSQLITE") && !file.isEmpty()
            && file != QLatin1String(":memory:") && !files.contains(file))
            files.append(file);
    }
    files.sort();
    return files;
}

bool vnDatabaseCopyDlg::copyDatabase(const QString& source, const QString& target, QString* reason)
{
    QSqlDatabase db = connectionOf(source);
    if (!db.isValid()) {
        *reason = QStringLiteral("Die Datenbank ist nicht mehr geöffnet.");
        return false;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        *reason = QStringLiteral("Die Zieldatei gibt es schon; sie wird nicht überschrieben.");
        return false;
    }
    // The name goes in as a bound value, never as SQL text.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(targetInfo.absoluteFilePath());
    if (!query.exec()) {
        *reason = query.lastError().text();
        return false;
    }
    return true;
}

void vnDatabaseCopyDlg::copySelected()
{
    const QString source = m_view->currentIndex().data().toString();
    if (source.isEmpty())
        return;
    const QFileInfo info(source);
    const QString target = vnFileDialog::getSaveFileName(
        this, QStringLiteral("Datenbank kopieren"), info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
                                                        + QStringLiteral("_kopie.") + info.suffix());
    if (target.isEmpty() || KvoServices::refuseOpenCaseFile(this, target))
        return;
    QString reason;
    if (copyDatabase(source, target, &reason))
        KvoServices::Message::message(this, QStringLiteral("Datenbank kopieren"),
                                      KvoServices::MessageText(QStringLiteral("Die Datenbank wurde kopiert.")).withFileName(target));
    else
        KvoServices::Message::message(
            this, QStringLiteral("Datenbank kopieren"),
            KvoServices::MessageText(QStringLiteral("Die Datenbank wurde nicht kopiert: %1")).arg(reason).withFileName(target));
}
