#include "imports/tree/vnimporttree.h"

#include "core/global/globalinst.h"
#include "imports/readers/csvbookings.h"


namespace {

const QString kImport = QStringLiteral("Import");
const QString kBuchung = QStringLiteral("Buchung");

// A missing child gives a null element, whose text is empty, so optional texts need no check by
// the caller.
QString text(const QDomElement& parent, const QString& tag)
{
    return parent.firstChildElement(tag).text();
}

// Visits only Buchung elements directly below an Import element that is itself a direct child of
// root; anything nested deeper or named otherwise is passed over.
template <class F>
void forEachBooking(const QDomElement& root, F f)
{
    for (QDomElement source = root.firstChildElement(kImport); !source.isNull();
         source = source.nextSiblingElement(kImport))
        for (QDomElement e = source.firstChildElement(kBuchung); !e.isNull(); e = e.nextSiblingElement(kBuchung))
            f(e);
}

} // namespace

// The root element takes its name from the doctype the base class set up, so the base must be
// constructed first.
vnImportTree::vnImportTree(const QString& name) : vnDomDocumentTreeBase(name)
{
    appendChild(createElement(doctype().name()));
}

vnImportTree::vnImportTree(const vnImportTree& other) : vnImportTree(other.doctype().name())
{
    *this = other;
}

vnImportTree& vnImportTree::operator=(const vnImportTree& other)
{
    m_sources = other.m_sources;
    m_identities = other.m_identities;
    return *this;
}

vnImportTree::~vnImportTree() = default;

QString vnImportTree::treeName()
{
    return GetGlobal()->isNUVVersion() ? QStringLiteral("Nuv-Import") : QStringLiteral("FENU-Hortel-Import");
}

// Finds the group by exact name, or appends an empty one, so sources keep the order in which they
// first appeared. The reference points into m_sources and should be used at once, since adding
// another source may move the groups.
HbsQifBuchungListe& vnImportTree::bookingsOf(const QString& source)
{
    for (Source& held : m_sources)
        if (held.name == source)
            return held.bookings;
    m_sources.append({source, {}});
    return m_sources.last().bookings;
}

// All bookings go under the one given name; the source names of the other tree are not carried
// over.
void vnImportTree::create(const QString& name, const vnImportTree& tree)
{
    create(name, tree.bookings());
}

void vnImportTree::create(const QString& name, const QDomDocument& document)
{
    HbsQifBuchungListe list;
    // Elements that cannot be read are left out silently, as no reason is asked for here.
    forEachBooking(document.documentElement(), [&list](const QDomElement& e) {
        HbsQifBuchung booking;
        if (fromElement(e, booking, nullptr))
            list.append(booking);
    });
    create(name, list);
}

// Returns how many bookings were really added: of five with one invalid and one already held, it
// reports 3.
int vnImportTree::create(const QString& name, const HbsQifBuchungListe& bookings)
{
    int added = 0;
    for (const HbsQifBuchung& booking : bookings)
        added += erzeugeBuchung(name, booking) ? 1 : 0;
    return added;
}

bool vnImportTree::erzeugeBuchung(const QString& name, const HbsQifBuchung& booking)
{
    if (!booking.isValid())
        return false;
    // The digest is looked up across all sources, so a booking held under one name is refused
    // under another too.
    const QByteArray digest = booking.digest();
    if (m_identities.contains(digest))
        return false;
    bookingsOf(name).append(booking);
    m_identities.insert(digest);
    return true;
}

HbsQifBuchungListe vnImportTree::bookings() const
{
    if (m_sources.size() == 1)
        return m_sources.first().bookings;
    HbsQifBuchungListe list;
    for (const Source& source : m_sources)
        list += source.bookings;
    return list;
}

// Only form and category are copied over; bookings unknown to this tree are ignored and none is
// added. Matching relies on digest() not depending on these two values, which also keeps
// m_identities valid after the change.
void vnImportTree::takeAssignments(const HbsQifBuchungListe& edited)
{
    // The pointers refer to elements of edited, which outlives this map.
    QHash<QByteArray, const HbsQifBuchung*> byIdentity;
    for (const HbsQifBuchung& booking : edited)
        byIdentity.insert(booking.digest(), &booking);
    for (Source& source : m_sources) {
        for (HbsQifBuchung& held : source.bookings) {
            const HbsQifBuchung* changed = byIdentity.value(held.digest());
            if (!changed)
                continue;
            held.setForm(changed->form());
            held.setCategory(changed->category());
        }
    }
}

void vnImportTree::remove(const QStringList& identities)
{
    // A digest is held once (erzeugeBuchung), so the dropped ones go from
    // the set alone, without the kept ones' digests made anew.
    const QSet<QString> dropped(identities.cbegin(), identities.cend());
    for (Source& source : m_sources) {
        HbsQifBuchungListe kept;
        for (const HbsQifBuchung& held : qAsConst(source.bookings)) {
            if (!dropped.contains(held.identity())) {
                kept.append(held);
                continue;
            }
            const QByteArray digest = held.digest();
            // Noted before the digest is given up: the name is needed by offerAgain, and without
            // the removal from m_identities erzeugeBuchung would refuse the booking later.
            m_removedFrom.insert(digest, source.name);
            m_identities.remove(digest);
        }
        // A source left without bookings stays in m_sources, so its place in the order is kept.
        source.bookings = kept;
    }
}

void vnImportTree::offerAgain(const HbsQifBuchungListe& bookings)
{
    // take() also clears the note, so a later remove() records the source afresh. The booking is
    // appended at the end of its group, not at its former position.
    for (const HbsQifBuchung& booking : bookings)
        erzeugeBuchung(m_removedFrom.take(booking.digest()), booking);
}

int vnImportTree::toDocument(QDomDocument& document, QDomElement& root) const
{
    int written = 0;
    for (const Source& source : m_sources) {
        // Groups emptied by remove() would otherwise leave an Import element without content.
        if (source.bookings.isEmpty())
            continue;
        QDomElement element = document.createElement(kImport);
        element.setAttribute(QStringLiteral("quelle"), source.name);
        for (const HbsQifBuchung& booking : source.bookings)
            element.appendChild(toElement(document, booking));
        root.appendChild(element);
        written += source.bookings.size();
    }
    return written;
}

QDomElement vnImportTree::toElement(QDomDocument& document, const HbsQifBuchung& booking)
{
    QDomElement e = document.createElement(kBuchung);
    e.setAttribute(QStringLiteral("datum"), booking.date().toString(Qt::ISODate));
    e.setAttribute(QStringLiteral("betrag"), booking.amount().getText(2, EuroType::Plain));
    e.setAttribute(QStringLiteral("waehrung"), QStringLiteral("EUR"));
    e.setAttribute(QStringLiteral("importart"), booking.accountType());
    // Default values are not written, and fromElement restores them: a missing number reads as 0,
    // a missing occurrence as 1.
    if (booking.number() != 0)
        e.setAttribute(QStringLiteral("nummer"), booking.number());
    if (booking.occurrence() > 1)
        e.setAttribute(QStringLiteral("vorkommen"), booking.occurrence());
    if (!booking.category().isEmpty())
        e.setAttribute(QStringLiteral("kategorie"), booking.category());
    if (!booking.form().isEmpty())
        e.setAttribute(QStringLiteral("formular"), booking.form());
    const std::pair<const char*, QString> texts[] = {{"Name", booking.name()},
                                                      {"Zweck", booking.memo()},
                                                      {"Konto", booking.account()},
                                                      {"Referenz", booking.reference()}};
    for (const auto& [tag, value] : texts) {
        if (value.isEmpty())
            continue;
        QDomElement child = document.createElement(QLatin1String(tag));
        child.appendChild(document.createTextNode(value));
        e.appendChild(child);
    }
    return e;
}

// Checks everything before touching booking, so on failure it stays unchanged. Only the first
// problem is reported, in the order date, amount, currency; reason may be null.
bool vnImportTree::fromElement(const QDomElement& e, HbsQifBuchung& booking, QString* reason)
{
    const QDate date = QDate::fromString(e.attribute(QStringLiteral("datum")), Qt::ISODate);
    const EuroType amount = EuroType::fromPlainText(e.attribute(QStringLiteral("betrag")));
    const QString amountProblem = importAmountProblem(e.attribute(QStringLiteral("betrag")), amount);
    // An element without a currency counts as EUR.
    const QString currency = e.attribute(QStringLiteral("waehrung"), QStringLiteral("EUR"));
    QString why;
    if (!date.isValid())
        why = QStringLiteral("Datum \"%1\" ungültig").arg(e.attribute(QStringLiteral("datum")));
    else if (!amountProblem.isEmpty())
        why = amountProblem;
    else if (currency != QLatin1String("EUR"))
        why = QStringLiteral("Währung \"%1\" wird nicht unterstützt").arg(currency);
    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    booking.init(e.attribute(QStringLiteral("importart")).toInt(), HbsQifBuchung::kEuro);
    booking.setData(text(e, QStringLiteral("Name")), date, amount, text(e, QStringLiteral("Zweck")),
                    e.attribute(QStringLiteral("kategorie")), text(e, QStringLiteral("Konto")),
                    text(e, QStringLiteral("Referenz")), e.attribute(QStringLiteral("nummer")).toInt());
    // toInt() gives 0 for a missing or unreadable attribute, which qMax lifts to 1, the first
    // occurrence.
    booking.setOccurrence(qMax(1, e.attribute(QStringLiteral("vorkommen")).toInt()));
    booking.setForm(e.attribute(QStringLiteral("formular")));
    return true;
}
