#include "imports/tree/vnimporttree.h"

#include "core/global/globalinst.h"


namespace {

const QString kImport = QStringLiteral("Import");
const QString kBuchung = QStringLiteral("Buchung");

QString text(const QDomElement& parent, const QString& tag)
{
    return parent.firstChildElement(tag).text();
}

template <class F>
void forEachBooking(const QDomElement& root, F f)
{
    for (QDomElement source = root.firstChildElement(kImport); !source.isNull();
         source = source.nextSiblingElement(kImport))
        for (QDomElement e = source.firstChildElement(kBuchung); !e.isNull(); e = e.nextSiblingElement(kBuchung))
            f(e);
}

} // namespace

vnImportTree::vnImportTree(const QString& name) : vnDomDocumentTreeBase(name)
{
    appendChild(createElement(doctype().name()));
}

vnImportTree::vnImportTree(const vnImportTree& other) : vnDomDocumentTreeBase(other.doctype().name())
{
    appendChild(importNode(other.documentElement(), true));
    recount();
}

vnImportTree::~vnImportTree() = default;

QString vnImportTree::treeName()
{
    return GetGlobal()->isNUVVersion() ? QStringLiteral("Nuv-Import") : QStringLiteral("FENU-Hortel-Import");
}

QDomElement vnImportTree::importElement(const QString& name)
{
    QDomElement root = documentElement();
    for (QDomElement e = root.firstChildElement(kImport); !e.isNull(); e = e.nextSiblingElement(kImport))
        if (e.attribute(QStringLiteral("quelle")) == name)
            return e;
    QDomElement e = erzeugeElement(kImport, QString(), QStringLiteral("quelle"), name);
    root.appendChild(e);
    return e;
}

void vnImportTree::create(const QString& name, const QDomDocument& document)
{
    HbsQifBuchungListe list;
    forEachBooking(document.documentElement(), [&list](const QDomElement& e) {
        HbsQifBuchung booking;
        if (fromElement(e, booking, nullptr))
            list.append(booking);
    });
    create(name, list);
}

int vnImportTree::create(const QString& name, const HbsQifBuchungListe& bookings)
{
    int added = 0;
    for (const HbsQifBuchung& booking : bookings)
        added += erzeugeBuchung(name, booking) ? 1 : 0;
    return added;
}

bool vnImportTree::erzeugeBuchung(const QString& name, const HbsQifBuchung& booking)
{
    if (!booking.isValid() || contains(booking))
        return false;
    importElement(name).appendChild(toElement(*this, booking));
    m_identities.insert(booking.identity());
    return true;
}

HbsQifBuchungListe vnImportTree::bookings() const
{
    HbsQifBuchungListe list;
    forEachBooking(documentElement(), [&list](const QDomElement& e) {
        HbsQifBuchung booking;
        if (fromElement(e, booking, nullptr))
            list.append(booking);
    });
    return list;
}

void vnImportTree::takeAssignments(const HbsQifBuchungListe& edited)
{
    QHash<QString, const HbsQifBuchung*> byIdentity;
    for (const HbsQifBuchung& booking : edited)
        byIdentity.insert(booking.identity(), &booking);
    forEachBooking(documentElement(), [&](QDomElement e) {
        HbsQifBuchung held;
        if (!fromElement(e, held, nullptr))
            return;
        const HbsQifBuchung* changed = byIdentity.value(held.identity());
        if (!changed)
            return;
        e.setAttribute(QStringLiteral("formular"), changed->form());
        e.setAttribute(QStringLiteral("kategorie"), changed->category());
    });
}

void vnImportTree::remove(const QStringList& identities)
{
    const QSet<QString> dropped(identities.cbegin(), identities.cend());
    QList<QDomElement> gone;
    forEachBooking(documentElement(), [&](const QDomElement& e) {
        HbsQifBuchung held;
        if (fromElement(e, held, nullptr) && dropped.contains(held.identity()))
            gone.append(e);
    });
    for (QDomElement& e : gone)
        e.parentNode().removeChild(e);
    recount();
}

void vnImportTree::recount()
{
    m_identities.clear();
    forEachBooking(documentElement(), [this](const QDomElement& e) {
        HbsQifBuchung held;
        if (fromElement(e, held, nullptr))
            m_identities.insert(held.identity());
    });
}

QDomElement vnImportTree::toElement(QDomDocument& document, const HbsQifBuchung& booking)
{
    QDomElement e = document.createElement(kBuchung);
    e.setAttribute(QStringLiteral("datum"), booking.date().toString(Qt::ISODate));
    e.setAttribute(QStringLiteral("betrag"), booking.amount().getText(2, EuroType::Plain));
    e.setAttribute(QStringLiteral("waehrung"), QStringLiteral("EUR"));
    e.setAttribute(QStringLiteral("importart"), booking.accountType());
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

bool vnImportTree::fromElement(const QDomElement& e, HbsQifBuchung& booking, QString* reason)
{
    const QDate date = QDate::fromString(e.attribute(QStringLiteral("datum")), Qt::ISODate);
    bool amountOk = false;
    const EuroType amount = EuroType::fromPlainText(e.attribute(QStringLiteral("betrag")), &amountOk);
    const QString currency = e.attribute(QStringLiteral("waehrung"), QStringLiteral("EUR"));
    QString why;
    if (!date.isValid())
        why = QStringLiteral("Datum \"%1\" ungültig").arg(e.attribute(QStringLiteral("datum")));
    else if (!amountOk)
        why = QStringLiteral("Betrag \"%1\" ungültig").arg(e.attribute(QStringLiteral("betrag")));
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
    booking.setOccurrence(qMax(1, e.attribute(QStringLiteral("vorkommen")).toInt()));
    booking.setForm(e.attribute(QStringLiteral("formular")));
    return true;
}
