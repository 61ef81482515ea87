#pragma once

#include "gui/xml/vndomdocumenttreebase.h"
#include "imports/booking/hbsqifbuchung.h"

#include <QSet>

// The imported bookings that wait to be assigned to input forms: a named
// DOM document whose root (named after the tree) holds one element
// "Import" per source (attribute "quelle") with its "Buchung" elements
// (layout in imports/xml/importxml.h). A booking that is already in the
// tree is not added again. No widget.
class vnImportTree : public vnDomDocumentTreeBase
{
public:
    explicit vnImportTree(const QString& name);
    // A deep copy: the copy's changes never reach this tree.
    vnImportTree(const vnImportTree& other);
    vnImportTree& operator=(const vnImportTree&) = delete;
    ~vnImportTree() override;

    // The tree name of the edition's imports.
    static QString treeName();

    // Takes the bookings of the other document's Import elements in under
    // the source of that name.
    void create(const QString& name, const QDomDocument& document) override;
    // Takes the bookings in under the source; the number added.
    int create(const QString& name, const HbsQifBuchungListe& bookings);
    // Adds one booking under the source; false when it was there already.
    bool erzeugeBuchung(const QString& name, const HbsQifBuchung& booking);

    // Every booking, in tree order.
    HbsQifBuchungListe bookings() const;
    // Replaces every booking's assignment by the one of the same booking in
    // the list (the dialog's edits).
    void takeAssignments(const HbsQifBuchungListe& edited);
    // Drops the bookings whose identity is listed (taken over into the case).
    void remove(const QStringList& identities);
    bool contains(const HbsQifBuchung& booking) const { return m_identities.contains(booking.identity()); }
    int count() const { return m_identities.size(); }

    // No booking in the tree.
    bool isEmpty() const { return m_identities.isEmpty(); }

    // The element of a booking and back (imports/xml/importxml.h).
    static QDomElement toElement(QDomDocument& document, const HbsQifBuchung& booking);
    // False with the reason when the element is no valid booking.
    static bool fromElement(const QDomElement& element, HbsQifBuchung& booking, QString* reason);

private:
    QDomElement importElement(const QString& name);
    void recount();

    // The identities of the bookings held: the empty flag and the check for
    // bookings held already, without a walk through the document.
    QSet<QString> m_identities;
};
