#pragma once

#include "imports/tree/vnimporttree.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPair>
#include <QVector>

// The bookings of the dialog "Zuordnung der Buchungen": one row per
// booking of a copy of the import tree, with its tax category and the
// input form it goes to. Bookings without a category get the one the
// banking rules propose, and the category's first form. The window's tree
// is never touched; the dialog hands the edits back (syncronizeTreeData).
class vnImportTreeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Datum, Betrag, Name, Zweck, Kategorie, Formular, ColumnCount };

    explicit vnImportTreeModel(vnImportTree tree, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Kategorie takes a category id (the form follows it when it no longer
    // fits), Formular a data path of the category's forms or empty.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Shows the tree anew (its bookings, proposals for the new ones).
    void setTree(const vnImportTree& tree);
    // The tree's bookings with the proposals: the work of setTree, which
    // takes a while for many bookings and may run on another thread.
    static HbsQifBuchungListe proposedBookings(const vnImportTree& tree);
    // Shows bookings that proposedBookings gave.
    void setBookings(const HbsQifBuchungListe& bookings);
    const HbsQifBuchungListe& bookings() const { return m_bookings; }
    int assignedCount() const;
    // Drops the rows of the bookings (taken over into the case).
    void removeBookings(const QStringList& identities);
    // Shows bookings again at the end (their takeover undone), those not
    // shown yet.
    void addBookings(const HbsQifBuchungListe& bookings);

    // The categories a booking can take: (id, name), those with forms.
    static QVector<QPair<QString, QString>> categories();
    // The forms of the category (data paths).
    static QStringList formsOf(const QString& categoryId);
    // How the Formular column names a form of a booking of the category:
    // the form's title and the field its amount goes to, or why it cannot
    // be taken over.
    static QString formTitle(const QString& categoryId, const QString& form);

private:
    static void propose(HbsQifBuchung& booking);
    // formTitle, looked up once per category and form: a column's width
    // asks every row.
    QString shownFormTitle(const QString& categoryId, const QString& form) const;

    HbsQifBuchungListe m_bookings;
    mutable QHash<QString, QString> m_formTitles;
};
