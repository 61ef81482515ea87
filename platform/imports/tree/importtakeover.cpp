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
#include <optional>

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

ImportTakeover::OfferListener& offerListener()
{
    static ImportTakeover::OfferListener listener;
    return listener;
}

// What a takeover's undo step does besides the amounts: its undo gives the
// bookings their use before and offers them for a takeover again, its redo
// uses them again. A booking whose field was changed since, and so kept its
// amount, keeps its use.
struct UsageStep
{
    QList<KVO::Booking> before;  // the bookings' use before the takeover
    QList<KVO::Booking> after;
    // The written fields each booking's amount went into or left, by its key.
    QHash<QString, QStringList> feeds;
    // The bookings as taken over, by their key.
    QHash<QString, HbsQifBuchung> imported;
    // The accounts shown (Sks0001_::getVisibleBookingAccountIds) before and
    // after: those the takeover added go with an undo of every booking's use
    // and come back with its redo, unless chosen otherwise since.
    QString accountsBefore;
    QString accountsAfter;

    bool operator()(Steuer* steuer, bool undo, const QSet<QString>& applied) const
    {
        auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), false, true, false, false));
        if (!record)
            return false;
        QList<KVO::Booking> wanted;
        HbsQifBuchungListe offered;
        QStringList withdrawn;
        for (const KVO::Booking& booking : undo ? before : after) {
            const QStringList paths = feeds.value(bookingKey(booking));
            if (!std::all_of(paths.cbegin(), paths.cend(), [&applied](const QString& path) { return applied.contains(path); }))
                continue;
            wanted << booking;
            const HbsQifBuchung taken = imported.value(bookingKey(booking));
            if (undo)
                offered << taken;
            else
                withdrawn << taken.identity();
        }
        bool changed = record->changeUsage(undo ? after : before, wanted);
        if (wanted.size() == before.size() && accountsBefore != accountsAfter
            && record->getVisibleBookingAccountIds() == (undo ? accountsAfter : accountsBefore)) {
            record->setVisibleBookingAccountIds(undo ? accountsBefore : accountsAfter, false);
            changed = true;
        }
        if (changed && offerListener())
            offerListener()(offered, withdrawn);
        return changed;
    }
};

} // namespace

void ImportTakeover::setOfferListener(const OfferListener& listener)
{
    offerListener() = listener;
}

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

namespace {

// One takeover, in its steps: collect what each booking does, refuse what
// the fields cannot take, deliver the rest into the case's bookings and
// fields, record it as one undo step.
class Takeover
{
public:
    // The case's bookings record, when it has one: the collecting changes
    // nothing in the case, not even by making the record.
    Takeover(Steuer* steuer, const Sks0001_* held) : m_steuer(steuer)
    {
        if (!held)
            return;
        m_accountsBefore = held->getVisibleBookingAccountIds();
        for (const KVO::Booking& booking : held->getBookings(true))
            m_held.insert(bookingKey(booking), booking);
    }

    // The record the delivery goes to (made now when the case had none).
    void deliverTo(Sks0001_* record, bool made)
    {
        m_record = record;
        if (made)
            m_accountsBefore = record->getVisibleBookingAccountIds();
    }

    // A booking of the case's own bank bookings (the import names it
    // "<source>/<id>") is used as it is; any other joins under our source.
    // One used before with the same use has its amount in the field already.
    void collect(const HbsQifBuchung& imported)
    {
        if (imported.form().isEmpty())
            return;
        const TargetFound& use = targetOf(imported);
        if (!use.found) {
            refuse(imported, use.reason);
            return;
        }
        const ImportTakeover::Target& found = use.target;
        // An entry of a list (the first child, the first rented object)
        // takes amounts only once the user made it: a made-up entry would
        // be a child or an object of its own to the computation.
        const bool listEntry = found.recordPath.contains(QLatin1Char('{'));
        const DatenBase* entry = listEntry ? m_steuer->GetDB(found.recordPath) : nullptr;
        if (listEntry && !found.field.isEmpty() && (!entry || entry->isAllEmpty())) {
            refuse(imported, QStringLiteral("Das Formular \"%1\" ist noch leer; füllen Sie es zuerst aus.")
                                 .arg(found.formTitle));
            return;
        }
        KVO::Booking inCase = m_held.value(imported.reference(), toCaseBooking(imported));
        inCase = m_held.value(bookingKey(inCase), inCase);
        if (inCase.isAssigned()
            && useKey(inCase.getDatapath(), inCase.getField()) == useKey(found.recordPath, found.field)) {
            m_already << imported.identity();
            return;
        }
        // Taken over before with another category: its amount moves.
        Move move;
        move.from = takenInto(inCase, m_steuer);
        move.fromCents = move.from.field.isEmpty() ? 0 : signedCents(imported.amount(), move.from.expense);
        if (const BankingCategory* category = BankingCategories::find(imported.category()))
            inCase.setCategory(category->id, category->name);
        move.imported = imported;
        move.inCase = inCase;
        move.target = found;
        move.cents = signedCents(imported.amount(), found.expense);
        m_moves.append(move);
    }

    // A field never goes below its minimum nor beyond what the computation
    // takes: the bookings that would take it there stay out, also from the
    // other field they touch.
    void refuseBeyondFields()
    {
        m_out.fill(false, m_moves.size());
        const FormCatalog& catalog = FormCatalog::instance();
        for (bool lowered = true; lowered;) {
            lowered = false;
            m_sums = sumByField();
            for (const FieldSum& sum : qAsConst(m_sums)) {
                const QString path = fieldPath(sum.target);
                const FieldDef* field = catalog.field(path);
                const qint64 after = centsOf(m_steuer->getValue(path)) + sum.cents;
                const bool belowMinimum = field && !field->minimum.isEmpty()
                                          && after < centsOf(DatenTyp::fromStorageText(field->typ, field->minimum));
                const bool beyondComputation = std::llabs(after) > FieldCheck::maxAmountCents();
                if (!belowMinimum && !beyondComputation)
                    continue;
                const QString reason =
                    belowMinimum ? QStringLiteral("Das Feld \"%1\" würde damit negativ.").arg(sum.target.fieldCaption)
                                 : QStringLiteral("Das Feld \"%1\" käme damit über %2, mehr kann die "
                                                  "Steuerberechnung nicht rechnen.")
                                       .arg(sum.target.fieldCaption, euro(FieldCheck::maxAmountCents()));
                for (int index : sum.moves) {
                    refuse(m_moves.at(index).imported, reason);
                    m_out[index] = true;
                }
                lowered = true;
                break;
            }
        }
        for (int i = 0; i < m_moves.size(); ++i) {
            if (!m_out.at(i))
                m_uses[useKey(m_moves.at(i).target.recordPath, m_moves.at(i).target.field)].append(&m_moves.at(i));
        }
    }

    // One booking is named; more for one reason are counted (they stay in
    // the list for the user to see).
    QStringList refused() const
    {
        QStringList lines;
        for (const auto& [reason, bookingsOut] : m_refused)
            lines << QStringLiteral("%1: %2").arg(bookingsOut.size() == 1 ? bookingsOut.first()
                                                                          : ImportTakeover::bookingCount(bookingsOut.size()),
                                                  reason);
        return lines;
    }

    const QStringList& already() const { return m_already; }
    bool isEmpty() const { return m_uses.isEmpty(); }

    // The new bookings into the case's bookings record with their accounts.
    void deliverBookings()
    {
        QList<KVO::Booking> delivered;
        KVO::BookingAccounts accounts;
        QSet<QString> accountIds;
        for (const Move* move : moves()) {
            const KVO::Booking& booking = move->inCase;
            if (m_held.contains(bookingKey(booking)))
                continue;
            delivered.append(booking);
            if (accountIds.contains(booking.getAccountID()))
                continue;
            accountIds.insert(booking.getAccountID());
            KVO::BookingAccount account;
            account.setSource(ImportTakeover::source());
            account.setAccountID(booking.getAccountID());
            account.setAccountName(booking.getAccountID());
            account.setActive(true);
            accounts.appendAccount(account);
        }
        if (delivered.isEmpty())
            return;
        m_record->addBookings(delivered, ImportTakeover::source());
        m_record->setVisibleBookingAccountIds(accounts.toJSON(), true);
    }

    // Each booking used by its form and field; the amounts summed into the
    // fields, marked as coming from bookings.
    void deliverUses(ImportTakeover::Result& result)
    {
        QMap<QString, int> shownOnly;
        for (const QList<const Move*>& use : qAsConst(m_uses)) {
            QList<KVO::Booking> inCase;
            for (const Move* move : use) {
                result.taken << move->imported.identity();
                inCase << move->inCase;
            }
            const ImportTakeover::Target& target = use.first()->target;
            m_record->assignBookings(inCase, target.recordPath, target.field);
            if (target.field.isEmpty())
                shownOnly[target.formTitle] += inCase.size();
        }
        for (auto it = shownOnly.cbegin(); it != shownOnly.cend(); ++it)
            result.informationOnly << QStringLiteral("%1: %2").arg(it.key(), ImportTakeover::bookingCount(it.value()));
        for (const FieldSum& sum : qAsConst(m_sums)) {
            if (sum.cents == 0)
                continue;
            const QString path = fieldPath(sum.target);
            const DatenTyp before = m_steuer->getValue(path);
            const qint64 cents = centsOf(before) + sum.cents;
            // A field left with nothing (its whole amount came from a booking
            // that moved on) is empty again, as before that booking came.
            const DatenTyp after =
                cents == 0 ? DatenTyp::ofType(DatenTyp::Amount) : DatenTyp::amount(double(cents) / 100.0);
            m_steuer->setValue(path, after);
            if (cents == 0)
                m_steuer->setValueStatus(path, 0, DatenBase::FromBookings);
            else
                m_steuer->setValueStatus(path, DatenBase::FromBookings);
            m_changesByForm[sum.target.dlgPath].append({path, before, after});
            result.written << QStringLiteral("%1: %2 %3 %4")
                                  .arg(sum.target.formTitle, sum.target.fieldCaption,
                                       sum.cents < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                                       euro(std::llabs(sum.cents)));
        }
    }

    // One takeover is one step, undone from any form it wrote: the fields,
    // the bookings' use, and the two fields of a moved booking together.
    void record(ProjektIndex slot, quint64 stampBefore) const
    {
        UsageStep step;
        for (const Move* move : moves()) {
            const QString key = bookingKey(move->inCase);
            step.imported.insert(key, move->imported);
            KVO::Booking before = m_held.value(key, move->inCase);
            if (!m_held.contains(key)) {
                before.setAssigned(false);
                before.setUsage(QString(), QString());
            }
            step.before << before;
            step.feeds[key] = written({&move->target, &move->from});
        }
        for (const KVO::Booking& booking : m_record->getBookings(true)) {
            if (step.feeds.contains(bookingKey(booking)))
                step.after << booking;
        }
        step.accountsBefore = m_accountsBefore;
        step.accountsAfter = m_record->getVisibleBookingAccountIds();
        m_steuer->SetSichernNoetig();
        if (!m_changesByForm.isEmpty())
            m_steuer->UpdateAll();
        if (ProjektIndexUndoRedo* history = GetUndoRedo(slot))
            history->record(m_changesByForm, stampBefore, step, movedBetween());
    }

private:
    // A category's target in a form, looked up once for all its bookings.
    struct TargetFound
    {
        bool found = false;
        ImportTakeover::Target target;
        QString reason;
    };

    const TargetFound& targetOf(const HbsQifBuchung& imported)
    {
        const QString key = useKey(imported.category(), imported.form());
        auto known = m_targets.find(key);
        if (known == m_targets.end()) {
            TargetFound use;
            use.found = ImportTakeover::target(imported.category(), imported.form(), &use.target, &use.reason);
            known = m_targets.insert(key, use);
        }
        return *known;
    }

    void refuse(const HbsQifBuchung& imported, const QString& reason)
    {
        auto same =
            std::find_if(m_refused.begin(), m_refused.end(), [&reason](const auto& r) { return r.first == reason; });
        if (same == m_refused.end())
            m_refused.append({reason, {describe(imported)}});
        else
            same->second.append(describe(imported));
    }

    // What the moves still in change per field (a move touches its new
    // field and the one it leaves).
    QMap<QString, FieldSum> sumByField() const
    {
        QMap<QString, FieldSum> sums;
        const auto add = [&sums](const ImportTakeover::Target& target, qint64 cents, int index) {
            FieldSum& sum = sums[fieldPath(target)];
            sum.target = target;
            sum.cents += cents;
            sum.moves.append(index);
        };
        for (int i = 0; i < m_moves.size(); ++i) {
            if (m_out.at(i))
                continue;
            if (!m_moves.at(i).target.field.isEmpty())
                add(m_moves.at(i).target, m_moves.at(i).cents, i);
            if (!m_moves.at(i).from.field.isEmpty())
                add(m_moves.at(i).from, -m_moves.at(i).fromCents, i);
        }
        return sums;
    }

    // The moves taken, by use.
    QList<const Move*> moves() const
    {
        QList<const Move*> all;
        for (const QList<const Move*>& use : qAsConst(m_uses))
            all += use;
        return all;
    }

    // Of the fields named, those the takeover wrote.
    QStringList written(std::initializer_list<const ImportTakeover::Target*> targets) const
    {
        QStringList paths;
        for (const ImportTakeover::Target* target : targets) {
            if (!target->field.isEmpty() && m_sums.value(fieldPath(*target)).cents != 0)
                paths << fieldPath(*target);
        }
        return paths;
    }

    // The written fields linked by the bookings that moved between them: an
    // undo that put back one of two would count such a booking twice or
    // not at all.
    QList<ProjektIndexUndoRedo::Together> movedBetween() const
    {
        QList<QStringList> groups;
        QList<QStringList> captions;
        for (const Move* move : moves()) {
            const QStringList paths = written({&move->target, &move->from});
            if (paths.size() < 2)
                continue;
            QStringList group, named;
            for (int i = groups.size() - 1; i >= 0; --i) {
                if (groups.at(i).contains(paths.first()) || groups.at(i).contains(paths.last())) {
                    group += groups.takeAt(i);
                    named += captions.takeAt(i);
                }
            }
            for (const ImportTakeover::Target* target : {&move->from, &move->target}) {
                if (!group.contains(fieldPath(*target))) {
                    group << fieldPath(*target);
                    named << QStringLiteral("„%1“").arg(target->fieldCaption);
                }
            }
            groups << group;
            captions << named;
        }
        QList<ProjektIndexUndoRedo::Together> together;
        for (int i = 0; i < groups.size(); ++i)
            together.append({groups.at(i),
                             QStringLiteral("%1 bleiben, wie sie sind: Eine Buchung wurde zwischen ihnen verschoben, "
                                            "und eines der Felder wurde seither geändert.")
                                 .arg(captions.at(i).join(QStringLiteral(", ")))});
        return together;
    }

    Steuer* m_steuer;
    Sks0001_* m_record = nullptr;
    QString m_accountsBefore;
    // The case's bookings before the takeover, by source and id.
    QHash<QString, KVO::Booking> m_held;
    QHash<QString, TargetFound> m_targets;
    QList<Move> m_moves;
    QVector<bool> m_out;  // refused by a field
    QStringList m_already;
    // The bookings left out, by reason, in the order met.
    QList<QPair<QString, QStringList>> m_refused;
    QMap<QString, FieldSum> m_sums;
    // The moves taken per use they go to.
    QMap<QString, QList<const Move*>> m_uses;
    QMap<QString, QList<ProjektIndexUndoRedo::Change>> m_changesByForm;
};

} // namespace

struct ImportTakeover::Steps::Data
{
    HbsQifBuchungListe bookings;
    int lookedAt = 0;
    ProjektIndex slot;
    Steuer* steuer = nullptr;
    quint64 stampBefore = 0;
    std::optional<Takeover> takeover;
};

ImportTakeover::Steps::Steps(const HbsQifBuchungListe& bookings) : d(std::make_unique<Data>())
{
    d->bookings = bookings;
    d->slot = ProjektIndex::activeIndex();
    d->steuer = GetSteuerPtr(d->slot);
    if (!d->steuer)
        return;
    Sks0001_::registerRecordClass();
    d->stampBefore = d->steuer->changeStamp();
    d->takeover.emplace(d->steuer, dynamic_cast<const Sks0001_*>(d->steuer->GetDB(Sks0001_::path(), false, true, false, false)));
}

ImportTakeover::Steps::~Steps() = default;

bool ImportTakeover::Steps::lookAt(int count)
{
    if (!d->takeover)
        return true;
    const int end = qMin(int(d->bookings.size()), d->lookedAt + count);
    for (; d->lookedAt < end; ++d->lookedAt)
        d->takeover->collect(d->bookings.at(d->lookedAt));
    return d->lookedAt == d->bookings.size();
}

int ImportTakeover::Steps::lookedAt() const
{
    return d->lookedAt;
}

int ImportTakeover::Steps::total() const
{
    return d->bookings.size();
}

ImportTakeover::Result ImportTakeover::Steps::finish()
{
    Result result;
    const QString noCase = QStringLiteral("Es ist kein Fall geöffnet.");
    // The case the bookings were looked at in, still open.
    if (!d->takeover || GetSteuerPtr(d->slot) != d->steuer) {
        result.error = noCase;
        return result;
    }
    Takeover& takeover = *d->takeover;
    takeover.refuseBeyondFields();
    result.refused = takeover.refused();
    result.taken = takeover.already();
    result.alreadyInCase = takeover.already().size();
    if (takeover.isEmpty())
        return result;
    const bool had = d->steuer->GetDB(Sks0001_::path(), false, true, false, false) != nullptr;
    auto* record = dynamic_cast<Sks0001_*>(d->steuer->GetDB(Sks0001_::path(), true, true, false, false));
    if (!record) {
        result.error = noCase;
        return result;
    }
    takeover.deliverTo(record, !had);
    takeover.deliverBookings();
    takeover.deliverUses(result);
    takeover.record(d->slot, d->stampBefore);
    return result;
}
