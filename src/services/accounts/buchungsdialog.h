#pragma once

#include "accounts/konten/journal.h"

#include <QAbstractTableModel>
#include <QDialog>

class KontoGlobal;
class QLabel;
class QLineEdit;

// The lines of a booking as the user enters them: account, debit, credit
// and tax key, as texts; empty rows are left out.
class PositionenModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Spalte { Konto, Soll, Haben, Schluessel, Spalten };

    explicit PositionenModell(QObject* parent = nullptr);

    void zeileAnfuegen();
    // The positions, or the reason (with the row) why one is no position.
    QVector<BuchungsPosition> positionen(QString* fehler) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<QStringList> m_zeilen;
};

// A booking of several lines opened from the journal ("KONT_PL[M]\BUCH011"):
// date, document, text and lines that must balance, booked by the journal
// (journal.h); a refused booking keeps the dialog open with the reasons.
class BuchungsDialog : public QDialog
{
    Q_OBJECT

public:
    BuchungsDialog(KontoGlobal& accounts, QWidget* parent = nullptr);

    static QString dlgPath() { return QStringLiteral("KONT_PL[M]\\BUCH011"); }
    // Runs the dialog; the number of the booking made, 0 when none.
    static qint64 buchen(KontoGlobal& accounts, QWidget* parent);

    PositionenModell* modell() const { return m_model; }
    qint64 nummer() const { return m_nummer; }
    // Books what is entered; false with the reasons shown.
    bool buchen();

private:
    KontoGlobal& m_accounts;
    PositionenModell* m_model;
    QLineEdit* m_datum;
    QLineEdit* m_beleg;
    QLineEdit* m_text;
    QLabel* m_fehler;
    qint64 m_nummer = 0;
};
