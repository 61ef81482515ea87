#include "fenutest.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/bookingjsonwriter.h"
#include "accounts/booking/bookinghelper.h"
#include "accounts/booking/bookingjsonreader.h"
#include "accounts/booking/bookingstore.h"
#include "accounts/booking/bookingtaxcategory.h"
#include "banking/bankingcategories.h"
#include "banking/bookingjson.h"
#include "banking/bookingrules.h"
#include "core/text/checkedreader.h"
#include "interview/formcatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>

namespace {

const QString Source = QStringLiteral("KONTOLUPE");
constexpr int kRowLimit = 1024;

// "id:amount" with optional "@source", "!" (assigned to form F) and "#2" (info type 2).
KVO::Booking booking(const QString& contents, const QString& account = QStringLiteral("acc1"), const QDate& date = QDate(2017, 3, 1))
{
    KVO::Booking b;
    QString rest = contents;
    if (rest.endsWith(QLatin1String("#2"))) {
        b.setInfoBookingType(2);
        rest.chop(2);
    }
    if (rest.endsWith(QLatin1Char('!'))) {
        b.setAssigned(true);
        b.setUsage(QStringLiteral("Anl_N[M]\\N0001_"), QStringLiteral("n1_Fahrtkosten"));
        rest.chop(1);
    }
    const int at = rest.indexOf(QLatin1Char('@'));
    b.setSource(at < 0 ? Source : rest.mid(at + 1));
    rest = at < 0 ? rest : rest.left(at);
    b.setID(rest.section(QLatin1Char(':'), 0, 0));
    b.setAmount(EuroType::fromText(rest.section(QLatin1Char(':'), 1, 1)));
    b.setAccountID(account);
    b.setDate(date);
    return b;
}

// Every member set, assigned to a form.
KVO::Booking fullBooking()
{
    KVO::Booking full = booking(QStringLiteral("b1:-1234.56!"));
    full.setTime(QTime(12, 30));
    full.setPurpose({QStringLiteral("SVWZ+Miete Jan"), QStringLiteral("uar 2017")});
    full.setBookingText(QStringLiteral("Lastschrift"));
    full.setPerson(QStringLiteral("Müller & Söhne"));
    full.setIBAN(QStringLiteral("DE89370400440532013000"));
    full.setBIC(QStringLiteral("COBADEFFXXX"));
    full.setCategory(QStringLiteral("2080200"), QStringLiteral("Handwerkerleistungen"));
    full.setInfoBookingType(2);
    full.setDocuments({KVO::BookingDocument(QStringLiteral("d1"), QStringLiteral("Rechnung.pdf"))});
    return full;
}

// Every member of the booking as text: a comparison names the one that differs.
QStringList membersOf(const KVO::Booking& b)
{
    QStringList documents;
    for (const KVO::BookingDocument& document : b.getDocuments())
        documents << document.getDocumentId() + QLatin1Char('=') + document.getFileTitle();
    return {b.getID(),
            b.getSource(),
            b.getAccountID(),
            b.getDate().toString(Qt::ISODate),
            b.getTime().toString(Qt::ISODate),
            b.getAmount().isNull() ? QStringLiteral("null") : QString::number(b.getAmount().cents()),
            QString::number(b.getPurpose().size()) + QLatin1Char(':') + b.getPurpose().join(QLatin1Char('|')),
            b.getBookingText(),
            b.getPerson(),
            b.getIBAN(),
            b.getBIC(),
            b.getCategory(),
            b.getCategoryName(),
            QString::number(b.getInfoBookingType()),
            documents.join(QLatin1Char('|')),
            QString::number(b.isAssigned()),
            b.getDatapath(),
            b.getField()};
}

// A booking row of id and source with more members.
QByteArray row(const QByteArray& more)
{
    return R"({"id":"b1","source":"KONTOLUPE")" + more + '}';
}

QList<KVO::Booking> bookings(const QStringList& specs)
{
    QList<KVO::Booking> list;
    for (const QString& contents : specs)
        list << booking(contents);
    return list;
}

KVO::BookingAccount account(const QString& id, const QString& source = Source)
{
    KVO::BookingAccount a;
    a.setAccountID(id);
    a.setSource(source);
    a.setAccountName(QStringLiteral("Girokonto"));
    a.setBank(QStringLiteral("Sparkasse"));
    a.setKonto(QStringLiteral("1234567890"));
    a.setIBAN(QStringLiteral("DE03600501011234567890"));
    return a;
}

// A plug-in that keeps its bookings in a store, as the banking plug-in does through the case.
class StorePlugin : public KVO::BookingPlugin
{
public:
    StorePlugin() : BookingPlugin(0) {}
    KVO::BookingStore store;

    bool updateBookings(const QList<KVO::Booking>& list, qint32& count) override
    {
        return store.updateBookings(KVO::Booking::toJSON(list), count) == 0;
    }
    QList<KVO::Booking> getBookings(bool all) override { return store.getBookings(all); }
    qint32 countBookings() override { return store.countBookings(); }
    KVO::BookingAccounts getVisibleBookingAccounts() override { return store.visibleAccounts(); }
};

// One that reads ranges from the store's kept order; StorePlugin cuts its whole read.
class RangedStorePlugin : public StorePlugin
{
public:
    QList<KVO::Booking> getBookingRange(bool all, int from, int count, int& total) override
    {
        return store.getBookingRange(all, from, count, total);
    }
};

QStringList idsOf(const QList<KVO::Booking>& list)
{
    QStringList ids;
    for (const KVO::Booking& b : list)
        ids << b.getID();
    return ids;
}

// The ids of the reader's ranges of two, put together.
QStringList idsInRangesOfTwo(const std::function<QList<KVO::Booking>(int from, int count)>& read)
{
    QStringList ids;
    for (int from = 0;; from += 2) {
        const QList<KVO::Booking> range = read(from, 2);
        ids += idsOf(range);
        if (range.size() < 2)
            return ids;
    }
}

} // namespace

class BookingTest : public QObject
{
    Q_OBJECT

private slots:
    void bookingJsonRoundTrip()
    {
        const QList<KVO::Booking> list{fullBooking(), booking(QStringLiteral("b2:0.01"))};
        QList<KVO::Booking> read;
        QVERIFY(KVO::Booking::fromJSON(KVO::Booking::toJSON(list), read));
        QCOMPARE(read, list);
        QCOMPARE(read.first().getAmount().cents(), qint64(-123456));

        KVO::BookingAccounts accounts;
        QVERIFY(accounts.appendAccount(account(QStringLiteral("a1"))));
        QVERIFY(!accounts.appendAccount(account(QStringLiteral("a1"))));
        QVERIFY(accounts.appendAccount(account(QStringLiteral("a2"), QStringLiteral("DATEIIMPORT"))));
        KVO::BookingAccounts back;
        QString error;
        QVERIFY(back.fromJSON(accounts.toJSON(), error, QString()));
        QVERIFY(back == accounts);
        QVERIFY(back.fromJSON(accounts.toJSON(), error, QStringLiteral("DATEIIMPORT")));
        QCOMPARE(back.countAccounts(), 1);
        QVERIFY(!back.accountByAccountId(QStringLiteral("zz")).isValid());
    }

    // The direct writer gives Qt's compact JSON byte for byte, the texts
    // escaped as Qt escapes them, alone, in a list and with the writer's
    // room used before by a longer booking.
    void directJsonIsQtsCompactJson_data()
    {
        QTest::addColumn<KVO::Booking>("booking");
        // Every text field, purpose line and document holds text.
        const auto filled = [](const QString& text) {
            KVO::Booking b = booking(QStringLiteral("f1:-1234.56!"));
            b.setID(text);
            b.setAccountID(text);
            b.setSource(QStringLiteral("KONTOLUPE") + text);
            b.setTime(QTime(7, 5, 9));
            b.setPurpose({text, QString(), QStringLiteral("2/2 ") + text});
            b.setBookingText(text);
            b.setPerson(text);
            b.setIBAN(text);
            b.setBIC(text);
            b.setCategory(text, text);
            b.setInfoBookingType(2);
            b.setDocuments({KVO::BookingDocument(text, text + QStringLiteral(".pdf")),
                            KVO::BookingDocument(QStringLiteral("d2"), QString())});
            b.setUsage(text, text);
            return b;
        };
        const auto withAmount = [](const EuroType& amount) {
            KVO::Booking b = booking(QStringLiteral("a1:0"));
            b.setAmount(amount);
            return b;
        };
        const auto withType = [](int type) {
            KVO::Booking b = booking(QStringLiteral("t1:1"));
            b.setInfoBookingType(type);
            return b;
        };
        const auto at = [](const QDate& date, const QTime& time) {
            KVO::Booking b = booking(QStringLiteral("d1:1"), QStringLiteral("acc1"), date);
            b.setTime(time);
            return b;
        };
        QString controls;
        for (ushort c = 0; c < 0x20; ++c)
            controls += QChar(c);
        QTest::newRow("every field set") << filled(QStringLiteral("Miete März"));
        QTest::newRow("nothing set") << KVO::Booking();
        QTest::newRow("info type 0, not assigned") << booking(QStringLiteral("n1:5"));
        QTest::newRow("quotes, backslashes, slash") << filled(QStringLiteral("\"a\" \\b\\ c/d \\\""));
        QTest::newRow("control characters") << filled(controls);
        QTest::newRow("DEL") << filled(QStringLiteral("a\x7f" "b"));
        QTest::newRow("umlauts, euro") << filled(QStringLiteral("ÄÖÜäöüß € ©"));
        QTest::newRow("surrogate pair") << filled(QStringLiteral("x\U0001F600y\U00010000"));
        QTest::newRow("lone high surrogate") << filled(QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b"));
        QTest::newRow("high surrogate at the end") << filled(QStringLiteral("a") + QChar(0xd83d));
        QTest::newRow("lone low surrogate") << filled(QChar(0xde00) + QStringLiteral("b"));
        QTest::newRow("noncharacters") << filled(QString(QChar(0xffff)) + QChar(0xfdd0) + QChar(0xfffe));
        QTest::newRow("amount null") << withAmount(EuroType::null);
        QTest::newRow("amount zero") << withAmount(EuroType::fromCents(0));
        QTest::newRow("amount -0.05") << withAmount(EuroType::fromCents(-5));
        QTest::newRow("amount large") << withAmount(EuroType::fromCents(123456789012345));
        QTest::newRow("amount largest") << withAmount(EuroType::fromCents(std::numeric_limits<qint64>::max()));
        QTest::newRow("amount least") << withAmount(EuroType::fromCents(std::numeric_limits<qint64>::min() + 1));
        QTest::newRow("info type 9999") << withType(9999);
        QTest::newRow("info type 100000") << withType(100000);
        QTest::newRow("info type 1000000") << withType(1000000);
        QTest::newRow("info type -1") << withType(-1);
        QTest::newRow("info type least") << withType(std::numeric_limits<int>::min());
        QTest::newRow("invalid time") << at(QDate(2017, 12, 31), QTime(25, 0));
        QTest::newRow("time with milliseconds") << at(QDate(2017, 1, 2), QTime(0, 0, 1, 999));
        QTest::newRow("no date") << at(QDate(), QTime(23, 59, 59));
        QTest::newRow("year 999") << at(QDate(999, 1, 1), QTime(1, 2, 3));
        QTest::newRow("year 10000") << at(QDate(10000, 1, 1), QTime());
    }

    void directJsonIsQtsCompactJson()
    {
        QFETCH(KVO::Booking, booking);
        const QJsonObject object = booking.toJsonObject();
        const QByteArray expected = QJsonDocument(object).toJson(QJsonDocument::Compact);
        QByteArray written;
        KVO::BookingJsonWriter::append(booking, written);
        QCOMPARE(written, expected);
        KVO::BookingJsonWriter writer;
        KVO::Booking longer = booking;
        longer.setPerson(QString(1000, QLatin1Char('x')));
        writer.object(longer);
        QCOMPARE(writer.object(booking), expected);
        QJsonArray array;
        QList<KVO::Booking> list;
        for (int count = 0; count < 3; ++count) {
            QCOMPARE(KVO::Booking::toJSON(list), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
            array.append(object);
            list.append(booking);
        }
    }

    // The straight reading of a case's booking row gives what a JSON
    // document and fromJsonObject give: the same booking, or the same
    // refusal with the same reason; and it takes the common rows itself.
    // The same for a list of bookings.
    void bookingRowReadsAsTheDocumentReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("common");
        const QByteArray written = QJsonDocument(fullBooking().toJsonObject()).toJson(QJsonDocument::Compact);
        QTest::newRow("as the case writes it") << written << true;
        QTest::newRow("indented") << QJsonDocument(fullBooking().toJsonObject()).toJson(QJsonDocument::Indented) << true;
        QTest::newRow("id and source only") << row("") << true;
        QTest::newRow("keys reordered, whitespace")
            << QByteArray(" \r\n{ \"amount\" :\t\"7\" , \"source\":\"K\",\"purpose\" : [ \"a\" , \"\" ] ,\"id\":\"x\" }\n") << true;
        QTest::newRow("nulls") << row(R"(,"person":null,"date":null,"time":null,"amount":null,"field":null)") << true;
        QTest::newRow("empty lists and texts") << row(R"(,"purpose":[],"documents":[],"date":"","amount":"")") << true;
        QTest::newRow("escapes") << row(",\"purpose\":[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\",\"\\u00e4\\u20AC\\u0000\"]") << true;
        QTest::newRow("umlauts, euro, emoji, BOM in a text")
            << row(",\"person\":\"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbb\xbf\"") << true;
        QTest::newRow("surrogate pair") << row(R"(,"person":"\ud83d\ude00")") << true;
        QTest::newRow("documents") << row(R"(,"documents":[{"title":null,"id":"d1"},{"id":"d2","title":"R.pdf"}])") << true;
        QTest::newRow("usage") << row(R"(,"assigned":true,"datapath":"Anl_N[M]\\N0001_","field":"n1")") << true;
        QTest::newRow("infoType 0") << row(R"(,"infoType":0)") << true;
        QTest::newRow("infoType 2") << row(R"(,"infoType":2)") << true;
        QTest::newRow("infoType -0") << row(R"(,"infoType":-0)") << true;
        QTest::newRow("infoType nine digits") << row(R"(,"infoType":-123456789)") << true;
        QTest::newRow("infoType 2.0") << row(R"(,"infoType":2.0)") << false;
        QTest::newRow("infoType 1e0") << row(R"(,"infoType":1e0)") << false;
        QTest::newRow("infoType ten digits") << row(R"(,"infoType":1234567890)") << false;
        QTest::newRow("infoType beyond int") << row(R"(,"infoType":12345678901)") << false;
        QTest::newRow("infoType 02") << row(R"(,"infoType":02)") << false;
        QTest::newRow("field without datapath") << row(R"(,"field":"n1")") << false;
        QTest::newRow("unknown key") << row(R"(,"extra":{"a":[1,2]})") << false;
        QTest::newRow("key twice") << row(R"(,"person":"a","person":"b")") << false;
        QTest::newRow("key escaped") << row(R"(,"p\u0065rson":"a")") << false;
        QTest::newRow("document with more keys") << row(R"(,"documents":[{"id":"d","x":1}])") << false;
        QTest::newRow("lone high surrogate") << row(R"(,"person":"\ud83d")") << false;
        QTest::newRow("lone low surrogate") << row(R"(,"person":"\ude00x")") << false;
        QTest::newRow("unknown escape") << row(R"(,"person":"\x")") << false;
        QTest::newRow("short escape") << row(R"(,"person":"\u12")") << false;
        QTest::newRow("invalid UTF-8") << row(",\"person\":\"\xff\"") << false;
        QTest::newRow("overlong UTF-8") << row(",\"person\":\"\xc0\xaf\"") << false;
        QTest::newRow("surrogate in UTF-8") << row(",\"person\":\"\xed\xa0\x80\"") << false;
        QTest::newRow("noncharacter") << row(",\"person\":\"\xef\xbf\xbe\"") << false;
        QTest::newRow("control sign in a text") << row(",\"person\":\"a\x01\"") << false;
        QTest::newRow("NUL in a text") << row(QByteArray(",\"person\":\"a\0\"", 14)) << false;
        QTest::newRow("NUL after") << row("") + QByteArray(1, '\0') << false;
        QTest::newRow("BOM before") << "\xef\xbb\xbf" + row("") << false;
        QTest::newRow("trailing garbage") << row("") + " x" << false;
        QTest::newRow("trailing comma") << row(",") << false;
        QTest::newRow("truncated") << written.left(written.size() / 2) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a list") << "[" + row("") + "]" << false;
        QTest::newRow("id a number") << QByteArray(R"({"id":7,"source":"K"})") << false;
        QTest::newRow("no source") << QByteArray(R"({"id":"b1","source":""})") << false;
        QTest::newRow("purpose a text") << row(R"(,"purpose":"x")") << false;
        QTest::newRow("purpose null") << row(R"(,"purpose":null)") << false;
        QTest::newRow("purpose with a number") << row(R"(,"purpose":["a",1])") << false;
        QTest::newRow("infoType a text") << row(R"(,"infoType":"2")") << false;
        QTest::newRow("assigned null") << row(R"(,"assigned":null)") << false;
        QTest::newRow("document without id") << row(R"(,"documents":[{"title":"R.pdf"}])") << false;
        QTest::newRow("no date") << row(R"(,"date":"2017-02-30")") << false;
        QTest::newRow("no time") << row(R"(,"time":"24:00:00")") << false;
        QTest::newRow("amount with three decimals") << row(R"(,"amount":"1.234")") << false;
        QTest::newRow("amount longer than an amount") << row(R"(,"amount":"100000000000000000000000000000000")") << false;
        QTest::newRow("deep nesting") << row(",\"extra\":" + QByteArray(300, '[') + QByteArray(300, ']')) << false;
        QTest::newRow("above the size limit") << row(",\"person\":\"" + QByteArray(kRowLimit, 'x') + '"') << true;
    }
    void bookingRowReadsAsTheDocumentReadsIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, common);
        QJsonParseError parsed;
        const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(bytes, kRowLimit, &parsed);
        KVO::Booking expected;
        QString expectedError;
        const bool accepted = document.isObject() && KVO::Booking::fromJsonObject(document.object(), expected, &expectedError);
        if (!accepted && expectedError.isEmpty())
            expectedError = parsed.errorString();

        KVO::Booking direct;
        QCOMPARE(KVO::BookingJsonReader::readCommonForm(bytes, direct), common);
        if (common && accepted)
            QCOMPARE(membersOf(direct), membersOf(expected));
        KVO::Booking read;
        QString error;
        QCOMPARE(KVO::BookingJsonReader::read(bytes, kRowLimit, read, &error), accepted);
        QCOMPARE(error, expectedError);
        QCOMPARE(membersOf(read), membersOf(expected));
        QVERIFY(read == expected);

        // Twice in a list, as a list of bookings is read.
        const QString text = QString::fromUtf8("[" + bytes + ",\n" + bytes + "]");
        const QJsonDocument listDocument = KvoPlatformApi::CheckedReader::readJson(text.toUtf8(), BookingJson::kMaxJsonBytes, &parsed);
        bool listAccepted = listDocument.isArray();
        QList<KVO::Booking> expectedList;
        for (const QJsonValue& value : listDocument.array()) {
            KVO::Booking each;
            listAccepted = listAccepted && value.isObject() && KVO::Booking::fromJsonObject(value.toObject(), each);
            expectedList << each;
        }
        QList<KVO::Booking> readList;
        QCOMPARE(KVO::Booking::fromJSON(text, readList), listAccepted);
        if (listAccepted) {
            QCOMPARE(readList.size(), 2);
            QCOMPARE(membersOf(readList.at(0)), membersOf(expectedList.at(0)));
            QCOMPARE(membersOf(readList.at(1)), membersOf(expectedList.at(1)));
        }
        if (common && accepted)
            QVERIFY(KVO::BookingJsonReader::readCommonList(text.toUtf8(), readList));
    }

    // The store holds one copy of a text that bookings repeat (payee,
    // category, bank); every booking keeps its own texts, amounts, dates and
    // times exactly, whether delivered or restored, and a change to one
    // reaches no other.
    void storeSharesRepeatedTextsAndKeepsEveryValue()
    {
        QList<KVO::Booking> list;
        for (int i = 0; i < 4; ++i) {
            KVO::Booking b = booking(QStringLiteral("s%1:%2").arg(i).arg(i % 2 ? "-0.01" : "1234567.89"));
            b.setDate(QDate(2017, 1 + 3 * i, 28 + i));
            b.setTime(i == 3 ? QTime() : QTime(23, 59, 58));
            b.setPerson(i == 2 ? QStringLiteral("Müller & Söhne") : QStringLiteral("Stadtwerke"));
            b.setCategory(QStringLiteral("2080200"), QStringLiteral("Handwerkerleistungen"));
            b.setPurpose({QStringLiteral("Abschlag %1").arg(i), QString()});
            b.setBIC(QStringLiteral("COBADEFFXXX"));
            list << b;
        }
        const QString json = KVO::Booking::toJSON(list);
        KVO::BookingStore delivered;
        qint32 a = 0, b = 0, c = 0;
        QCOMPARE(delivered.setBookings(json, Source, a, b, c), 0);
        KVO::BookingStore restored;
        QList<KVO::Booking> read;
        QVERIFY(KVO::Booking::fromJSON(json, read));
        restored.restore(std::move(read), KVO::BookingAccounts());
        for (const KVO::BookingStore* store : {&delivered, &restored}) {
            const QList<KVO::Booking>& held = store->bookings();
            QCOMPARE(held, list);
            QCOMPARE(KVO::Booking::toJSON(held), json);
            QVERIFY(held.at(0).getPerson().isSharedWith(held.at(3).getPerson()));
            QVERIFY(held.at(0).getCategoryName().isSharedWith(held.at(1).getCategoryName()));
            QVERIFY(held.at(0).getBIC().isSharedWith(held.at(2).getBIC()));
        }
        KVO::Booking changed = delivered.bookings().at(0);
        changed.setPerson(QStringLiteral("Vermieter"));
        changed.setAssigned(true);
        changed.setUsage(QStringLiteral("Anl_V[M]\\V0001_"), QStringLiteral("v1"));
        QVERIFY(delivered.assignBookings({changed}, QStringLiteral("Anl_V[M]\\V0001_"), QStringLiteral("v1")));
        QCOMPARE(delivered.bookings().at(0).getPerson(), QStringLiteral("Stadtwerke"));
        QCOMPARE(delivered.bookings().at(3).getPerson(), QStringLiteral("Stadtwerke"));
        QVERIFY(!delivered.bookings().at(3).isAssigned());
    }

    // Each text comes back equal, as the first copy the pool met of it,
    // whatever the order of texts and members; "slot:text", a fresh copy each.
    void poolGivesTheFirstCopyOfEachText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("runs in one member") << QStringList{"0:a", "0:a", "0:b", "0:b", "0:a"};
        QTest::newRow("alternating") << QStringList{"0:a", "0:b", "0:a", "0:b", "0:a"};
        QTest::newRow("across members") << QStringList{"0:a", "1:a", "1:b", "0:b", "9:a", "2:", "2:a"};
    }

    void poolGivesTheFirstCopyOfEachText()
    {
        QFETCH(QStringList, texts);
        KVO::BookingStringPool pool;
        QHash<QString, QString> first;
        for (const QString& entry : qAsConst(texts)) {
            const QString text = entry.section(QLatin1Char(':'), 1);
            const QString given = pool.shared(text, entry.section(QLatin1Char(':'), 0, 0).toInt());
            QCOMPARE(given, text);
            if (text.isEmpty())
                continue;
            const QString firstCopy = first.value(text, given);
            first.insert(text, firstCopy);
            QVERIFY(given.isSharedWith(firstCopy));
        }
    }

    void malformedBookingTextIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not json") << QStringLiteral("[{");
        QTest::newRow("object, not list") << QStringLiteral("{}");
        QTest::newRow("no id") << QStringLiteral(R"([{"source":"KONTOLUPE"}])");
        QTest::newRow("no date") << QStringLiteral(R"([{"id":"a","source":"K","date":"31.02.2017"}])");
        QTest::newRow("amount with three decimals") << QStringLiteral(R"([{"id":"a","source":"K","amount":"1.234"}])");
        QTest::newRow("amount infinite") << QStringLiteral(R"([{"id":"a","source":"K","amount":"inf"}])");
        QTest::newRow("purpose not a list") << QStringLiteral(R"([{"id":"a","source":"K","purpose":"x"}])");
        QTest::newRow("second entry bad") << QStringLiteral(R"([{"id":"a","source":"K"},{"id":7,"source":"K"}])");
    }
    void malformedBookingTextIsRefusedWhole()
    {
        QFETCH(QString, text);
        QList<KVO::Booking> list = bookings({QStringLiteral("old:1")});
        QVERIFY(!KVO::Booking::fromJSON(text, list));
        QCOMPARE(list.size(), 1);
        KVO::BookingStore store;
        qint32 a = 9, b = 9, c = 9;
        QCOMPARE(store.setBookings(text, Source, a, b, c), int(KVO::BookingStore::MalformedText));
        QCOMPARE(a + b + c, 0);
        QVERIFY(!store.isModified());
    }

    void mergeCounts_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("addedOrChanged");
        QTest::addColumn<int>("unchanged");
        QTest::addColumn<QString>("after");  // id=amount[!] in held order
        QTest::newRow("new into empty") << QStringList{} << QStringList{"a:1", "b:2"} << 2 << 2 << 0 << "a=1.00 b=2.00";
        QTest::newRow("delivered again") << QStringList{"a:1"} << QStringList{"a:1"} << 0 << 0 << 1 << "a=1.00";
        QTest::newRow("changed keeps usage") << QStringList{"a:1!"} << QStringList{"a:5"} << 0 << 1 << 0 << "a=5.00!";
        QTest::newRow("missing stays") << QStringList{"a:1", "b:2"} << QStringList{"b:2"} << 0 << 0 << 1 << "a=1.00 b=2.00";
        QTest::newRow("same id other source") << QStringList{"a:1@X"} << QStringList{"a:1"} << 1 << 1 << 0 << "a=1.00 a=1.00";
        QTest::newRow("twice delivered, last counts") << QStringList{} << QStringList{"a:1", "a:3"} << 1 << 1 << 0 << "a=3.00";
        QTest::newRow("without id left out") << QStringList{"a:1"} << QStringList{":4"} << 0 << 0 << 0 << "a=1.00";
        QTest::newRow("mixed") << QStringList{"a:1!", "b:2"} << QStringList{"c:3", "a:1", "b:7"} << 1 << 2 << 1 << "a=1.00! b=7.00 c=3.00";
    }
    void mergeCounts()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, delivered);
        QList<KVO::Booking> list = bookings(held);
        QFETCH(int, added);
        QFETCH(int, addedOrChanged);
        QFETCH(int, unchanged);
        QFETCH(QString, after);
        const KVO::BookingMergeCounts counts = KVO::mergeBookings(list, bookings(delivered), Source);
        QCOMPARE(counts.added, added);
        QCOMPARE(counts.addedOrChanged, addedOrChanged);
        QCOMPARE(counts.unchanged, unchanged);
        QStringList state;
        for (const KVO::Booking& b : list)
            state << b.getID() + QLatin1Char('=') + b.getAmount().getText(2, EuroType::Plain)
                    + (b.isAssigned() && !b.getDatapath().isEmpty() ? QStringLiteral("!") : QString());
        QCOMPARE(state.join(QLatin1Char(' ')), after);
    }

    void storeChoosesCountsAndAssigns()
    {
        KVO::BookingStore store;
        QList<KVO::Booking> list{booking(QStringLiteral("old:1"), QStringLiteral("acc1"), QDate(2017, 1, 5)),
                                 booking(QStringLiteral("new:2"), QStringLiteral("acc1"), QDate(2017, 9, 5)),
                                 booking(QStringLiteral("info:3#2"), QStringLiteral("acc1"), QDate(2017, 4, 5)),
                                 booking(QStringLiteral("other:4"), QStringLiteral("acc2"), QDate(2017, 5, 5))};
        qint32 a = 0, b = 0, c = 0;
        QCOMPARE(store.setBookings(KVO::Booking::toJSON(list), Source, a, b, c), 0);
        QCOMPARE(store.setBookings(QStringLiteral("[]"), QString(), a, b, c), int(KVO::BookingStore::MissingSource));
        QVERIFY(store.isModified());
        QCOMPARE(store.getBookings(false).size(), 0);  // nothing chosen yet
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account(QStringLiteral("acc1")));
        QCOMPARE(store.setVisibleBookingAccountIds(chosen.toJSON(), false), 0);
        QCOMPARE(store.setVisibleBookingAccountIds(QStringLiteral("[{]"), false), int(KVO::BookingStore::MalformedText));
        QStringList ids;
        for (const KVO::Booking& x : store.getBookings(false))
            ids << x.getID();
        QCOMPARE(ids, (QStringList{"new", "info", "old"}));
        QCOMPARE(store.getBookings(true).size(), 4);
        QCOMPARE(store.countBookingsForActiveAccounts(Source), 3);
        QCOMPARE(store.countUnassignedBookings(Source), 2);

        QVERIFY(store.assignBookings({list.at(0), list.at(2)}, QStringLiteral("F1"), QStringLiteral("f")));
        QCOMPARE(store.countUnassignedBookings(Source), 1);  // info bookings are never assigned
        QCOMPARE(store.getBookingsForDialog(QStringLiteral("F1"), false).size(), 1);
        QVERIFY(store.reassignBookingsForDialog(QStringLiteral("F1"), QStringLiteral("F2")));
        QCOMPARE(store.getBookingsForDialog(QStringLiteral("F2"), false).size(), 1);
        QVERIFY(store.reassignBookingsForDialog(QStringLiteral("F2"), QString()));
        QCOMPARE(store.countUnassignedBookings(Source), 2);
        QVERIFY(!store.reassignBookingsForDialog(QStringLiteral("F2"), QString()));

        KVO::Booking used = list.at(1);
        used.setAssigned(true);
        used.setUsage(QStringLiteral("F3"), QStringLiteral("g"));
        qint32 count = 0;
        QCOMPARE(store.updateBookings(KVO::Booking::toJSON({used, booking(QStringLiteral("unknown:1"))}), count), 0);
        QCOMPARE(count, 1);
        QCOMPARE(store.updateBookings(KVO::Booking::toJSON({used}), count), 0);
        QCOMPARE(count, 0);
        QCOMPARE(store.getBookingsForDialog(QStringLiteral("F3"), true).first().getField(), QStringLiteral("g"));
    }

    // The store keeps its counts; after every kind of change they must be
    // what a walk over the chosen bookings finds.
    void keptCountsFollowEveryChange()
    {
        const QString other = QStringLiteral("OTHER");
        const auto walked = [&](const KVO::BookingStore& store) {
            QStringList counts;
            for (const QString& source : {Source, other}) {
                int chosen = 0, open = 0;
                for (const KVO::Booking& b : store.getBookings(false)) {
                    if (b.getSource() != source)
                        continue;
                    ++chosen;
                    open += !b.isAssigned() && b.getInfoBookingType() != KVO::BookingStore::kInfoBookingType;
                }
                counts << QStringLiteral("%1 %2/%3").arg(source).arg(open).arg(chosen);
            }
            return counts.join(QLatin1String(", "));
        };
        const auto kept = [&](const KVO::BookingStore& store) {
            QStringList counts;
            for (const QString& source : {Source, other})
                counts << QStringLiteral("%1 %2/%3")
                              .arg(source)
                              .arg(store.countUnassignedBookings(source))
                              .arg(store.countBookingsForActiveAccounts(source));
            return counts.join(QLatin1String(", "));
        };

        KVO::BookingStore store;
        const QList<KVO::Booking> held{booking(QStringLiteral("a:1")), booking(QStringLiteral("b:2!")),
                                       booking(QStringLiteral("c:3#2")), booking(QStringLiteral("d:4"), QStringLiteral("acc2")),
                                       booking(QStringLiteral("e:5@OTHER"))};
        qint32 a = 0, b = 0, c = 0;
        QCOMPARE(store.setBookings(KVO::Booking::toJSON(held), Source, a, b, c), 0);
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account(QStringLiteral("acc1")));
        chosen.appendAccount(account(QStringLiteral("acc1"), other));
        QCOMPARE(store.setVisibleBookingAccountIds(chosen.toJSON(), false), 0);
        QCOMPARE(kept(store), QStringLiteral("KONTOLUPE 1/3, OTHER 1/1"));
        QCOMPARE(kept(store), walked(store));

        const auto step = [&](const char* what, const std::function<void()>& change) {
            change();
            QVERIFY2(kept(store) == walked(store), qPrintable(QStringLiteral("%1: kept %2, walked %3")
                                                                  .arg(QLatin1String(what), kept(store), walked(store))));
        };
        const QList<KVO::Booking> before = store.getBookings(true);
        // d's account is not chosen: its use changes no count.
        step("assigned", [&] { store.assignBookings({held.at(0), held.at(2), held.at(3), held.at(4)}, QStringLiteral("F1"), QStringLiteral("f")); });
        const QList<KVO::Booking> after = store.getBookings(true);
        step("undone", [&] { store.changeUsage(after, before); });
        step("redone", [&] { store.changeUsage(before, after); });
        step("unassigned by the overview", [&] {
            KVO::Booking unused = held.at(0);
            unused.setAssigned(false);
            qint32 count = 0;
            store.updateBookings(KVO::Booking::toJSON({unused}), count);
        });
        step("form removed", [&] { store.reassignBookingsForDialog(QStringLiteral("F1"), QString()); });
        step("account added", [&] {
            KVO::BookingAccounts added;
            added.appendAccount(account(QStringLiteral("acc2")));
            store.setVisibleBookingAccountIds(added.toJSON(), true);
        });
        step("delivered again as information", [&] {
            store.setBookings(KVO::Booking::toJSON({booking(QStringLiteral("b:2#2"))}), Source, a, b, c);
        });
        step("restored", [&] { store.restore(held, chosen); });
        QCOMPARE(kept(store), QStringLiteral("KONTOLUPE 1/3, OTHER 1/1"));
        step("cleared", [&] { store.clear(); });
    }

    void rangesGiveTheWholeReadInItsOrder()
    {
        // Equal times keep the held order; a booking without a time is the
        // earliest of its day.
        auto at = [](const char* id, const char* account, int day, const QTime& time) {
            KVO::Booking b = booking(QLatin1String(id), QLatin1String(account), QDate(2017, 3, day));
            b.setTime(time);
            return b;
        };
        const QList<KVO::Booking> held{at("a", "acc1", 1, QTime(9, 0)),  at("b", "acc2", 2, QTime(9, 0)),
                                       at("c", "acc1", 2, QTime(9, 0)),  at("d", "acc1", 2, QTime()),
                                       at("e", "acc2", 3, QTime(0, 0)), at("f", "acc1", 2, QTime(23, 59))};
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account(QStringLiteral("acc1")));
        KVO::BookingStore store;
        store.restore(held, chosen);
        QCOMPARE(idsOf(store.getBookings(true)), (QStringList{"e", "f", "b", "c", "d", "a"}));
        QCOMPARE(idsOf(store.getBookings(false)), (QStringList{"f", "c", "d", "a"}));
        for (const bool all : {true, false}) {
            int total = -1;
            QCOMPARE(idsInRangesOfTwo([&](int from, int count) { return store.getBookingRange(all, from, count, total); }),
                     idsOf(store.getBookings(all)));
            QCOMPARE(total, store.getBookings(all).size());
            QVERIFY(store.getBookingRange(all, 99, 2, total).isEmpty());
        }

        // A merge and a new choice take their place in the order.
        qint32 a = 0, b = 0, c = 0;
        store.setBookings(KVO::Booking::toJSON({at("g", "acc2", 4, QTime(8, 0))}), Source, a, b, c);
        int total = 0;
        QCOMPARE(idsOf(store.getBookingRange(true, 0, 2, total)), (QStringList{"g", "e"}));
        chosen.appendAccount(account(QStringLiteral("acc2")));
        store.setVisibleBookingAccountIds(chosen.toJSON(), false);
        QCOMPARE(idsOf(store.getBookingRange(false, 0, 3, total)), (QStringList{"g", "e", "f"}));
        QCOMPARE(total, 7);

        // The factory's ranges run on across its plug-ins, whether a plug-in
        // reads ranges itself or cuts its whole read.
        KVO::BookingFactory* factory = KVO::BookingFactory::instance();
        factory->clear();
        auto* ranged = new RangedStorePlugin;
        auto* whole = new StorePlugin;
        ranged->store.restore(held.mid(0, 3), chosen);
        whole->store.restore(held.mid(3), chosen);
        factory->addPlugin(0, ranged);
        factory->addPlugin(1, whole);
        QCOMPARE(idsInRangesOfTwo([&](int from, int count) { return factory->getBookingRange(true, from, count); }),
                 idsOf(factory->getBookings(true)));
        QCOMPARE(idsOf(factory->getBookingRange(true, 1, 4)), (QStringList{"c", "a", "e", "f"}));
        factory->clear();
    }

    void factoryGoesThroughThePlugins()
    {
        KVO::BookingFactory* factory = KVO::BookingFactory::instance();
        factory->clear();
        QCOMPARE(factory->countActiveAccounts(), 0);
        auto* plugin = new StorePlugin;
        factory->addPlugin(0, plugin);
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account(QStringLiteral("acc1")));
        plugin->store.restore(bookings({QStringLiteral("a:1"), QStringLiteral("b:2")}), chosen);
        QCOMPARE(factory->countActiveAccounts(), 1);
        QCOMPARE(factory->getActiveAccounts().accountByAccountId(QStringLiteral("acc1")).getBank(), QStringLiteral("Sparkasse"));
        QCOMPARE(factory->countBookings(), 2);
        QCOMPARE(factory->getBookings(false).size(), 2);
        KVO::Booking marked = booking(QStringLiteral("a:1!"));
        qint32 count = 0;
        QVERIFY(factory->updateBookings({marked}, count));
        QCOMPARE(count, 1);
        QVERIFY(plugin->store.getBookings(true).first().isAssigned());
        factory->clear();
        QVERIFY(!factory->updateBookings({marked}, count));

        QVERIFY(QMetaType::type("KVO::Booking") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QVector<KVO::BookingDocument>") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("EuroType") != QMetaType::UnknownType);
        QCOMPARE(QVariant::fromValue(marked).value<KVO::Booking>(), marked);
    }

    void serviceAnswerIsReadWholeOrNotAtAll()
    {
        const QJsonObject answer{{"format", 1},
                                 {"taxYear", 2017},
                                 {"accounts", QJsonArray{account(QStringLiteral("acc1")).toJsonObject()}},
                                 {"bookings", QJsonArray{booking(QStringLiteral("a:1")).toJsonObject()}}};
        KVO::BookingAccounts accounts;
        QList<KVO::Booking> list;
        QVERIFY(KVO::BookingHelper::retriveGetBookingsResult(QString::fromUtf8(QJsonDocument(answer).toJson()), accounts, list));
        QCOMPARE(accounts.countAccounts(), 1);
        QCOMPARE(list.size(), 1);
        QCOMPARE(KVO::BookingHelper::getBookingAccountByKonto(accounts, QStringLiteral("de03 6005 0101 1234 5678 90")).size(), 1);
        QJsonObject newer = answer;
        newer.insert("format", 2);
        QVERIFY(!KVO::BookingHelper::retriveGetBookingsResult(QString::fromUtf8(QJsonDocument(newer).toJson()), accounts, list));
        QVERIFY(accounts.isEmpty() && list.isEmpty());
        QVERIFY(!KVO::BookingHelper::retriveGetBookingsResult(QStringLiteral("kein JSON"), accounts, list));
    }

    void categoryTreeAndRules()
    {
        const QVector<KVO::BookingTaxCategory> tree = KVO::BookingTaxCategory::builtInTree();
        QCOMPARE(tree.size(), 2);  // income and expense groups, shown without rows
        // Every category below the groups reaches a picture of the overview by
        // its first three digits, or those of the income or expense twin.
        const QSet<QString> pictured{"1010000", "1020000", "1030000", "1040000", "1050000", "2060000", "2070000",
                                     "2080000", "2090000", "1060000", "1070000", "1100000"};
        int subcategories = 0;
        for (const KVO::BookingTaxCategory& group : tree) {
            for (const KVO::BookingTaxCategory& area : group.getSubCategories()) {
                for (const KVO::BookingTaxCategory& leaf : area.getSubCategories()) {
                    ++subcategories;
                    const QString key = leaf.getId().left(3) + QStringLiteral("0000");
                    QString twin = key;
                    twin[0] = key.at(0) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
                    QVERIFY2(pictured.contains(key) || pictured.contains(twin), qPrintable(leaf.getId()));
                }
            }
        }
        QVERIFY(subcategories > 20);
        // Each leaf names the input forms that fit it, and each such form exists.
        for (const BankingCategory& category : BankingCategories::builtIn()) {
            const QVector<KVO::BookingPathFragments> fragments = KVO::BookingTaxCategory::pathFragments(category.id);
            const bool isLeaf = category.id.endsWith(QLatin1String("00")) && !category.id.endsWith(QLatin1String("0000"));
            QVERIFY2(!isLeaf || !fragments.isEmpty(), qPrintable(category.id));
            for (const KVO::BookingPathFragments& fragment : fragments) {
                const QString path = fragment.getPathFragment();
                const auto& forms = FormCatalog::instance().forms();
                QVERIFY2(std::any_of(forms.cbegin(), forms.cend(), [&](const std::unique_ptr<FormDef>& form) { return form->recordPath == path; }),
                         qPrintable(category.id + QLatin1Char(' ') + path));
            }
        }
        QVERIFY(KVO::BookingTaxCategory(QStringLiteral("2060400"), QString(), 0) == tree.at(1).getSubCategories().at(2).getSubCategories().at(3));

        const BookingRules& rules = BookingRules::builtIn();
        QVERIFY(rules.rules().size() > 20);
        for (const BookingRule& rule : rules.rules()) {
            if (!rule.relevant)
                continue;
            const BankingCategory* category = BankingCategories::find(rule.categoryId);
            QVERIFY2(category, qPrintable(rule.name));
            const bool isLeaf = std::none_of(BankingCategories::builtIn().cbegin(), BankingCategories::builtIn().cend(),
                                             [&](const BankingCategory& c) { return c.parentId == category->id; });
            QVERIFY2(isLeaf, qPrintable(rule.name));
        }
    }
};

FENU_TEST_MAIN(BookingTest)
#include "tst_booking.moc"
