#include "accounts/konten/kontoglobal.h"

#include "accounts/konten/kontenrahmen.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "interview/fieldcheck.h"
#include "kvoservices/notavailable/notavailable.h"

#include <climits>

#include <memory>

const char* const KontoGlobal::kBuchungen = "Kont_[M]\\Eur0000_";
const char* const KontoGlobal::kBuchung = "Eur0001_";

namespace {

const QString kKeeper = QStringLiteral("KontoGlobal");
const QString kKontKeeper = QStringLiteral("Kont_");
// The case property that keeps the day up to which bookings are locked.
const QString kLockedUntil = QStringLiteral("FestgeschriebenBis");

// The slot GetKontoGlobalExternal gave an object for last.
ProjektIndex& currentSlot()
{
    static ProjektIndex slot;
    return slot;
}

KontoGlobal* keptBy(Steuer* steuer)
{
    return steuer ? static_cast<KontoGlobal*>(steuer->recordKeeper(kKeeper)) : nullptr;
}

// The form's account field ("check=konto") takes only accounts of the chart.
const bool s_checksAccounts = [] {
    FieldCheck::installCheck(QStringLiteral("konto"), [](const QString& entry) {
        bool ok = false;
        const unsigned number = entry.toUInt(&ok);
        return ok && Kontenrahmen::instance().hasKonto(number) ? QString()
                                                               : QStringLiteral("Dieses Konto gibt es im Kontenrahmen nicht.");
    });
    return true;
}();

} // namespace

KontoGlobal::~KontoGlobal() = default;

KontoGlobal* KontoGlobal::install(ProjektIndex slot, std::unique_ptr<KontoGlobal> accounts)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return nullptr;
    return static_cast<KontoGlobal*>(steuer->addRecordKeeper(kKeeper, std::move(accounts)));
}

QDate KontoGlobal::getFestgeschriebenBis(bool* found) const
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    const DatenTyp kept = steuer ? steuer->property(kLockedUntil) : DatenTyp();
    const QDate date = kept.isEmptyValue() ? QDate() : kept.toDate();
    if (found)
        *found = date.isValid();
    return date;
}

void KontoGlobal::setFestgeschriebenBis(const QDate& date)
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer || !date.isValid())
        return;
    const QDate current = getFestgeschriebenBis(nullptr);
    if (current.isValid() && date <= current)
        return;
    steuer->setProperty(kLockedUntil, DatenTyp(date));
    steuer->SetSichernNoetig();
}

int KontoGlobal::regelmaessigBuchen(int, int)
{
    KvoServices::vn_notAvailable(QStringLiteral("KontoGlobal::regelmaessigBuchen"));
    return 0;
}

bool KontoGlobal::toggleJahresabschluss()
{
    KvoServices::vn_notAvailable(QStringLiteral("KontoGlobal::toggleJahresabschluss"));
    return false;
}

int Kont_::UebernahmeUstGst(int, int, bool)
{
    KvoServices::vn_notAvailable(QStringLiteral("Kont_::UebernahmeUstGst"));
    return 0;
}

Kont_* Steuer::Kont()
{
    if (auto* keeper = static_cast<Kont_*>(recordKeeper(kKontKeeper)))
        return keeper;
    return static_cast<Kont_*>(addRecordKeeper(kKontKeeper, std::make_unique<Kont_>()));
}

QVector<KategorieMitKonten> KontoGlobal::kategorienListe() const
{
    Q_UNUSED(s_checksAccounts)
    QVector<KategorieMitKonten> list;
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer)
        return list;
    const Kontenrahmen& chart = Kontenrahmen::instance();
    QHash<unsigned, EuroType> sums;
    if (DatenBase* bookings = steuer->GetDB(QLatin1String(kBuchungen))) {
        const QString entryName = QLatin1String(kBuchung);
        const int count = bookings->listEntryCount(entryName);
        for (int number = 1; number <= count; ++number) {
            const DatenBase* booking = bookings->listEntry(entryName, number);
            if (!booking)
                continue;
            const DatenTyp account = booking->getValue(QStringLiteral("eur1_Konto"));
            const EuroType amount(booking->getValue(QStringLiteral("eur1_Betrag")).toDouble());
            if (account.isEmptyValue() || amount.isZero())
                continue;
            const Kontenrahmen::Kategorie* category = chart.kategorieOf(account.toUnsigned());
            if (!category) {
                vn_logWarning(QStringLiteral("Buchung %1 auf einem Konto außerhalb des Kontenrahmens bleibt unberücksichtigt").arg(number));
                continue;
            }
            sums[account.toUnsigned()] += category->einnahmen ? -amount : amount;
        }
    }
    for (const Kontenrahmen::Kategorie& category : chart.kategorien()) {
        KategorieMitKonten entry{category.nummer, category.name, {}};
        for (const Kontenrahmen::KontoDef& account : category.konten)
            entry.konten.append({account.nummer, account.name, sums.value(account.nummer)});
        list.append(entry);
    }
    return list;
}

void KontoGlobal::getKategorienListe(QVector<KategorieMitKonten>& kategorien)
{
    kategorien.clear();
    if (const KontoGlobal* current = keptBy(GetSteuerPtr(currentSlot())))
        kategorien = current->kategorienListe();
}

KontoGlobal* GetKontoGlobalExternal(ProjektIndex index, bool)
{
    currentSlot() = ProjektIndex();
    Steuer* steuer = GetSteuerPtr(index);
    if (!steuer)
        return nullptr;
    currentSlot() = index;
    if (KontoGlobal* kept = keptBy(steuer))
        return kept;
    auto made = std::make_unique<KontoGlobal>(index);
    made->setSteuerjahr(steuer->taxYear());
    return static_cast<KontoGlobal*>(steuer->addRecordKeeper(kKeeper, std::move(made)));
}

KontoGlobal* GetKontoGlobal(ProjektIndex index, bool create)
{
    return GetKontoGlobalExternal(index, create);
}

void KontoGlobal::Clear()
{
    m_cashAccount = 0;
    m_chartName.clear();
    m_yearEndClosing = 0;
    m_vatLiable = false;
}

void KontoGlobal::saldoVortraegeNachtragen(int)
{
    KvoServices::vn_notAvailable(QStringLiteral("KontoGlobal::saldoVortraegeNachtragen"));
}

namespace {

bool hasBookings(const KategorieMitKonten& category)
{
    for (const Konto& account : category.konten) {
        if (!account.betrag.isNull() && !account.betrag.isZero())
            return true;
    }
    return false;
}

QString listEntry(unsigned number, const QString& name)
{
    return QStringLiteral("%1 %2").arg(number).arg(name);
}

} // namespace

void KontoGlobal::fillAccountClasses(QStringList* list, int filter, bool onlyActive) const
{
    if (!list)
        return;
    for (const KategorieMitKonten& category : kategorienListe()) {
        if ((filter != 0 && category.nummer != unsigned(filter)) || (onlyActive && !hasBookings(category)))
            continue;
        list->append(listEntry(category.nummer, category.name));
    }
}

void KontoGlobal::fillAccounts(QStringList* list, const QString& von, const QString& bis, int filter,
                               bool onlyActive) const
{
    if (!list)
        return;
    const unsigned from = von.trimmed().isEmpty() ? 0 : von.trimmed().toUInt();
    const unsigned to = bis.trimmed().isEmpty() ? UINT_MAX : bis.trimmed().toUInt();
    for (const KategorieMitKonten& category : kategorienListe()) {
        if (filter != 0 && category.nummer != unsigned(filter))
            continue;
        for (const Konto& account : category.konten) {
            const bool booked = !account.betrag.isNull() && !account.betrag.isZero();
            if (account.nummer >= from && account.nummer <= to && (!onlyActive || booked))
                list->append(listEntry(account.nummer, account.name));
        }
    }
}

void KontoGlobal::searchForAccount(ulong& kontonummer, const QString& text, const QString& where,
                                   const QString& method, bool nextMatch) const
{
    const ulong after = nextMatch ? kontonummer : 0;
    const bool byNumber = where.compare(QLatin1String("nummer"), Qt::CaseInsensitive) == 0;
    const bool fromStart = method.compare(QLatin1String("beginnt"), Qt::CaseInsensitive) == 0;
    kontonummer = 0;
    for (const KategorieMitKonten& category : kategorienListe()) {
        for (const Konto& account : category.konten) {
            if (nextMatch && account.nummer <= after)
                continue;
            const QString field = byNumber ? QString::number(account.nummer) : account.name;
            const bool match = fromStart ? field.startsWith(text, Qt::CaseInsensitive)
                                         : field.contains(text, Qt::CaseInsensitive);
            if (match && (kontonummer == 0 || account.nummer < kontonummer))
                kontonummer = account.nummer;
        }
    }
}

void KontoGlobal::kontParser(const QString& query, bool, QString& result, int& type) const
{
    type = 1;
    if (query == QLatin1String("USTPFLICHT")) {
        result = m_vatLiable ? QStringLiteral("1") : QStringLiteral("0");
    } else if (query == QLatin1String("KASSENKONTO")) {
        result = QString::number(m_cashAccount);
    } else if (query == QLatin1String("KONTENPLAN")) {
        result = m_chartName;
        type = 2;
    } else if (query == QLatin1String("JAHRESABSCHLUSS")) {
        result = QString::number(m_yearEndClosing);
    } else if (query == QLatin1String("STEUERJAHR")) {
        result = QString::number(m_taxYear);
    } else {
        result.clear();
        type = 0;
        vn_logWarning(QStringLiteral("KontoGlobal::kontParser: unbekannte Abfrage %1").arg(query));
    }
}
