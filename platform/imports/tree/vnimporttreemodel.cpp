/*
 * Holds the bookings as table rows and keeps category and form of a row in step. Bookings come in
 * through proposedBookings, which fills in missing assignments, and setBookings, which shows them;
 * edits come in through setData, which accepts only known categories and forms of the row's
 * category. EditRole carries ids and DisplayRole the texts for them, so the delegate and the view
 * ask for the same cell differently. Titles of forms are looked up through ImportTakeover and
 * remembered.
 */
#include "imports/tree/vnimporttreemodel.h"

#include "banking/bankingcategories.h"
#include "banking/bookingrules.h"
#include "core/text/stringhelper.h"
#include "imports/tree/importtakeover.h"

#include <QSet>

vnImportTreeModel::vnImportTreeModel(vnImportTree tree, QObject* parent) : QAbstractTableModel(parent)
{
    setTree(tree);
}

void vnImportTreeModel::setTree(const vnImportTree& tree)
{
    setBookings(proposedBookings(tree));
}

// Works on a list of its own and uses no member of a model, so it can run while a model is being
// shown.
HbsQifBuchungListe vnImportTreeModel::proposedBookings(const vnImportTree& tree)
{
    HbsQifBuchungListe bookings = tree.bookings();
    for (HbsQifBuchung& booking : bookings)
        propose(booking);
    return bookings;
}

void vnImportTreeModel::setBookings(const HbsQifBuchungListe& bookings)
{
    beginResetModel();
    m_bookings = bookings;
    endResetModel();
}

// Fills gaps only: a known category and a form already chosen stay. The category has to be settled
// first, because the form is taken from its list. When the rules find nothing relevant, the
// category becomes empty, has no forms, and a booking without a form stays unassigned.
void vnImportTreeModel::propose(HbsQifBuchung& booking)
{
    if (!BankingCategories::find(booking.category())) {
        const BookingRuleMatch match = BookingRules::builtIn().categorise(booking.amount(), booking.name(),
                                                                           {booking.memo()}, booking.category());
        booking.setCategory(match.relevant ? match.categoryId : QString());
    }
    if (booking.form().isEmpty()) {
        const QStringList forms = formsOf(booking.category());
        if (!forms.isEmpty())
            booking.setForm(forms.first());
    }
}

int vnImportTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_bookings.size();
}

int vnImportTreeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant vnImportTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_bookings.size())
        return QVariant();
    const HbsQifBuchung& b = m_bookings.at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Betrag)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Category and form must give their ids here, before the switch below turns them into titles;
    // the delegate looks up its entry by them.
    if (role == Qt::EditRole) {
        if (index.column() == Kategorie)
            return b.category();
        if (index.column() == Formular)
            return b.form();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case Datum: return b.date().toString(QStringLiteral("dd.MM.yyyy"));
    case Betrag: return b.amount().getText(2, EuroType::Grouped);
    // Long texts are shortened for display and tooltip only; EditRole gives the whole text.
    case Name: return role == Qt::EditRole ? b.name() : StringHelper::shownCut(b.name());
    case Zweck: return role == Qt::EditRole ? b.memo() : StringHelper::shownCut(b.memo());
    case Kategorie: {
        // An empty category and an id the built-in list does not know are shown alike.
        const BankingCategory* category = BankingCategories::find(b.category());
        return category ? category->name : QStringLiteral("Nicht steuerlich relevant");
    }
    case Formular: return b.form().isEmpty() ? QStringLiteral("Nicht zugeordnet") : shownFormTitle(b.category(), b.form());
    default: return QVariant();
    }
}

QVariant vnImportTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles stand in the order of the Column enum, so a new column needs its title at the
    // same place. Section 3, Zweck, gives "Verwendungszweck".
    static const char* const titles[] = {"Datum", "Betrag", "Empfänger / Auftraggeber", "Verwendungszweck",
                                         "Kategorie", "Formular"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

Qt::ItemFlags vnImportTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The view opens editors on every trigger, so these flags alone keep the other columns from
    // being edited; setData refuses them as well.
    if (index.column() == Kategorie || index.column() == Formular)
        f |= Qt::ItemIsEditable;
    return f;
}

bool vnImportTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_bookings.size())
        return false;
    HbsQifBuchung& b = m_bookings[index.row()];
    const QString text = value.toString();
    if (index.column() == Kategorie) {
        if (!text.isEmpty() && !BankingCategories::find(text))
            return false;
        b.setCategory(text);
        const QStringList forms = formsOf(text);
        // A form the new category also has is kept, otherwise its first one is taken. A row on
        // form B keeps B under a category with B and C, but gets C under one with only C. For an
        // empty list value(0) is an empty string, so clearing the category clears the form.
        if (!forms.contains(b.form()))
            b.setForm(forms.value(0));
    } else if (index.column() == Formular) {
        if (!text.isEmpty() && !formsOf(b.category()).contains(text))
            return false;
        b.setForm(text);
    } else {
        return false;
    }
    // Both columns are reported because a new category may have changed the form too.
    emit dataChanged(this->index(index.row(), Kategorie), this->index(index.row(), Formular));
    return true;
}

int vnImportTreeModel::assignedCount() const
{
    return int(std::count_if(m_bookings.cbegin(), m_bookings.cend(),
                             [](const HbsQifBuchung& b) { return !b.form().isEmpty(); }));
}

// Bookings are matched by identity, and identities without a row are ignored. The rows may lie
// anywhere in the list, so one reset replaces many separate removals; the view loses its selection
// by it.
void vnImportTreeModel::removeBookings(const QStringList& identities)
{
    const QSet<QString> gone(identities.cbegin(), identities.cend());
    beginResetModel();
    m_bookings.erase(std::remove_if(m_bookings.begin(), m_bookings.end(),
                                    [&gone](const HbsQifBuchung& b) { return gone.contains(b.identity()); }),
                     m_bookings.end());
    endResetModel();
}

// Bookings are matched by digest against the rows shown and appended with the assignment they
// bring; nothing is proposed for them.
void vnImportTreeModel::addBookings(const HbsQifBuchungListe& bookings)
{
    QSet<QByteArray> shown;
    for (const HbsQifBuchung& booking : qAsConst(m_bookings))
        shown.insert(booking.digest());
    HbsQifBuchungListe added;
    for (const HbsQifBuchung& booking : bookings) {
        if (!shown.contains(booking.digest()))
            added.append(booking);
    }
    // An empty insertion must not be announced: with 10 rows it would run from row 10 to row 9.
    // With 3 added it runs from 10 to 12.
    if (added.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_bookings.size(), m_bookings.size() + added.size() - 1);
    m_bookings += added;
    endInsertRows();
}

QVector<QPair<QString, QString>> vnImportTreeModel::categories()
{
    QVector<QPair<QString, QString>> list;
    for (const BankingCategory& category : BankingCategories::builtIn())
        if (!category.fragments.isEmpty())
            list.append({category.id, category.name});
    return list;
}

QStringList vnImportTreeModel::formsOf(const QString& categoryId)
{
    const BankingCategory* category = BankingCategories::find(categoryId);
    QStringList forms = category ? category->fragments : QStringList();
    // Keeps the first of equal entries, so the first form, which propose and setData choose, stays
    // the same. An unknown category gives an empty list.
    forms.removeDuplicates();
    return forms;
}

QString vnImportTreeModel::shownFormTitle(const QString& categoryId, const QString& form) const
{
    // The line break keeps pairs apart that would read the same when joined: "ab" with "c" and "a"
    // with "bc".
    const QString key = categoryId + QLatin1Char('\n') + form;
    auto known = m_formTitles.constFind(key);
    if (known == m_formTitles.cend())
        known = m_formTitles.insert(key, formTitle(categoryId, form));
    return known.value();
}

QString vnImportTreeModel::formTitle(const QString& categoryId, const QString& form)
{
    ImportTakeover::Target target;
    QString reason;
    // The reason for a refusal is returned as the title, so the user sees in the table or the
    // choice list that the form cannot be used, before any takeover.
    if (!ImportTakeover::target(categoryId, form, &target, &reason))
        return QStringLiteral("Nicht übernehmbar: %1").arg(reason);
    return target.fieldCaption.isEmpty() ? target.formTitle
                                         : QStringLiteral("%1 – %2").arg(target.formTitle, target.fieldCaption);
}
