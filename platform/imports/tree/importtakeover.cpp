#include "imports/tree/importtakeover.h"

#include "accounts/booking/sks0001.h"
#include "banking/bankingcategories.h"
#include "core/case/projektindex.h"
#include "core/case/projektindexundoredo.h"
#include "core/case/steuer.h"
#include "core/data/eurotype.h"
#include "interview/caseformcontent.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "core/text/stringhelper.h"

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

// One booking put to a use: its signed amount for the use's field and,
// when it was taken over before into another field, what it added there,
// which leaves that field now.
struct Move
{
    HbsQifBuchung imported;
    KVO::Booking inCase;  // the booking as the case keeps it
    ImportTakeover::Target target;
    qint64 cents = 0;
    ImportTakeover::Target from;  // field empty: it takes nothing back
    qint64 fromCents = 0;
};

// What the moves still in change in one field.
struct FieldSum
{
    ImportTakeover::Target target;
    qint64 cents = 0;
    QList<int> moves;  // indexes of the moves that touch it
};

QString useKey(const QString& recordPath, const QString& field)
{
    return recordPath + QLatin1Char('\x1f') + field;
}

QString bookingKey(const KVO::Booking& booking)
{
    return booking.getSource() + QLatin1Char('/') + booking.getID();
}

QString fieldPath(const ImportTakeover::Target& target)
{
    return target.recordPath + QLatin1Char('\\') + target.field;
}

// A booking's amount as it goes into a field of its category: money out adds
// to an expense field.
qint64 signedCents(const EuroType& amount, bool expense)
{
    return expense ? -amount.cents() : amount.cents();
}

// The field a booking of the case went into at its takeover, with the sign
// of the category it was taken over with (the case keeps that category; a
// booking without one counts as of the first category that fills the
// field). Empty when its use has no field or the field is gone.
ImportTakeover::Target takenInto(const KVO::Booking& held, Steuer* steuer)
{
    ImportTakeover::Target from;
    if (!held.isAssigned() || held.getField().isEmpty() || !steuer->GetDB(held.getDatapath()))
        return from;
    const FormCatalog& catalog = FormCatalog::instance();
    const QString path = held.getDatapath() + QLatin1Char('\\') + held.getField();
    const FieldDef* field = catalog.field(path);
    if (!field)
        return from;
    const BankingCategory* category = BankingCategories::find(held.getCategory());
    if (!category || category->field != path) {
        const QVector<BankingCategory>& all = BankingCategories::builtIn();
        const auto filling =
            std::find_if(all.cbegin(), all.cend(), [&path](const BankingCategory& c) { return c.field == path; });
        category = filling == all.cend() ? nullptr : &*filling;
    }
    from.recordPath = held.getDatapath();
    from.field = held.getField();
    from.fieldCaption = field->caption;
    from.expense = category && category->id.startsWith(QLatin1Char('2'));
    from.dlgPath = catalog.editPathOfRecord(from.recordPath);
    from.formTitle = CaseFormContent::title(catalog.bind(from.dlgPath), false);
    return from;
}

// What a takeover's undo step does besides the amounts: its undo offers the
// bookings again as they were, its redo uses them again. A booking whose
// field was changed since, and so kept its amount, keeps its use. feeds:
// the written fields each booking's amount went into or left.
ProjektIndexUndoRedo::Alongside usageStep(const QList<KVO::Booking>& before, const QList<KVO::Booking>& after,
                                          const QHash<QString, QStringList>& feeds)
{
    return [before, after, feeds](Steuer* steuer, bool undo, const QSet<QString>& applied) {
        auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), false, true, false, false));
        if (!record)
            return false;
        QList<KVO::Booking> wanted;
        for (const KVO::Booking& booking : undo ? before : after) {
            const QStringList paths = feeds.value(bookingKey(booking));
            if (std::all_of(paths.cbegin(), paths.cend(), [&applied](const QString& path) { return applied.contains(path); }))
                wanted << booking;
        }
        return record->changeUsage(undo ? after : before, wanted);
    };
}

} // namespace

QString ImportTakeover::bookingCount(int count)
{
    return (count == 1 ? QStringLiteral("%1 Buchung") : QStringLiteral("%1 Buchungen"))
        .arg(StringHelper::getNumWithFlags(count, StringHelper::GermanForm));
}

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

    QList<Move> moves;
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
        if (inCase.isAssigned()
            && useKey(inCase.getDatapath(), inCase.getField()) == useKey(found.recordPath, found.field)) {
            already << imported.identity();
            continue;
        }
        // Taken over before with another category: its amount moves.
        Move move;
        move.from = takenInto(inCase, steuer);
        move.fromCents = move.from.field.isEmpty() ? 0 : signedCents(imported.amount(), move.from.expense);
        if (const BankingCategory* category = BankingCategories::find(imported.category()))
            inCase.setCategory(category->id, category->name);
        move.imported = imported;
        move.inCase = inCase;
        move.target = found;
        move.cents = signedCents(imported.amount(), found.expense);
        moves.append(move);
    }

    // What the moves still in change per field (a move touches its new
    // field and the one it leaves).
    QVector<bool> out(moves.size(), false);
    const auto sumByField = [&moves, &out]() {
        QMap<QString, FieldSum> sums;
        const auto add = [&sums](const Target& target, qint64 cents, int index) {
            FieldSum& sum = sums[fieldPath(target)];
            sum.target = target;
            sum.cents += cents;
            sum.moves.append(index);
        };
        for (int i = 0; i < moves.size(); ++i) {
            if (out.at(i))
                continue;
            if (!moves.at(i).target.field.isEmpty())
                add(moves.at(i).target, moves.at(i).cents, i);
            if (!moves.at(i).from.field.isEmpty())
                add(moves.at(i).from, -moves.at(i).fromCents, i);
        }
        return sums;
    };
    // A field never goes below its minimum nor beyond what the computation
    // takes: the bookings that would take it there stay out, also from the
    // other field they touch.
    const FormCatalog& catalog = FormCatalog::instance();
    QMap<QString, FieldSum> sums;
    for (bool lowered = true; lowered;) {
        lowered = false;
        sums = sumByField();
        for (const FieldSum& sum : qAsConst(sums)) {
            const QString path = fieldPath(sum.target);
            const FieldDef* field = catalog.field(path);
            const qint64 after = centsOf(steuer->getValue(path)) + sum.cents;
            const bool belowMinimum = field && !field->minimum.isEmpty()
                                      && after < centsOf(DatenTyp::fromStorageText(field->typ, field->minimum));
            const bool beyondComputation = std::llabs(after) > FieldCheck::maxAmountCents();
            if (!belowMinimum && !beyondComputation)
                continue;
            const QString reason = belowMinimum
                                       ? QStringLiteral("Das Feld \"%1\" würde damit negativ.").arg(sum.target.fieldCaption)
                                       : QStringLiteral("Das Feld \"%1\" käme damit über %2, mehr kann die "
                                                        "Steuerberechnung nicht rechnen.")
                                             .arg(sum.target.fieldCaption, euro(FieldCheck::maxAmountCents()));
            for (int index : sum.moves) {
                refuse(moves.at(index).imported, reason);
                out[index] = true;
            }
            lowered = true;
            break;
        }
    }

    // One booking is named; more for one reason are counted (they stay in the
    // list for the user to see).
    for (const auto& [reason, bookingsOut] : refused)
        result.refused << (bookingsOut.size() == 1
                               ? QStringLiteral("%1: %2").arg(bookingsOut.first(), reason)
                               : QStringLiteral("%1: %2").arg(bookingCount(bookingsOut.size()), reason));

    // The bookings per use they go to.
    QMap<QString, QList<const Move*>> uses;
    for (int i = 0; i < moves.size(); ++i) {
        if (!out.at(i))
            uses[useKey(moves.at(i).target.recordPath, moves.at(i).target.field)].append(&moves.at(i));
    }

    QList<KVO::Booking> delivered;
    KVO::BookingAccounts accounts;
    QSet<QString> accountIds;
    for (const QList<const Move*>& use : qAsConst(uses)) {
        for (const Move* move : use) {
            const KVO::Booking& booking = move->inCase;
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

    // The bookings' use before the takeover and the written fields each
    // one's amount went into or left, for its undo step.
    QList<KVO::Booking> usedBefore;
    QHash<QString, QStringList> feeds;
    for (const QList<const Move*>& use : qAsConst(uses)) {
        for (const Move* move : use) {
            const QString key = bookingKey(move->inCase);
            KVO::Booking before = held.value(key, move->inCase);
            if (!held.contains(key)) {
                before.setAssigned(false);
                before.setUsage(QString(), QString());
            }
            usedBefore << before;
            QStringList& paths = feeds[key];
            for (const Target* touched : {&move->target, &move->from}) {
                if (!touched->field.isEmpty() && sums.value(fieldPath(*touched)).cents != 0)
                    paths << fieldPath(*touched);
            }
        }
    }

    QMap<QString, int> shownOnly;
    for (const QList<const Move*>& use : qAsConst(uses)) {
        QList<KVO::Booking> inCase;
        for (const Move* move : use) {
            result.taken << move->imported.identity();
            inCase << move->inCase;
        }
        const Target& target = use.first()->target;
        record->assignBookings(inCase, target.recordPath, target.field);
        if (target.field.isEmpty())
            shownOnly[target.formTitle] += inCase.size();
    }
    QMap<QString, QList<ProjektIndexUndoRedo::Change>> changesByForm;
    for (const FieldSum& sum : qAsConst(sums)) {
        if (sum.cents == 0)
            continue;
        const QString path = fieldPath(sum.target);
        const DatenTyp before = steuer->getValue(path);
        const qint64 cents = centsOf(before) + sum.cents;
        // A field left with nothing (its whole amount came from a booking
        // that moved on) is empty again, as before that booking came.
        const DatenTyp after = cents == 0 ? DatenTyp::ofType(DatenTyp::Amount) : DatenTyp::amount(double(cents) / 100.0);
        steuer->setValue(path, after);
        if (cents == 0)
            steuer->setValueStatus(path, 0, DatenBase::FromBookings);
        else
            steuer->setValueStatus(path, DatenBase::FromBookings);
        changesByForm[sum.target.dlgPath].append({path, before, after});
        result.written << QStringLiteral("%1: %2 %3 %4")
                              .arg(sum.target.formTitle, sum.target.fieldCaption,
                                   sum.cents < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                                   euro(std::llabs(sum.cents)));
    }
    for (auto it = shownOnly.cbegin(); it != shownOnly.cend(); ++it)
        result.informationOnly << QStringLiteral("%1: %2").arg(it.key(), bookingCount(it.value()));
    QList<KVO::Booking> usedAfter;
    for (const KVO::Booking& booking : record->getBookings(true)) {
        if (feeds.contains(bookingKey(booking)))
            usedAfter << booking;
    }
    // One takeover is one step, undone from any form it wrote.
    if (ProjektIndexUndoRedo* history = GetUndoRedo(slot))
        history->record(changesByForm, usageStep(usedBefore, usedAfter, feeds));
    steuer->SetSichernNoetig();
    if (!changesByForm.isEmpty())
        steuer->UpdateAll();
    return result;
}
