#pragma once

#include "gui/xml/vndomdocumenttreebase.h"
#include "imports/booking/hbsqifbuchung.h"

#include <QHash>
#include <QSet>

// The imported bookings that wait to be assigned to input forms: a named
// DOM document (its root named after the tree) with the bookings of each
// source beside it as lists. They become the elements "Import" (attribute
// "quelle") and "Buchung" of imports/xml/importxml.h only where a document
// is written (toDocument): a booking's DOM elements took about 2.7 KB, forty
// times its line in a bank's CSV file, and a 28 MB file ran out of memory.
// A booking that is already in the tree is not added again. No widget.
class vnImportTree : public vnDomDocumentTreeBase
{
public:
    explicit vnImportTree(const QString& name);
    // A copy whose changes never reach this tree. The lists are shared until
    // one side changes them, so a copy costs little and may be made on
    // another thread while nothing changes this tree.
    vnImportTree(const vnImportTree& other);
    // Takes the other tree's bookings (its name stays).
    vnImportTree& operator=(const vnImportTree& other);
    ~vnImportTree() override;

    // The tree name of the edition's imports.
    static QString treeName();

    // Takes the bookings of the other document's Import elements in under
    // the source of that name.
    void create(const QString& name, const QDomDocument& document) override;
    // The same with the bookings of another import tree, whose document
    // holds none.
    void create(const QString& name, const vnImportTree& tree);
    // Takes the bookings in under the source; the number added.
    int create(const QString& name, const HbsQifBuchungListe& bookings);
    // Adds one booking under the source; false when it was there already.
    bool erzeugeBuchung(const QString& name, const HbsQifBuchung& booking);

    // Every booking, in tree order.
    HbsQifBuchungListe bookings() const;
    // Replaces every booking's assignment by the one of the same booking in
    // the list (the dialog's edits).
    void takeAssignments(const HbsQifBuchungListe& edited);
    // Drops the bookings whose identity is listed (taken over into the
    // case), keeping each one's source for offerAgain.
    void remove(const QStringList& identities);
    // Takes bookings taken over back in (their takeover undone), each under
    // the source it was removed from.
    void offerAgain(const HbsQifBuchungListe& bookings);
    bool contains(const HbsQifBuchung& booking) const { return m_identities.contains(booking.digest()); }
    int count() const { return m_identities.size(); }

    // No booking in the tree.
    bool isEmpty() const { return m_identities.isEmpty(); }

    // The sources with their bookings as elements below the root element
    // given (imports/xml/importxml.h); the number of bookings.
    int toDocument(QDomDocument& document, QDomElement& root) const;

    // The element of a booking and back (imports/xml/importxml.h).
    static QDomElement toElement(QDomDocument& document, const HbsQifBuchung& booking);
    // False with the reason when the element is no valid booking.
    static bool fromElement(const QDomElement& element, HbsQifBuchung& booking, QString* reason);

private:
    struct Source
    {
        QString name;
        HbsQifBuchungListe bookings;
    };

    HbsQifBuchungListe& bookingsOf(const QString& source);

    // The bookings by source, in the order the sources came.
    QVector<Source> m_sources;
    // The digests of the bookings' identities: the empty flag and the check
    // for bookings held already.
    QSet<QByteArray> m_identities;
    // The source of each booking removed, by its digest.
    QHash<QByteArray, QString> m_removedFrom;
};
