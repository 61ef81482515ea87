#pragma once

#include "imports/booking/hbsqifbuchung.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The imported bookings that carry a form go into the active case: into its
// bookings record (Ad_[M]\Sks0001_) under the source "fenu-import", with
// their account among the chosen ones (a booking of the case's own bank
// bookings, whose reference is "<source>/<id>", is used as it is), marked as
// used by the form and field, so the booking overview and the forms'
// information pane show them; and, where their category names a field
// (banking/bankingcategories.h), their amounts summed per field into that
// field (money out adds to an expense field), the value marked as coming
// from bookings (DatenBase::FromBookings) and each form's change one step of
// its undo history. A booking already used with the same use is not added
// twice; one taken over before with another category moves: its amount
// leaves the field it went into (with the sign of the category the case
// kept for it) and goes to the new one, so it counts once; a field it
// leaves with nothing is empty again. An amount for an
// entry of a list (the first child) waits until the user made that entry.
// No widget.
namespace ImportTakeover {

inline QString source() { return QStringLiteral("fenu-import"); }

// "1 Buchung", "2 Buchungen", "1.250 Buchungen".
QString bookingCount(int count);

// Where a category's bookings assigned to a form (one of the category's
// data-path fragments) go.
struct Target
{
    QString recordPath;   // the record the bookings are used by
    QString field;        // its field the amounts go to; empty: information only
    QString dlgPath;      // the form that shows the record
    QString formTitle;
    QString fieldCaption;
    bool expense = false; // money out adds to the field
};

// The target; false with the reason when the category is unknown, the form
// does not fit it or the program has no such form.
bool target(const QString& categoryId, const QString& form, Target* target, QString* reason);

// What one takeover did.
struct Result
{
    // The case could not take the bookings (none was taken); empty when done.
    QString error;
    // HbsQifBuchung::identity of the bookings now in the case.
    QStringList taken;
    // "<form>: <field> + 100,00 €" per field written.
    QStringList written;
    // "<form>: <n> Buchung(en)" per form the bookings are shown in only.
    QStringList informationOnly;
    // Per reason a booking was left out: "<date> <amount> <name>: <reason>",
    // or "<n> Buchungen: <reason>" when it kept several out.
    QStringList refused;
    // Bookings that were in the case with this use already (among taken,
    // which also counts the ones taken now).
    int alreadyInCase = 0;
};

// One takeover into the active case, in steps, so that the window answers
// between them: the bookings are looked at a few at a time, which changes
// nothing in the case, and the case changes only in finish(), at once and
// as one undo step. Dropped before finish(), it leaves the case as it was.
// Meanwhile the case must stay as it is (the caller holds the work-running
// state and takes no input).
class Steps
{
public:
    explicit Steps(const HbsQifBuchungListe& bookings);
    ~Steps();
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    // Looks at up to count more bookings; true once all are looked at.
    bool lookAt(int count);
    int lookedAt() const;
    int total() const;
    // Takes what was looked at into the case.
    Result finish();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Told when an undo of a takeover gives bookings back (offered, as they
// were taken over) and when its redo uses them again (withdrawn, their
// identities): the window's import tree and its dialog offer them again or
// no longer. One listener; an empty one tells nobody.
using OfferListener = std::function<void(const HbsQifBuchungListe& offered, const QStringList& withdrawn)>;
void setOfferListener(const OfferListener& listener);

} // namespace ImportTakeover
