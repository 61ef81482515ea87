/*
 * Turns a portal member into a keyed text record and back, and compares two such records. One
 * static field table drives the work: the caption, record and variable maps are derived from it,
 * and they decide which keys are read, exported or compared. An answer runs through
 * vn_qlhReadMitgliedListe and fromXml into a record, while fromFall fills the same kind of record
 * from the case. vn_qlhCollectDifferences then joins both into rows for the user. The case is only
 * read here. The derived maps are built on first use and kept, so they must not be asked for
 * before the constants below are initialised.
 */
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/varlist.h"
#include "core/params/testmode.h"
#include "core/text/checkedreader.h"
#include "interview/fieldcheck.h"
#include "interview/taxnumberrecord.h"
#include "steuer/qlhwebportal/qlhwebportal.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTextCodec>

// The stringised name is the constant's text and also the XML tag in requests and answers, so
// renaming a key here changes the exchange format.
#define QLH_KEY(name) const QString KVO_QlhWebPortalMitglied::name = QStringLiteral(#name);
QLH_KEY(MGNr) QLH_KEY(RNr) QLH_KEY(Anrede) QLH_KEY(Titel) QLH_KEY(NName) QLH_KEY(VName) QLH_KEY(Geb) QLH_KEY(Str)
QLH_KEY(PLZ) QLH_KEY(Ort) QLH_KEY(Tel) QLH_KEY(EMail) QLH_KEY(StID) QLH_KEY(BInh) QLH_KEY(BKto) QLH_KEY(BInst)
QLH_KEY(BBLZ) QLH_KEY(BIBAN) QLH_KEY(BBIC) QLH_KEY(StNr) QLH_KEY(FAmt) QLH_KEY(AnredeP) QLH_KEY(TitelP)
QLH_KEY(NNameP) QLH_KEY(VNameP) QLH_KEY(GebP) QLH_KEY(StIDP) QLH_KEY(StNrP) QLH_KEY(BMG) QLH_KEY(VV)
#undef QLH_KEY

namespace {

using M = KVO_QlhWebPortalMitglied;

const QString kPerson = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kPartner = QStringLiteral("Aa_[M]\\Aa0006_");
const QString kBank = QStringLiteral("Ad_[M]\\Ad0020_");
const QString kTaxNumbers = QStringLiteral("Ad_[M]\\Ad0031_");

// The developer test flag that shows each difference's key beside its caption.
constexpr quint32 kShowKeysFlag = 4;

// One field of the exchange: key, caption, record path and variable ("" for
// the fields that are only captions).
struct FieldRow
{
    QString key;
    QString caption;
    // Left empty, it keeps the key out of vn_qlhFieldRecords, and with that out of fromXml and
    // fromFall.
    QString record;
    // A dot separates the variable from its sub-value; caseVariable splits it there.
    QString variable;
};

// The order of the rows has no effect, as the maps made from them sort by key. BKto, BBLZ, BMG and
// VV have no record, which leaves 26 of the 30 keys exchanged with the case. A new field needs its
// key constant and a row here.
const QList<FieldRow>& fieldRows()
{
    static const QList<FieldRow> rows{
        {M::MGNr, QStringLiteral("MG-Nr."), kPerson, QStringLiteral("aa1_QLHWebPortalMandantennummer")},
        {M::RNr, QStringLiteral("Referenz-Nr."), kPerson, QStringLiteral("aa1_QLHWebPortalReferenzID")},
        {M::Anrede, QStringLiteral("Anrede des Mitgliedes"), kPerson, QStringLiteral("aa1_Anrede")},
        {M::Titel, QStringLiteral("Titel des Mitgliedes"), kPerson, QStringLiteral("aa1_Titel")},
        {M::NName, QStringLiteral("Name des Mitgliedes"), kPerson, QStringLiteral("aa1_Name")},
        {M::VName, QStringLiteral("Vorname des Mitgliedes"), kPerson, QStringLiteral("aa1_Vorname")},
        {M::Geb, QStringLiteral("Geburtsdatum des Mitgliedes"), kPerson, QStringLiteral("aa1_Geburtsdatum")},
        {M::Str, QStringLiteral("Straße"), kPerson, QStringLiteral("aa1_Strasse_Zusammengesetzt")},
        {M::PLZ, QStringLiteral("Postleitzahl"), kPerson, QStringLiteral("aa1_Postleitzahl")},
        {M::Ort, QStringLiteral("Wohnort"), kPerson, QStringLiteral("aa1_Wohnort")},
        {M::Tel, QStringLiteral("Telefon privat"), kPerson, QStringLiteral("aa1_Telefon")},
        {M::EMail, QStringLiteral("E-Mail"), kPerson, QStringLiteral("aa1_eMail")},
        {M::StID, QStringLiteral("SteuerID"), kPerson, QStringLiteral("aa1_IdentifikationsnummerString")},
        {M::BInh, QStringLiteral("Inhaber der Bankverbindung"), kBank, QStringLiteral("ad20_anderePerson")},
        {M::BKto, QStringLiteral("Kontonummer"), QString(), QString()},
        {M::BInst, QStringLiteral("Bank"), kBank, QStringLiteral("ad20_KreditInstitut")},
        {M::BBLZ, QStringLiteral("BLZ"), QString(), QString()},
        {M::BIBAN, QStringLiteral("IBAN"), kBank, QStringLiteral("ad20_IBAN_Eingabe")},
        {M::BBIC, QStringLiteral("BIC"), kBank, QStringLiteral("ad20_BIC")},
        {M::StNr, QStringLiteral("Steuernummer"), kTaxNumbers, QStringLiteral("ad31_Steuernummer.Beide")},
        {M::FAmt, QStringLiteral("Finanzamt"), kTaxNumbers, QStringLiteral("ad31_Finanzamt.Beide")},
        {M::AnredeP, QStringLiteral("Anrede des Partners"), kPartner, QStringLiteral("aa6_Anrede")},
        {M::TitelP, QStringLiteral("Titel des Partners"), kPartner, QStringLiteral("aa6_Titel")},
        {M::NNameP, QStringLiteral("Name des Partners"), kPartner, QStringLiteral("aa6_abweichenderFName")},
        {M::VNameP, QStringLiteral("Vorname des Partners"), kPartner, QStringLiteral("aa6_Vorname")},
        {M::GebP, QStringLiteral("Geburtsdatum des Partners"), kPartner, QStringLiteral("aa6_Geburtsdatum")},
        {M::StIDP, QStringLiteral("SteuerID des Partners"), kPartner, QStringLiteral("aa6_IdentifikationsnummerString")},
        {M::StNrP, QStringLiteral("Steuernummer des Partners"), kTaxNumbers, QStringLiteral("ad31_Steuernummer.Frau")},
        {M::BMG, QStringLiteral("BMG"), QString(), QString()},
        {M::VV, QStringLiteral("Vermietung/Verpachtung"), QString(), QString()},
    };
    return rows;
}

// One column of the field table by key, for the fields that have it.
QMap<QString, QString> column(QString FieldRow::*part)
{
    QMap<QString, QString> map;
    for (const FieldRow& row : fieldRows()) {
        // Empty cells are skipped rather than stored, so contains() on the finished map tells
        // whether a field has that column at all.
        if (!(row.*part).isEmpty())
            map.insert(row.key, row.*part);
    }
    return map;
}

// A variable of the case by record path and name ("name.Sub" for a
// sub-value); null when the record or the variable is missing.
Variable* caseVariable(Steuer* steuer, const QString& record, const QString& variable, bool create)
{
    DatenBase* base = steuer ? steuer->GetDB(record, create) : nullptr;
    if (!base)
        return nullptr;
    // "ad31_Steuernummer.Frau" is asked for as "ad31_Steuernummer" with sub-value "Frau"; a name
    // without a dot gives an empty sub-value. Both callers in this namespace pass create as false,
    // because they only read.
    return base->getVar(variable.section(QLatin1Char('.'), 0, 0), variable.section(QLatin1Char('.'), 1), create);
}

// A missing variable and an empty one both come back as empty text. Where the difference matters,
// as for the account holder in fromFall, caseVariable has to be used directly.
QString caseText(Steuer* steuer, const QString& record, const QString& variable)
{
    const Variable* var = caseVariable(steuer, record, variable, false);
    return var ? var->getDatenTyp().DatenTyp2TextString(QString(), 0) : QString();
}

bool isSalutation(const QString& key) { return key == M::Anrede || key == M::AnredeP; }
bool isBirthDate(const QString& key) { return key == M::Geb || key == M::GebP; }

QString cleanedValue(const QString& key, QString value)
{
    // An unusable value stays as an empty one: the key remains present.
    if (isSalutation(key) && value != QLatin1String("Herr") && value != QLatin1String("Frau"))
        return QStringLiteral("");
    // "01.02.1980 00:00:00" loses its time part and is kept as "01.02.1980", while "1.2.1980"
    // becomes empty. Only the form is tested, so "31.02.1980" passes here and is left to the date
    // check in vn_qlhCollectDifferences.
    if (isBirthDate(key)) {
        static const QString midnight = QStringLiteral(" 00:00:00");
        static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
        if (value.endsWith(midnight))
            value.remove(midnight);
        if (!date.match(value).hasMatch())
            return QStringLiteral("");
    }
    return value;
}

// A value as character data; "]]>" ends one section and opens the next.
QString characterData(QString value)
{
    // This has to run before the wrapping, or the section's own end mark would be split too. A
    // value of "a]]>b" is divided after "a]]", with ">b" in a second section; a parser joins the
    // two back into the original text.
    value.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[%1]]>").arg(value);
}

QString fieldLine(const QString& key, const QString& value)
{
    // The two-argument form of arg() fills both places in one pass, so a "%1" or "%2" inside a
    // value is not replaced again. The key is not escaped and must be a valid tag name.
    return QStringLiteral("      <%1>%2</%1>\n").arg(key, characterData(value));
}

QString document(const QString& lines)
{
    return QStringLiteral("<MGListe>\n   <MG>\n") + lines + QStringLiteral("   </MG>\n</MGListe>\n");
}

} // namespace

const QMap<QString, QString>& vn_qlhFieldCaptions()
{
    static const QMap<QString, QString> captions = column(&FieldRow::caption);
    return captions;
}

const QMap<QString, QString>& vn_qlhFieldRecords()
{
    static const QMap<QString, QString> records = column(&FieldRow::record);
    return records;
}

QMap<QString, QString> vn_qlhFieldVariables(Steuer* steuer)
{
    static const QMap<QString, QString> ofBoth = column(&FieldRow::variable);
    // Works on a copy, because the static map is shared by all calls and must keep the common
    // entries for cases without separate numbers.
    QMap<QString, QString> variables = ofBoth;
    const DatenBase* numbers = steuer ? steuer->GetDB(kTaxNumbers) : nullptr;
    // Only the answer "Mann" switches the tax number and tax office to the first person. Without a
    // case or a tax number record, or with another answer, the ".Beide" entries stay. The
    // partner's number is read from ".Frau" either way.
    if (numbers && Ad0031_::taxpayerSide(*numbers) == QLatin1String("Mann")) {
        variables.insert(M::StNr, QStringLiteral("ad31_Steuernummer.Mann"));
        variables.insert(M::FAmt, QStringLiteral("ad31_Finanzamt.Mann"));
    }
    return variables;
}

std::optional<QString> vn_qlhTaxpayerName(Steuer* steuer)
{
    // No record gives no value, whereas a record with both names empty gives an empty string;
    // fromFall stores the second but not the first.
    if (!steuer || !steuer->GetDB(kPerson))
        return std::nullopt;
    QStringList parts;
    for (const QString& name : {QStringLiteral("aa1_Vorname"), QStringLiteral("aa1_Name")}) {
        const QString part = caseText(steuer, kPerson, name);
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

KVO_QlhWebPortalMitglied KVO_QlhWebPortalMitglied::fromXml(const QDomNode& element)
{
    KVO_QlhWebPortalMitglied member;
    if (!element.isElement())
        return member;
    const QMap<QString, QString>& exchanged = vn_qlhFieldRecords();
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = child.tagName();
        // Tags without a case record are dropped. An empty element still stores its key, so a
        // member whose values are all empty does not count as isEmpty(). When a tag is repeated,
        // the last one wins.
        if (exchanged.contains(key))
            member.m_values.insert(key, cleanedValue(key, child.text().trimmed()));
    }
    return member;
}

KVO_QlhWebPortalMitglied KVO_QlhWebPortalMitglied::fromFall(Steuer* steuer)
{
    KVO_QlhWebPortalMitglied member;
    if (!steuer)
        return member;
    const QMap<QString, QString> variables = vn_qlhFieldVariables(steuer);
    const QMap<QString, QString>& records = vn_qlhFieldRecords();
    for (auto it = records.begin(); it != records.end(); ++it) {
        // A missing variable leaves its key out of the member. Empty texts are not stored either,
        // except possibly for the account holder.
        const Variable* var = caseVariable(steuer, it.value(), variables.value(it.key()), false);
        if (!var)
            continue;
        const QString text = var->getDatenTyp().DatenTyp2TextString(QString(), 0);
        if (!text.isEmpty())
            member.m_values.insert(it.key(), text);
        else if (it.key() == BInh) {
            // An empty holder variable means that the taxpayer holds the account, so the name
            // stands in for it. Without this, a portal answer naming the taxpayer would show up as
            // a difference.
            if (const std::optional<QString> name = vn_qlhTaxpayerName(steuer))
                member.m_values.insert(BInh, *name);
        }
    }
    return member;
}

QString KVO_QlhWebPortalMitglied::toExportXml(QString* missing) const
{
    if (!missing)
        return QString();
    QStringList absent;
    // An absent key and an empty value count alike as missing. The member number is not mandatory.
    // *missing is written only on failure, so a caller should pass in an empty string.
    for (const QString& key : {Anrede, NName, VName, Geb, Str, PLZ, Ort, Tel}) {
        if (m_values.value(key).isEmpty())
            absent.append(vn_qlhFieldCaptions().value(key));
    }
    if (!absent.isEmpty()) {
        *missing = QStringLiteral("Folgende Angaben fehlen noch:\n\n") + absent.join(QLatin1Char('\n'));
        return QString();
    }
    // The request travels as Windows-1252: a value it cannot carry would
    // reach the portal changed.
    QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    QString lines;
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        // setValue accepts all 30 keys, but BKto and BBLZ are not sent; BMG and VV are let through
        // although they have no case record.
        if (!vn_qlhFieldRecords().contains(it.key()) && it.key() != BMG && it.key() != VV)
            continue;
        // Only an empty member number is left out. Other empty values do go out, as empty
        // elements.
        if (it.key() == MGNr && it.value().isEmpty())
            continue;
        // The first value that cannot be encoded ends the export, and the lines gathered so far
        // are discarded.
        if (!codec->canEncode(it.value())) {
            *missing = QStringLiteral("Die Angabe \"%1\" enthält Zeichen, die das QLH WebPortal nicht annimmt.")
                           .arg(vn_qlhFieldCaptions().value(it.key()));
            return QString();
        }
        lines += fieldLine(it.key(), it.value());
    }
    return document(lines);
}

QString KVO_QlhWebPortalMitglied::toLookupRequest() const
{
    return vn_qlhRequestOneField(value(MGNr), value(RNr));
}

QString KVO_QlhWebPortalMitglied::toDisplayText(bool forFilter) const
{
    if (isEmpty())
        return QString();
    const QString number = value(MGNr).isEmpty() ? QStringLiteral("<leer>") : value(MGNr);
    // With only one of the two names present, no comma or blank is added between them. With
    // neither, the text ends after the separator, as in "123 - ".
    QString name = value(NName);
    if (name.isEmpty())
        name = value(VName);
    else if (!value(VName).isEmpty())
        name += (forFilter ? QStringLiteral(" ") : QStringLiteral(", ")) + value(VName);
    return number + (forFilter ? QStringLiteral(" ") : QStringLiteral(" - ")) + name;
}

bool KVO_QlhWebPortalMitglied::setValue(const QString& key, const QString& value)
{
    // The caption map serves as the list of valid keys because it alone covers all 30. Values are
    // stored as given, without the cleaning that fromXml applies.
    if (!vn_qlhFieldCaptions().contains(key))
        return false;
    m_values.insert(key, value);
    return true;
}

QString vn_qlhRequestOneField(const QString& memberNumber, const QString& referenceNumber)
{
    // The reference number counts only for this test. When it is the only number present, the
    // request holds an "MG" element without any field.
    if (memberNumber.isEmpty() && referenceNumber.isEmpty())
        return QString();
    return document(memberNumber.isEmpty() ? QString() : fieldLine(M::MGNr, memberNumber));
}

QString vn_qlhLookupRequestFromFall(Steuer* steuer)
{
    return vn_qlhRequestOneField(caseText(steuer, kPerson, QStringLiteral("aa1_QLHWebPortalMandantennummer")),
                                 caseText(steuer, kPerson, QStringLiteral("aa1_QLHWebPortalReferenzID")));
}

QList<KVO_QlhWebPortalMitglied> vn_qlhReadMitgliedListe(const QString& answer)
{
    QList<KVO_QlhWebPortalMitglied> members;
    QDomDocument document;
    // An answer that cannot be read gives an empty list, which importMitglied reports in the same
    // way as an answer without members.
    if (!KvoPlatformApi::CheckedReader::readXml(answer, KVO_QlhWebPortal::kMaxAnswerBytes, &document))
        return members;
    // Finds "MG" elements at any depth, so the name of the enclosing element is not checked.
    const QDomNodeList elements = document.elementsByTagName(QStringLiteral("MG"));
    for (int i = 0; i < elements.size(); ++i) {
        const KVO_QlhWebPortalMitglied member = KVO_QlhWebPortalMitglied::fromXml(elements.item(i));
        // Drops elements that contain none of the exchanged tags.
        if (!member.isEmpty())
            members.append(member);
    }
    return members;
}

DiffDataMap vn_qlhCollectDifferences(const KVO_QlhWebPortalMitglied& portal, const KVO_QlhWebPortalMitglied& fall)
{
    DiffDataMap rows;
    // Both sides' keys are needed: a field held only by the case must also appear as a difference,
    // with an empty portal value.
    QStringList keys = portal.keys();
    for (const QString& key : fall.keys()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    // With the flag set, the caption "IBAN" becomes "IBAN (BIBAN)".
    const bool showKeys = vn_getTestFlags() & kShowKeysFlag;
    for (const QString& key : keys) {
        if (key == M::RNr)
            continue;
        const QString portalValue = portal.value(key);
        const QString caseValue = fall.value(key);
        // Blanks at the ends are ignored for the comparison only; the row keeps both values as
        // they are. An absent key reads as a null string and so equals an empty value, which means
        // that an empty portal element makes no row when the case has nothing either.
        if (portalValue.trimmed() == caseValue.trimmed())
            continue;
        DIFFDATA row;
        row.caption = vn_qlhFieldCaptions().value(key);
        if (showKeys)
            row.caption += QStringLiteral(" (%1)").arg(key);
        row.portalValue = portalValue;
        row.caseValue = caseValue;
        // Only a birth date that is present is checked. One that fromXml has emptied appears as a
        // plain difference against the case's date, without a reason.
        if (isBirthDate(key) && !portalValue.isEmpty())
            row.invalidReason = FieldCheck::dateProblem(portalValue);
        rows.insert(key, row);
    }
    return rows;
}
