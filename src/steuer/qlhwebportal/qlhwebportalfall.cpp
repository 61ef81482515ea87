/*
 * Writes the accepted rows of a portal member into the open case and brings the values that depend
 * on them into line. vn_qlhWriteMitgliedToFall filters the rows and hands the keys one by one to
 * vn_qlhWriteFieldToFall, in a fixed order: taxpayer, partner, bank. The single-field write stores
 * the value in its record and then runs the follow-up for that key, such as splitting the street
 * or finding the tax office. Follow-ups read what earlier keys stored, so the order matters. The
 * case is updated once, after the last key.
 */
#include "steuer/qlhwebportal/qlhwebportalfall.h"

#include "core/data/datentyp.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include "banking/validate.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/model/varlist.h"
#include "core/tax/finanzamt.h"
#include "core/text/streettext.h"
#include "interview/bundesland.h"
#include "interview/postleitzahl.h"
#include "interview/taxnumberformat.h"
#include "interview/taxnumberrecord.h"

#include <QDate>

#include <algorithm>

using M = KVO_QlhWebPortalMitglied;

namespace {

const QString kPerson = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kPartner = QStringLiteral("Aa_[M]\\Aa0006_");
const QString kBank = QStringLiteral("Ad_[M]\\Ad0020_");
const QString kTaxNumbers = QStringLiteral("Ad_[M]\\Ad0031_");

// Marital-status codes this write sets.
constexpr int kMarried = 1;
constexpr int kCivilPartnership = 5;
// Marriage was opened to couples of the same sex on this day; a civil
// partnership begun since is a marriage.
const QDate kSameSexMarriageSince(2017, 10, 1);

QString path(const QString& record, const QString& name) { return record + QLatin1Char('\\') + name; }

QString text(Steuer* steuer, const QString& record, const QString& name)
{
    return steuer->getValue(path(record, name)).DatenTyp2TextString(QString(), 0);
}

void setValue(Steuer* steuer, const QString& record, const QString& name, const DatenTyp& value)
{
    steuer->setValue(path(record, name), value);
}

// For these keys vn_qlhWriteFieldToFall first checks that the case is ready for a partner.
// M::TitelP is not among them; the message check in vn_qlhWriteMitgliedToFall names it separately.
bool isPartnerKey(const QString& key)
{
    return key == M::AnredeP || key == M::NNameP || key == M::VNameP || key == M::GebP || key == M::StIDP
           || key == M::StNrP;
}

// An identification number of eleven characters in groups of 2, 3, 3 and 3.
QString groupedIdNumber(QString value)
{
    // "12345678901" becomes "12 345 678 901". A value of another length comes back without its
    // blanks but ungrouped.
    value.remove(QLatin1Char(' '));
    if (value.size() != 11)
        return value;
    return QStringLiteral("%1 %2 %3 %4").arg(value.left(2), value.mid(2, 3), value.mid(5, 3), value.mid(8, 3));
}

// The taxpayer gets a partner: married, or in a civil partnership when both
// have the same salutation, since the day before the tax year when no date
// is known.
void setMaritalStatusForPartner(Steuer* steuer, const QString& partnerSalutation)
{
    // The codes 0 and 6 give way to a new status; another code is kept, along with its date and
    // text.
    const int code = steuer->getValue(path(kPerson, QStringLiteral("aa1_Familienstand"))).toInt();
    if (code != 0 && code != 6)
        return;
    const bool sameSexFlag = steuer->getValue(path(kPerson, QStringLiteral("aa1_GleichgeschlechtlicheEhe"))).toBool();
    int newCode = partnerSalutation == text(steuer, kPerson, QStringLiteral("aa1_Anrede")) && !sameSexFlag
                      ? kCivilPartnership
                      : kMarried;
    // The date is settled first because the comparison below needs a valid one. For the tax year
    // 2018 an unknown date becomes 31.12.2017, which is after 1.10.2017, so equal salutations give
    // married with the same-sex flag set. For 2017 it becomes 31.12.2016, and the civil
    // partnership stays.
    QDate since = steuer->getValue(path(kPerson, QStringLiteral("aa1_VerheiratetSeit"))).toDate();
    if (!since.isValid()) {
        since = QDate(GetGlobal()->getSteuerjahr_4() - 1, 12, 31);
        setValue(steuer, kPerson, QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(since));
    }
    if (newCode == kCivilPartnership && since >= kSameSexMarriageSince) {
        newCode = kMarried;
        setValue(steuer, kPerson, QStringLiteral("aa1_GleichgeschlechtlicheEhe"), DatenTyp(true));
    }
    setValue(steuer, kPerson, QStringLiteral("aa1_Familienstand"), DatenTyp(newCode));
    setValue(steuer, kPerson, QStringLiteral("aa1_FamilienstandString"),
             DatenTyp(newCode == kMarried ? QStringLiteral("verheiratet") : QStringLiteral("eingetragene Lebenspartnerschaft")));
}

// The partner lives at the taxpayer's address. (The partner's record keeps
// no combined house number: its form derives none.)
void copyAddressToPartner(Steuer* steuer)
{
    static const QList<QPair<QString, QString>> fields{
        {QStringLiteral("aa1_Strasse"), QStringLiteral("aa6_Strasse")},
        {QStringLiteral("aa1_Hausnummer"), QStringLiteral("aa6_Hausnummer")},
        {QStringLiteral("aa1_Postleitzahl"), QStringLiteral("aa6_Postleitzahl")},
        {QStringLiteral("aa1_Wohnort"), QStringLiteral("aa6_Wohnort")},
        {QStringLiteral("_aa1_Bundesland"), QStringLiteral("_aa6_Bundesland")},
    };
    // Overwrites the partner's address with what the taxpayer's record holds now, so the
    // taxpayer's street and postcode have to be written and their follow-ups run first.
    for (const auto& field : fields)
        setValue(steuer, kPartner, field.second, steuer->getValue(path(kPerson, field.first)));
}

// The combined street as its parts, and again as one text in our spelling.
void splitStreet(Steuer* steuer)
{
    const QString full = text(steuer, kPerson, QStringLiteral("aa1_Strasse_Zusammengesetzt"));
    if (full.isEmpty())
        return;
    QString street;
    QString number;
    QString suffix;
    QString addition;
    vn_splitFullStreet(full, &street, &number, &suffix, &addition);
    const QList<QPair<QString, QString>> parts{
        {QStringLiteral("aa1_Strasse"), street},
        {QStringLiteral("aa1_Hausnummer"), number},
        {QStringLiteral("aa1_Hausnummerzusatz"), suffix},
        {QStringLiteral("aa1_Adressergaenzung"), addition},
        {QStringLiteral("aa1_Strasse_Zusammengesetzt"), vn_mergeFullStreet(street, number, suffix, addition)},
        {QStringLiteral("aa1_HausnummerUndZusatz"), vn_mergeFullStreetNo(number, suffix)},
    };
    for (const auto& part : parts)
        setValue(steuer, kPerson, part.first, DatenTyp(part.second));
}

// The tax office of the owner's tax number (1 the taxpayer, 2 the spouse),
// read in the layout of the side's state, else of the case's.
void fillTaxOffice(Steuer* steuer, int owner)
{
    DatenBase* numbers = steuer->GetDB(kTaxNumbers);
    if (!numbers)
        return;
    const QString side = owner == 2 ? QStringLiteral("Frau") : Ad0031_::taxpayerSide(*numbers);
    bundeslandTYPE state = toBundeslandType(numbers->getValue(QStringLiteral("ad31_Bundesland.") + side).toInt());
    if (state == KEINBUNDESLAND)
        state = TaxNumberFormat::stateOfCase(*steuer);
    QString office;
    // When the number yields no tax office, the office data in the record stay unchanged.
    if (GetFinanzamtBezirkUnterscheidungAusStNr(
            numbers->getValue(QStringLiteral("ad31_Steuernummer.") + side).toQString(), state, office))
        Ad0031_::getFADaten(numbers, office, state, owner);
}

void clearHolderFlag(Steuer* steuer)
{
    if (steuer->GetDB(kBank))
        setValue(steuer, kBank, QStringLiteral("ad20_binSelberKontoinhaber"), DatenTyp(false));
}

// The IBAN without blanks, whether it is valid, and for a valid German one
// its bank code and account number with the bank's name and BIC.
void deriveFromIban(Steuer* steuer)
{
    // The entry itself stays as typed; the copy without blanks goes into a field of its own. The
    // validity flag is stored for an invalid IBAN too.
    const QString entered = text(steuer, kBank, QStringLiteral("ad20_IBAN_Eingabe"));
    setValue(steuer, kBank, QStringLiteral("ad20_IBAN"), DatenTyp(QString(entered).remove(QLatin1Char(' '))));
    const bool valid = KVO_Validate::checkIBAN(entered);
    setValue(steuer, kBank, QStringLiteral("ad20_IBANok"), DatenTyp(valid));
    QString bankCode;
    QString account;
    if (!valid || !KVO_Validate::getBLZundKontoFromIBAN(entered, bankCode, account))
        return;
    setValue(steuer, kBank, QStringLiteral("ad20_BLZ"), DatenTyp(bankCode));
    setValue(steuer, kBank, QStringLiteral("ad20_Kontonummer"), DatenTyp(account));
    QString name;
    QString bic;
    // A bank code that is not found leaves name and BIC as they are. A found one replaces a BIC
    // taken from the portal, because M::BBIC is written before M::BIBAN.
    if (GetBankFromBlz(bankCode, name, bic)) {
        setValue(steuer, kBank, QStringLiteral("ad20_KreditInstitut"), DatenTyp(name));
        setValue(steuer, kBank, QStringLiteral("ad20_BIC"), DatenTyp(bic));
    }
}

} // namespace

// True means that the value was written to its variable, or that it is an account holder who is
// the taxpayer and needs no write. The follow-ups run even when the key has no variable, so false
// does not prove that the case is untouched.
bool vn_qlhWriteFieldToFall(Steuer* steuer, const QString& key, const DiffDataMap& accepted)
{
    if (!steuer || !accepted.contains(key))
        return false;
    QString value = accepted.value(key).portalValue;
    bool hasPerson = steuer->GetDB(kPerson) != nullptr;

    // Without a partner record, the taxpayer's must exist. The marital status is set only if the
    // partner's salutation was accepted too, since that is compared with the taxpayer's; this is
    // why the function gets all accepted rows and not just its own.
    if (isPartnerKey(key) && !steuer->GetDB(kPartner)) {
        if (!hasPerson)
            return false;
        if (accepted.contains(M::AnredeP))
            setMaritalStatusForPartner(steuer, accepted.value(M::AnredeP).portalValue);
    }
    // An account holder with the taxpayer's name is not stored. Another name contradicts the flag
    // that the holder is the taxpayer, so the flag is cleared.
    if (key == M::BInh && hasPerson) {
        if (value == vn_qlhTaxpayerName(steuer).value_or(QString()))
            return true;
        clearHolderFlag(steuer);
    }
    if (key == M::StID || key == M::StIDP)
        value = groupedIdNumber(value);

    bool written = false;
    const QString record = vn_qlhFieldRecords().value(key);
    const QString variable = vn_qlhFieldVariables(steuer).value(key);
    if (!record.isEmpty() && !variable.isEmpty()) {
        DatenBase* base = steuer->GetDB(record, true);
        // The variable is split at the first dot: "ad31_Steuernummer.Frau" would give
        // "ad31_Steuernummer" and "Frau". Without a dot the second part is empty.
        Variable* var = base ? base->getVar(variable.section(QLatin1Char('.'), 0, 0),
                                            variable.section(QLatin1Char('.'), 1), true)
                             : nullptr;
        if (var) {
            var->DatenTypFromString(value, QString());
            if (DatenBase* owner = var->getRecord())
                owner->setEditingStatus(DatenBase::TakenOver, DatenBase::ViewNo());
            written = true;
        }
    }

    // A write may have made the taxpayer's record.
    hasPerson = steuer->GetDB(kPerson) != nullptr;
    // Copies the member number from the case, but only into an empty client number, so an existing
    // one is kept.
    if (key == M::MGNr && hasPerson && text(steuer, kPerson, QStringLiteral("aa1_Mandantennummer")).isEmpty())
        setValue(steuer, kPerson, QStringLiteral("aa1_Mandantennummer"),
                 DatenTyp(text(steuer, kPerson, QStringLiteral("aa1_QLHWebPortalMandantennummer"))));
    if (key == M::PLZ && hasPerson) {
        const QString postcode = text(steuer, kPerson, QStringLiteral("aa1_Postleitzahl"));
        // The current town goes into the lookup, and what comes back replaces it. The portal's own
        // town, M::Ort, is written after M::PLZ and so wins when it was accepted.
        QString town = text(steuer, kPerson, QStringLiteral("aa1_Wohnort"));
        QString country;
        bundeslandTYPE state = KEINBUNDESLAND;
        if (!postcode.isEmpty() && GetOrtUndLandFromPostleitzahl(postcode, town, country, state, nullptr, nullptr, nullptr)) {
            setValue(steuer, kPerson, QStringLiteral("aa1_Wohnort"), DatenTyp(town));
            setValue(steuer, kPerson, QStringLiteral("_aa1_Bundesland"), DatenTyp(int(state)));
        }
    }
    if (key == M::Str && hasPerson)
        splitStreet(steuer);
    if (key == M::StNr)
        fillTaxOffice(steuer, 1);
    if (key == M::StNrP && steuer->getValue(path(kTaxNumbers, QStringLiteral("ad31_hatAngabenGatte"))).toBool())
        fillTaxOffice(steuer, 2);
    if ((key == M::AnredeP || key == M::NNameP || key == M::VNameP || key == M::GebP) && hasPerson
        && steuer->GetDB(kPartner))
        copyAddressToPartner(steuer);
    // Repeated after the write, because clearHolderFlag does nothing while the case has no bank
    // record, and the write may just have made one.
    if (key == M::BInh && hasPerson && value != vn_qlhTaxpayerName(steuer).value_or(QString()))
        clearHolderFlag(steuer);
    if (key == M::BIBAN && steuer->GetDB(kBank))
        deriveFromIban(steuer);
    return written;
}

bool vn_qlhWriteMitgliedToFall(Steuer* steuer, const DiffDataMap& rows, QString* message)
{
    if (!steuer || rows.isEmpty() || !message)
        return false;
    DiffDataMap accepted;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->flag == DIFFDATA::kAccepted)
            accepted.insert(it.key(), *it);
    }
    for (const QString& key : {M::MGNr, M::Anrede, M::Titel, M::NName, M::VName, M::Geb, M::Tel, M::EMail, M::Str,
                               M::PLZ, M::Ort, M::StID, M::StNr})
        vn_qlhWriteFieldToFall(steuer, key, accepted);
    // Tested after the taxpayer's fields, because writing them may have created the record. The
    // salutation leads the partner keys so that the marital status is set before a write creates
    // the partner's record, after which that step is skipped.
    if (steuer->GetDB(kPerson)) {
        for (const QString& key : {M::AnredeP, M::TitelP, M::NNameP, M::VNameP, M::GebP, M::StIDP, M::StNrP})
            vn_qlhWriteFieldToFall(steuer, key, accepted);
    } else if (std::any_of(accepted.keyBegin(), accepted.keyEnd(),
                           [](const QString& key) { return isPartnerKey(key) || key == M::TitelP; })) {
        // Only when partner data were to be written: otherwise there is
        // nothing the user misses.
        *message = QStringLiteral("Die Daten vom $EHEPARTNER_UNBESTIMMT können erst importiert werden, wenn die Daten "
                                  "$des_STEUERPFLICHTIGEN eingegeben oder importiert worden sind.");
    }
    // The bank comes last, because the account holder is compared with the taxpayer's name, which
    // the keys above may just have changed.
    for (const QString& key : {M::BBIC, M::BIBAN, M::BInh})
        vn_qlhWriteFieldToFall(steuer, key, accepted);
    steuer->UpdateAll();
    // True also when no row was accepted or when the partner data were left out. In the latter
    // case *message is set, so the caller has to look at it as well.
    return true;
}
