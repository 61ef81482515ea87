/*
 * Lets the user choose a database by key and shows it in a separate viewer window. The offered map
 * ties each key to a slot number; the dialog shows the keys, and the chosen one leads through the
 * slot to the connection whose name the viewer receives.
 */
#include "mainapp/databaseviewer.h"

#include "core/global/globalinst.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vndatabaseviewdlg.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDir>
#include <QInputDialog>
#include <QSqlDatabase>

QMap<QString, int> DatabaseViewer::offeredDatabases()
{
    QMap<QString, int> databases{{QStringLiteral("HORTLDB"), 8}};
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        databases.insert(QStringLiteral("KONTODB"), 5);
    if (KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH))
        databases.insert(QStringLiteral("FAHRTENBUCHDB"), 25);
    return databases;
}

QWidget* DatabaseViewer::open()
{
    const QMap<QString, int> databases = offeredDatabases();
    QWidget* parent = vnCommonApplication::appMainWidget(false);
    QInputDialog choice(parent);
    choice.setWindowTitle(QStringLiteral("Datenbank wählen"));
    choice.setLabelText(QStringLiteral("Datenbank"));
    choice.setComboBoxItems(databases.keys());
    choice.setComboBoxEditable(false);
    // QMap sorts its keys, so the preselected entry is FAHRTENBUCHDB when offered, else HORTLDB.
    // HORTLDB is in the map in every mode, so firstKey has an entry to return.
    choice.setTextValue(databases.firstKey());
    if (KvoServices::runModalDialog(choice) != QDialog::Accepted || !databases.contains(choice.textValue()))
        return nullptr;
    QSqlDatabase* database = GetGlobal()->GetDBConnect_Ptr(databases.value(choice.textValue()));
    // An empty connection name means there is no usable connection for the viewer to look up.
    if (!database || database->connectionName().isEmpty())
        return nullptr;
    auto* viewer = new vnDatabaseViewDlg(database->connectionName(), parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint);
    viewer->setWindowTitle(viewer->windowTitle()
                           + QStringLiteral(" - %1").arg(QDir::toNativeSeparators(database->databaseName())));
    viewer->setVisible(true);
    return viewer;
}
