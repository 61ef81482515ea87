#pragma once

#include "accounts/konten/umsatzuebernahme.h"
#include "imports/booking/hbsqifbuchung.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QListView;
class QStringListModel;

// The home-finance program "FENU Tesmar" as this system meets it: a folder
// ("<data>/homefinance", or the folder named by FENU_HOMEFINANCE; the
// classic version's data from a USB stick are a folder the user picks)
// holding
//   version.txt   the program version, one number on the first line (3 the
//                 classic version, 4 and above the current one)
//   <name>.qif    one QIF file (!Type:Bank) per bank connection; the file's
//                 name is the connection's
// "fenu-bank homefinance" writes such a folder from the simulated bank.
namespace HomeFinance {

QString defaultFolder();
// The connections of the folder (their names), sorted.
QStringList connections(const QString& folder);
// The bookings of one connection; false with the reasons by line.
bool readConnection(const QString& folder, const QString& name, int importType, HbsQifBuchungListe& bookings,
                    QStringList& errors);

} // namespace HomeFinance

// Finds the home-finance folder: home receives it (also when it is not
// there), second the folder its data are read from, version the program
// version; nonzero when the folder with its version file exists. The
// application number is not read.
int getHomeBankingHomePath(QString& home, int application, QString& second, int& version);

// Lets the user choose a bank connection of a home-finance folder.
class HomeFinanceConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    HomeFinanceConnectionDialog(QWidget* parent, const QString& folder);
    QString chosen() const;
    bool isEmpty() const;

private:
    QStringListModel* m_model;
    QListView* m_list;
};

// The current version's import: the user chooses a connection, its bookings
// become turnovers (transactions given: converted for the caller to write)
// or fill the main window's import tree. The number read; 0 when cancelled,
// nothing found or a line failed (the user was told).
class Fdx4WizzardDlg
{
public:
    static int start(QWidget* parent, int& importType, qint64& nextKey, QList<UmsatzSatz>* transactions);
};

// The classic version's import into the bookkeeping (profit determination):
// the data folder (path, or one the user picks when empty), a connection,
// its bookings written as turnovers and posted. The text, the home folder
// and the bank connection id are not read: the connection's name decides
// the bank account of the turnovers.
class vnFDX3Dlg : public QDialog
{
    Q_OBJECT

public:
    vnFDX3Dlg(QWidget* parent, const QString& text, const QString& path, const QString& home, quint32 connectionId);
    int exec() override;
    bool succes() const { return m_success; }

private:
    QString m_path;
    bool m_success = false;
};
