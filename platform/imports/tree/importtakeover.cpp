#include "imports/tree/importtakeover.h"

#include "accounts/booking/sks0001.h"
#include "banking/bankingcategories.h"
#include "core/case/projektindex.h"
#include "core/case/projektindexundoredo.h"
#include "core/case/steuer.h"
#include "core/data/eurotype.h"
#include "interview/caseformcontent.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace {

QString accountOf(const HbsQifBuchung& booking)
{
    return booking.account().isEmpty() ? QStringLiteral("Import") : booking.account();
}

QString euro(qint64 cents, int flags = EuroType::Grouped | EuroType::CurrencySign)
{
    return EuroType::fromCents(cents).getText(2, flags);
}

qint64 centsOf(const DatenTyp& value)
{
    return value.isEmptyValue() ? 0 : std::llround(value.toDouble() * 100.0);
}

// "01.03.2017 -100,00 € UNICEF": a booking as the user finds it in the list.
QString describe(const HbsQifBuchung& booking)
{
    return QStringLiteral("%1 %2 %3")
        .arg(booking.date().toString(QStringLiteral("dd.MM.yyyy")), euro(booking.amount().cents()), booking.name())
        .trimmed();
}

KVO::Booking toCaseBooking(const HbsQifBuchung& imported)
{
    KVO::Booking booking;
    booking.setID(imported.key());
    booking.setSource(ImportTakeover::source());
    booking.setAccountID(accountOf(imported));
    booking.setDate(imported.date());
    booking.setAmount(imported.amount());
    booking.setPerson(imported.name());
    booking.setPurpose(imported.memo().isEmpty() ? QStringList() : QStringList{imported.memo()});
    const BankingCategory* category = BankingCategories::find(imported.category());
    if (category)
        booking.setCategory(category->id, category->name);
    return booking;
}

// The bookings of one use (a record and its field) and what they add up to.
struct Use
{
    ImportTakeover::Target target;
    QList<HbsQifBuchung> imported;
    QList<KVO::Booking> inCase;  // the same bookings as the case keeps them
    qint64 cents = 0;
};

QString useKey(const QString& recordPath, const QString& field)
{
    return recordPath + QLatin1Char('\x1f') + field;
}

QString bookingKey(const KVO::Booking& booking)
{
    return booking.getSource() + QLatin1Char('/') + booking.getID();
}

} // namespace

bool ImportTakeover::target(const QString& categoryId, const QString& form, Target* target, QString* reason)
{
    const FormCatalog& catalog = FormCatalog::instance();
    if (!catalog.bind(catalog.editPathOfRecord(form)).isValid()) {
        *reason = QStringLiteral("Das Formular gibt es in diesem Programm nicht.");
        return false;
    }
    const BankingCategory* category = BankingCategories::find(categoryId);
    if (!category) {
        *reason = QStringLiteral("Die Buchung hat keine steuerliche Kategorie.");
        return false;
    }
    if (!category->fragments.contains(form)) {
        *reason = QStringLiteral("Das Formular passt nicht zur Kategorie \"%1\".").arg(category->name);
        return false;
    }
    Target found;
    found.recordPath = form;
    found.expense = category->id.startsWith(QLatin1Char('2'));
    if (!category->field.isEmpty()) {
        const int cut = category->field.lastIndexOf(QLatin1Char('\\'));
        found.recordPath = category->field.left(cut);
        found.field = category->field.mid(cut + 1);
        const FieldDef* field = catalog.field(category->field);
        if (!field || field->typ != DatenTyp::Amount || field->derived) {
            *reason = QStringLiteral("Das Formularfeld der Kategorie \"%1\" gibt es in diesem Programm nicht.")
                          .arg(category->name);
            return false;
        }
        found.fieldCaption = field->caption;
    }
    found.dlgPath = catalog.editPathOfRecord(found.recordPath);
    const FormBinding binding = catalog.bind(found.dlgPath);
    if (!binding.isValid()) {
        *reason = QStringLiteral("Das Formular der Kategorie \"%1\" gibt es in diesem Programm nicht.")
                      .arg(category->name);
        return false;
    }
    found.formTitle = CaseFormContent::title(binding, false);
    *target = found;
    return true;
}

ImportTakeover::Result ImportTakeover::takeOver(const HbsQifBuchungListe& bookings)
{
    Result result;
    Sks0001_::registerRecordClass();
    const ProjektIndex slot = ProjektIndex::activeIndex();
    Steuer* steuer = GetSteuerPtr(slot);
    auto* record = steuer ? dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), true, true, false, false)) : nullptr;
    if (!record) {
        result.error = QStringLiteral("Es ist kein Fall geöffnet.");
        return result;
    }
    // A booking of the case's own bank bookings (the import names it
    // "<source>/<id>") is used as it is; any other joins under our source. One
    // used before with the same use has its amount in the field already.
    QHash<QString, KVO::Booking> held;
    for (const KVO::Booking& booking : record->getBookings(true))
        held.insert(bookingKey(booking), booking);

    QMap<QString, Use> uses;
    QStringList already;
    // The bookings left out, by reason, in the order met.
    QList<QPair<QString, QStringList>> refused;
    const auto refuse = [&refused](const HbsQifBuchung& imported, const QString& reason) {
        auto same = std::find_if(refused.begin(), refused.end(), [&reason](const auto& r) { return r.first == reason; });
        if (same == refused.end())
            refused.append({reason, {describe(imported)}});
        else
            same->second.append(describe(imported));
    };
    for (const HbsQifBuchung& imported : bookings) {
        if (imported.form().isEmpty())
            continue;
        Target found;
        QString reason;
        if (!target(imported.category(), imported.form(), &found, &reason)) {
            refuse(imported, reason);
            continue;
        }
        // An entry of a list (the first child, the first rented object) takes
        // amounts only once the user made it: a made-up entry would be a
        // child or an object of its own to the computation.
        const bool listEntry = found.recordPath.contains(QLatin1Char('{'));
        const DatenBase* entry = listEntry ? steuer->GetDB(found.recordPath) : nullptr;
        if (listEntry && !found.field.isEmpty() && (!entry || entry->isAllEmpty())) {
            refuse(imported, QStringLiteral("Das Formular \"%1\" ist noch leer; füllen Sie es zuerst aus.")
                                 .arg(found.formTitle));
            continue;
        }
        KVO::Booking inCase = held.value(imported.reference(), toCaseBooking(imported));
        inCase = held.value(bookingKey(inCase), inCase);
        const QString key = useKey(found.recordPath, found.field);
        if (inCase.isAssigned() && useKey(inCase.getDatapath(), inCase.getField()) == key) {
            already << imported.identity();
            continue;
        }
        Use& use = uses[key];
        use.target = found;
        use.imported << imported;
        use.inCase << inCase;
        use.cents += found.expense ? -imported.amount().cents() : imported.amount().cents();
    }

    // A field never goes below its minimum: those bookings stay out.
    const FormCatalog& catalog = FormCatalog::instance();
    for (auto it = uses.begin(); it != uses.end();) {
        const Use& use = it.value();
        const QString path = use.target.recordPath + QLatin1Char('\\') + use.target.field;
        const FieldDef* field = use.target.field.isEmpty() ? nullptr : catalog.field(path);
        const qint64 after = centsOf(steuer->getValue(path)) + use.cents;
        const bool belowMinimum =
            field && !field->minimum.isEmpty() && after < centsOf(DatenTyp::fromStorageText(field->typ, field->minimum));
        if (belowMinimum) {
            for (const HbsQifBuchung& imported : use.imported)
                refuse(imported, QStringLiteral("Das Feld \"%1\" würde damit negativ.").arg(use.target.fieldCaption));
            it = uses.erase(it);
        } else {
            ++it;
        }
    }

    // One booking is named; more for one reason are counted (they stay in the
    // list for the user to see).
    for (const auto& [reason, bookingsOut] : refused)
        result.refused << (bookingsOut.size() == 1
                               ? QStringLiteral("%1: %2").arg(bookingsOut.first(), reason)
                               : QStringLiteral("%1 Buchungen: %2").arg(bookingsOut.size()).arg(reason));

    QList<KVO::Booking> delivered;
    KVO::BookingAccounts accounts;
    QSet<QString> accountIds;
    for (const Use& use : uses) {
        for (const KVO::Booking& booking : use.inCase) {
            if (held.contains(bookingKey(booking)))
                continue;
            delivered.append(booking);
            if (!accountIds.contains(booking.getAccountID())) {
                accountIds.insert(booking.getAccountID());
                KVO::BookingAccount account;
                account.setSource(source());
                account.setAccountID(booking.getAccountID());
                account.setAccountName(booking.getAccountID());
                account.setActive(true);
                accounts.appendAccount(account);
            }
        }
    }
    result.taken = already;
    result.alreadyInCase = already.size();
    if (uses.isEmpty())
        return result;
    if (!delivered.isEmpty()) {
        qint32 added = 0, addedOrChanged = 0, unchanged = 0;
        if (record->setBookings(KVO::Booking::toJSON(delivered), source(), added, addedOrChanged, unchanged)
            != KVO::BookingStore::Ok) {
            result.error = QStringLiteral("Die Buchungen konnten nicht gespeichert werden.");
            result.taken.clear();
            return result;
        }
        record->setVisibleBookingAccountIds(accounts.toJSON(), true);
    }

    QMap<QString, QList<ProjektIndexUndoRedo::Change>> changesByForm;
    QMap<QString, int> shownOnly;
    for (const Use& use : uses) {
        for (const HbsQifBuchung& imported : use.imported)
            result.taken << imported.identity();
        record->assignBookings(use.inCase, use.target.recordPath, use.target.field);
        if (use.target.field.isEmpty()) {
            shownOnly[use.target.formTitle] += use.inCase.size();
            continue;
        }
        const QString path = use.target.recordPath + QLatin1Char('\\') + use.target.field;
        const DatenTyp before = steuer->getValue(path);
        const DatenTyp after = DatenTyp::amount(double(centsOf(before) + use.cents) / 100.0);
        steuer->setValue(path, after);
        steuer->setValueStatus(path, DatenBase::FromBookings);
        changesByForm[use.target.dlgPath].append({path, before, after});
        result.written << QStringLiteral("%1: %2 %3 %4")
                              .arg(use.target.formTitle, use.target.fieldCaption,
                                   use.cents < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                                   euro(std::llabs(use.cents)));
    }
    for (auto it = shownOnly.cbegin(); it != shownOnly.cend(); ++it)
        result.informationOnly << QStringLiteral("%1: %2").arg(it.key()).arg(
                                      it.value() == 1 ? QStringLiteral("1 Buchung")
                                                      : QStringLiteral("%1 Buchungen").arg(it.value()));
    // One takeover is one step, undone from any form it wrote.
    if (ProjektIndexUndoRedo* history = GetUndoRedo(slot))
        history->record(changesByForm);
    steuer->SetSichernNoetig();
    if (!changesByForm.isEmpty())
        steuer->UpdateAll();
    return result;
}
