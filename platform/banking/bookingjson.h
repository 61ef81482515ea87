#pragma once

#include <QLatin1String>

// The JSON of bank bookings and bank accounts, as the banking service
// answers (banking) and as the case keeps them (accounts/booking). Both
// sides use the key names below; texts are UTF-8.
//
// Booking object:
//   {"id": "<text>",            stable id given by the service, unique per source
//    "source": "KONTOLUPE",     FinanzenStatus::sourceToString of the source
//    "accountId": "<text>",     the account object's "id"
//    "date": "2017-03-31",      booking day (ISO)
//    "time": "12:30:00",        time of day, "" when the bank gives none
//    "amount": "-49.90",        euros, exact, "." before the cents; negative = debit
//    "purpose": ["line", ...],  purpose as the bank splits it; joined without separator
//    "bookingText": "<text>",   kind of transaction as the bank names it
//    "person": "<text>",        payee of a debit, payer of a credit
//    "iban": "<text>", "bic": "<text>",  the counterpart's account
//    "categoryId": "2060100",   seven digits, a category of resources/banking/categories.json
//    "categoryName": "<text>",
//    "infoType": 0,             2: shown for information only, never assigned in the case
//    "documents": [{"id": "<text>", "title": "<file name>"}],
//    the case adds:
//    "assigned": false,         the booking is used in the case
//    "datapath": "<text>",      data path of the input form that uses it ("" when none)
//    "field": "<text>"}         the field of that form
// A missing key reads as empty (false, 0); "id" and "source" are required.
//
// Account object:
//   {"id": "<text>", "source": "KONTOLUPE", "name": "Girokonto", "bank": "<text>",
//    "bic": "<text>", "iban": "<text>", "number": "<account number>",
//    "holder": "<text>", "active": true}
//   "active" is false for an account the service no longer reads.
//   An account list (the case's account choice) is a JSON array of account objects.
//
// Answer of the service to a booking request (vnCloudAccessManager::getBookings):
//   {"format": 1, "taxYear": 2017, "accounts": [account, ...], "bookings": [booking, ...]}
//   A newer "format" is refused.
namespace BookingJson {

constexpr int kAnswerFormat = 1;
// A booking list, an account list or an answer is read up to this size.
constexpr qint64 kMaxJsonBytes = 64 << 20;

inline QLatin1String id() { return QLatin1String("id"); }
inline QLatin1String source() { return QLatin1String("source"); }
inline QLatin1String accountId() { return QLatin1String("accountId"); }
inline QLatin1String date() { return QLatin1String("date"); }
inline QLatin1String time() { return QLatin1String("time"); }
inline QLatin1String amount() { return QLatin1String("amount"); }
inline QLatin1String purpose() { return QLatin1String("purpose"); }
inline QLatin1String bookingText() { return QLatin1String("bookingText"); }
inline QLatin1String person() { return QLatin1String("person"); }
inline QLatin1String iban() { return QLatin1String("iban"); }
inline QLatin1String bic() { return QLatin1String("bic"); }
inline QLatin1String categoryId() { return QLatin1String("categoryId"); }
inline QLatin1String categoryName() { return QLatin1String("categoryName"); }
inline QLatin1String infoType() { return QLatin1String("infoType"); }
inline QLatin1String documents() { return QLatin1String("documents"); }
inline QLatin1String title() { return QLatin1String("title"); }
inline QLatin1String assigned() { return QLatin1String("assigned"); }
inline QLatin1String datapath() { return QLatin1String("datapath"); }
inline QLatin1String field() { return QLatin1String("field"); }

inline QLatin1String name() { return QLatin1String("name"); }
inline QLatin1String bank() { return QLatin1String("bank"); }
inline QLatin1String number() { return QLatin1String("number"); }
inline QLatin1String holder() { return QLatin1String("holder"); }
inline QLatin1String active() { return QLatin1String("active"); }

inline QLatin1String format() { return QLatin1String("format"); }
inline QLatin1String taxYear() { return QLatin1String("taxYear"); }
inline QLatin1String accounts() { return QLatin1String("accounts"); }
inline QLatin1String bookings() { return QLatin1String("bookings"); }

constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kTimeFormat = "HH:mm:ss";

} // namespace BookingJson
