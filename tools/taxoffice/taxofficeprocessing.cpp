/*
 * Plays a tax office on local files: it takes filings and objections from folders, waits out a
 * random delay, then rejects, files, assesses or acknowledges them. A round in process() loads the
 * state, adds an entry for each new file, answers the waiting entries that are due and saves the
 * state again. For an income tax return, answer() checks the file, computes the tax in a scratch
 * case with the office's rules applied, and may write a notice. State passes between calls only
 * through state.json, so release() and amend() load, change and save the whole list. Rules and
 * delays come from office.json, with built-in defaults.
 */
#include "taxoffice/taxofficeprocessing.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/tax/steuernummer.h"
#include "elster/api/elsterservice.h"
#include "elster/api/steuerbescheid.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/notices/bescheidvariablen.h"
#include "elster/taxoffice/taxofficeanswer.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/taxoffice/taxofficeobjection.h"
#include "elster/taxoffice/taxofficereception.h"
#include "elster/taxoffice/taxofficesubmission.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// 16 << 20 is 16 MiB, the read limit for state.json, which gains an entry per taken file. The
// settings are held to 256 KiB.
constexpr qint64 kMaxStateBytes = 16 << 20;
constexpr qint64 kMaxSettingsBytes = 256 * 1024;
const QString kNoticeSource = QStringLiteral("Finanzamt");

// QString::number ignores the locale, so the text has a decimal point and two places: 11000
// becomes "110.00". The same form goes into the explanations and into state.json.
QString amountText(qint64 cents)
{
    return QString::number(double(cents) / 100.0, 'f', 2);
}

// Expects a decimal point: "110.50" gives 11050, while "110,50" or an empty text sets ok to false.
// Rounding is needed because a product such as 0.29 * 100 can land just below 29, and cutting it
// off would lose a cent.
qint64 centsOf(const QString& text, bool* ok)
{
    const double euros = text.toDouble(ok);
    return qRound64(euros * 100.0);
}

// Splits at the last backslash: "N_[M]\N0002_\n2_Arbeitsmittel" is the field "n2_Arbeitsmittel" of
// the record "N_[M]\N0002_". The result is null for a path without a record part and for an
// unknown record, so callers must check it or have checked the path before.
const FieldDef* fieldOfPath(const FormCatalog& catalog, const QString& path)
{
    const int cut = path.lastIndexOf(QLatin1Char('\\'));
    const RecordDef* record = cut > 0 ? catalog.record(path.left(cut)) : nullptr;
    return record ? record->field(path.mid(cut + 1)) : nullptr;
}

// A rule written for [M] also covers the same path with [F]. It does not work the other way round:
// a rule written for [F] matches that path alone. The copy is needed because replace() changes the
// string it is called on.
bool ruleApplies(const TaxOfficeSettings::Rule& rule, const QString& path)
{
    return rule.field == path || QString(rule.field).replace(QLatin1String("[M]"), QLatin1String("[F]")) == path;
}

// A filing the filer marked as a test or signed with the office's test
// certificate.
bool isTestFiling(const TaxOfficeFolder& folder, const TaxOfficeSubmission& submission)
{
    return submission.test || TaxOfficeCertificates::isTestCertificate(folder, submission.certificate);
}

// The value after the office's rules, with the explanations of what changed.
qint64 adjusted(const TaxOfficeSettings& settings, const QString& path, qint64 cents, QStringList* explanations)
{
    // Rules run in the order of the settings, each on the result of the one before. With 20000
    // cents, "reduce" by 50 gives 10000, and a following "cap" of 11000 then leaves it there.
    // Integer division cuts the deduction down to whole cents: 999 reduced by 33 percent loses 329
    // and leaves 670.
    qint64 result = cents;
    for (const TaxOfficeSettings::Rule& rule : settings.rules) {
        if (!ruleApplies(rule, path))
            continue;
        if (rule.action == QLatin1String("deny"))
            result = 0;
        else if (rule.action == QLatin1String("cap"))
            result = qMin(result, rule.amountCents);
        else if (rule.action == QLatin1String("reduce"))
            result = result - result * rule.percent / 100;
        if (result != cents)
            explanations->append(QStringLiteral("%1 (erklärt: %2 €, anerkannt: %3 €)")
                                     .arg(rule.explanation, amountText(cents), amountText(result)));
    }
    return result;
}

// A number that already has 13 digits is used as it is. Another one is converted by trying states
// until one accepts it, and if none does, the filed text is returned unchanged.
QString elsterTaxNumber(const TaxOfficeSubmission& submission)
{
    static const QRegularExpression thirteenDigits(QStringLiteral("^[0-9]{13}$"));
    if (thirteenDigits.match(submission.steuernummer).hasMatch())
        return submission.steuernummer;
    // The states named in the filing come first, because the first successful conversion wins and
    // a number could fit the format of more than one state. States 1 to 16 follow as a fallback,
    // so a state may be tried twice, which costs only time.
    QList<int> states;
    for (auto it = submission.values.cbegin(); it != submission.values.cend(); ++it) {
        if (it.key().contains(QLatin1String("ad31_Bundesland")) || it.key().contains(QLatin1String("_aa1_Bundesland")))
            states.append(it.value().toInt());
    }
    for (int state = 1; state <= 16; ++state)
        states.append(state);
    for (int state : states) {
        QString elster;
        // toInt() gives 0 for a value that is not a number, so entries outside 1 to 16 are passed
        // over here.
        if (state >= 1 && state <= 16
            && KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(submission.steuernummer, state, elster))
            return elster;
    }
    return submission.steuernummer;
}

// The notice's value of a notice variable from the computation.
ElsterAPI::SteuerbescheidRecord recordOf(const BescheidVariablenDef& def, const TSteuer& steuer)
{
    // A variable that the computation lacks or left empty gives an empty record, which assess()
    // leaves out of the notice. The letter passed along goes with the type of the value: 'B' a
    // double, 'G' an integer, 'T' a text.
    const SteuerVariable* variable = steuer.findVar(def.taxVariable);
    if (!variable || variable->isEmptyValue())
        return ElsterAPI::SteuerbescheidRecord();
    switch (def.kind()) {
    case BescheidVariablenDef::Amount:
        return ElsterAPI::SteuerbescheidRecord(def.record, 'B', variable->toEuro().toDouble());
    case BescheidVariablenDef::Integer:
        return ElsterAPI::SteuerbescheidRecord(def.record, 'G', qlonglong(variable->toDouble()));
    case BescheidVariablenDef::Text:
        return ElsterAPI::SteuerbescheidRecord(def.record, 'T', variable->toQString());
    }
    return ElsterAPI::SteuerbescheidRecord();
}

// What assess() hands back: the records for the notice and the amount for the state entry. The
// amount has the opposite sign of the computed Erstattung, so an Erstattung of 250.50 gives
// -25050.
struct Assessment
{
    ElsterAPI::SteuerbescheidData data;
    qint64 amountCents = 0;
};

// Assesses the submission in a scratch case of a free slot.
bool assess(const TaxOfficeSubmission& submission, const TaxOfficeSettings& settings, const FormCatalog& catalog,
            int changes, const QDateTime& now, Assessment* assessment, QString* problem)
{
    // The submission must have passed rejectionReasons() first. The loop below uses each field
    // without a null check and converts each value without an error path, and it is that check
    // which turns away unknown fields and unparsable values. Once the case exists, each way out
    // has to release the slot with DeleteSteuerPtr().
    const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = slot.isValid() ? vn_neuesProjekt(slot) : nullptr;
    if (!steuer) {
        *problem = QStringLiteral("Kein freier Platz für die Berechnung.");
        return false;
    }
    QStringList explanations;
    for (auto it = submission.values.cbegin(); it != submission.values.cend(); ++it) {
        const FieldDef* field = fieldOfPath(catalog, it.key());
        DatenTyp value = DatenTyp::fromStorageText(char(field->typ), it.value());
        if (field->typ == DatenTyp::Amount) {
            // Rules work on whole cents, so the amount is rounded before it is compared. The value
            // is replaced only if a rule changed it; otherwise the case gets it just as it was
            // filed.
            const qint64 cents = qRound64(value.toDouble() * 100.0);
            const qint64 recognised = adjusted(settings, it.key(), cents, &explanations);
            if (recognised != cents)
                value = DatenTyp::amount(double(recognised) / 100.0);
        }
        steuer->setValue(it.key(), value);
    }
    // Has to follow the last setValue() and come before the computation, so that the case is
    // updated with all filed values at once.
    steuer->UpdateAll();
    ZeigeSteuer* shown = slot.getSteuerberechnungPtr();
    TSteuer* computed = shown ? shown->SteuerBerechnung(true) : nullptr;
    // With this VeranlagungsartAbgabe the computation holds separate parts: owner 2 takes part 4,
    // another owner than 3 takes part 3. Owner 3 keeps the whole computation, and so does a filing
    // whose part is missing.
    if (computed && submission.owner != 3 && computed->VeranlagungsartAbgabe == 8) {
        if (TSteuer* part = computed->MultiSteuerPtr[submission.owner == 2 ? 4 : 3])
            computed = part;
    }
    if (!computed) {
        DeleteSteuerPtr(slot);
        *problem = QStringLiteral("Die Steuer konnte nicht berechnet werden.");
        return false;
    }
    using ElsterAPI::SteuerbescheidData;
    using ElsterAPI::SteuerbescheidRecord;
    SteuerbescheidData data;
    data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kSteuernummer, 'T', elsterTaxNumber(submission)));
    data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kBescheiddatum, 'D', now.date()));
    data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kUebermittlungsZeitpunkt, 'Z', now));
    // The sign is turned and the value rounded once here. The notice's Festsetzungsbetrag is then
    // derived from these cents, so notice and state entry show the same amount.
    assessment->amountCents = -qRound64(computed->Erstattung * 100.0);
    data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kFestsetzungsbetrag, 'B',
                                        double(assessment->amountCents) / 100.0));
    data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kAenderungszaehler, 'G', qlonglong(changes)));
    for (const BescheidVariablenDef& def : BescheidVariablenDef::all()) {
        const SteuerbescheidRecord record = recordOf(def, *computed);
        if (!record.isEmpty())
            data.setRecord(record);
    }
    // From the second notice on, this sentence is put in front of the explanations that the rules
    // added above.
    if (changes > 1)
        explanations.prepend(QStringLiteral("Dieser Bescheid ändert den Bescheid zu Ihrer Erklärung."));
    data.setErlaeuterungen(explanations,
                           {QStringLiteral("Dieser Bescheid wurde vom lokalen Finanzamt erstellt.")});
    // The computed result belongs to the case in this slot, so the slot is released only after the
    // last record has been read from it.
    DeleteSteuerPtr(slot);
    assessment->data = data;
    return true;
}

QJsonObject entryJson(const TaxOfficeProcessing::Entry& entry)
{
    // The keys must match those in loadState(), or a value is lost on the next round. Qt::ISODate
    // writes whole seconds, so a time read back can be up to a second earlier than the one saved.
    return QJsonObject{{QStringLiteral("ticket"), entry.ticket},
                       {QStringLiteral("file"), entry.file},
                       {QStringLiteral("received"), entry.received.toString(Qt::ISODate)},
                       {QStringLiteral("due"), entry.due.toString(Qt::ISODate)},
                       {QStringLiteral("state"), entry.state},
                       {QStringLiteral("changes"), entry.changes},
                       {QStringLiteral("amount"), entry.amount},
                       {QStringLiteral("reasons"), QJsonArray::fromStringList(entry.reasons)},
                       {QStringLiteral("notice"), entry.notice},
                       {QStringLiteral("dataType"), entry.dataType}};
}

// The objections' files, by their place below the root.
const QString kObjectionFolder = QStringLiteral("einsprueche/");

} // namespace

// The built-in rule caps this field at 11000 cents; the 0 after it is the percentage, which "cap"
// does not use. A filed 150 € is recognised as 110 €, and 90 € stays 90 €.
TaxOfficeSettings TaxOfficeSettings::defaults()
{
    TaxOfficeSettings settings;
    settings.rules.append({QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), QStringLiteral("cap"), 11000, 0,
                           QStringLiteral("Aufwendungen für Arbeitsmittel wurden ohne Nachweis nur bis 110 € anerkannt.")});
    return settings;
}

// One faulty part discards the whole content: problem is set and the plain defaults are returned,
// not a half-read mixture. Parts that are absent keep their defaults without a problem.
TaxOfficeSettings TaxOfficeSettings::fromContent(const QByteArray& content, QString* problem)
{
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(content, &error).object();
    if (error.error != QJsonParseError::NoError) {
        *problem = error.errorString();
        return defaults();
    }
    TaxOfficeSettings settings = defaults();
    const QJsonObject delay = root.value(QStringLiteral("delayMinutes")).toObject();
    if (!delay.isEmpty()) {
        // The fallback of -1 makes a missing or non-numeric bound fail the check below, so min and
        // max have to be given together. Fractions are allowed: 0.5 minutes becomes 30 seconds.
        // The upper limit of 365 days is 31536000 seconds, which fits an int.
        const double low = delay.value(QStringLiteral("min")).toDouble(-1);
        const double high = delay.value(QStringLiteral("max")).toDouble(-1);
        if (low < 0 || high < low || high > 60 * 24 * 365) {
            *problem = QStringLiteral("delayMinutes: min und max sind Minuten, min <= max");
            return defaults();
        }
        settings.minDelaySeconds = int(low * 60);
        settings.maxDelaySeconds = int(high * 60);
    }
    // A given list replaces the built-in rule instead of adding to it. An empty list therefore
    // means an office that recognises all amounts as filed.
    if (root.contains(QStringLiteral("rules"))) {
        settings.rules.clear();
        for (const QJsonValue& value : root.value(QStringLiteral("rules")).toArray()) {
            const QJsonObject object = value.toObject();
            Rule rule;
            rule.field = object.value(QStringLiteral("field")).toString();
            rule.action = object.value(QStringLiteral("action")).toString();
            bool ok = true;
            // The amount has to be a JSON string such as "110.00". A bare JSON number reads as an
            // empty text here, which fails the conversion and makes the rule invalid.
            rule.amountCents = object.contains(QStringLiteral("amount"))
                                   ? centsOf(object.value(QStringLiteral("amount")).toString(), &ok)
                                   : 0;
            rule.percent = object.value(QStringLiteral("percent")).toInt();
            rule.explanation = object.value(QStringLiteral("explanation")).toString();
            // Rules before this one have all been appended, so size() + 1 is the position of the
            // faulty rule, counted from one.
            if (rule.field.isEmpty() || !QStringList{"deny", "cap", "reduce"}.contains(rule.action) || !ok
                || rule.amountCents < 0 || rule.percent < 0 || rule.percent > 100) {
                *problem = QStringLiteral("Regel %1 ist unvollständig oder ungültig").arg(settings.rules.size() + 1);
                return defaults();
            }
            settings.rules.append(rule);
        }
    }
    return settings;
}

// A missing office.json is the normal case and gives the defaults silently. A file that is there
// but cannot be used gives them too, with a warning in the log. The file is read anew for each
// round and each assessment, so an edited rule applies from the next assessment on.
TaxOfficeSettings TaxOfficeSettings::read(const TaxOfficeFolder& folder)
{
    const QString path = folder.rootFile(QStringLiteral("office.json"));
    const auto content = KvoPlatformApi::UserFile::read(path, kMaxSettingsBytes);
    if (content.state == KvoPlatformApi::UserFile::State::Missing)
        return defaults();
    QString problem;
    TaxOfficeSettings settings = defaults();
    if (content.state == KvoPlatformApi::UserFile::State::Regular)
        settings = fromContent(content.bytes, &problem);
    else
        problem = KvoPlatformApi::UserFile::describe(content.state);
    if (!problem.isEmpty())
        vn_logWarning(QStringLiteral("office.json nicht verwendbar, es gelten die Voreinstellungen: %1").arg(problem));
    return settings;
}

// An empty clock falls back to the system time.
TaxOfficeProcessing::TaxOfficeProcessing(const TaxOfficeFolder& folder, const FormCatalog& catalog, Clock clock)
    : m_folder(folder), m_catalog(catalog), m_clock(clock ? clock : [] { return QDateTime::currentDateTime(); })
{
}

// Without a state file the list is empty, as before the first round. Entries without a ticket are
// dropped.
QList<TaxOfficeProcessing::Entry> TaxOfficeProcessing::loadState() const
{
    QList<Entry> entries;
    const auto content = KvoPlatformApi::UserFile::read(m_folder.rootFile(QStringLiteral("state.json")), kMaxStateBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        return entries;
    for (const QJsonValue& value : QJsonDocument::fromJson(content.bytes).object().value(QStringLiteral("submissions")).toArray()) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.ticket = object.value(QStringLiteral("ticket")).toString();
        entry.file = object.value(QStringLiteral("file")).toString();
        entry.received = QDateTime::fromString(object.value(QStringLiteral("received")).toString(), Qt::ISODate);
        entry.due = QDateTime::fromString(object.value(QStringLiteral("due")).toString(), Qt::ISODate);
        entry.state = object.value(QStringLiteral("state")).toString();
        entry.changes = object.value(QStringLiteral("changes")).toInt();
        entry.amount = object.value(QStringLiteral("amount")).toString();
        entry.notice = object.value(QStringLiteral("notice")).toString();
        // An entry saved without a data type counts as an income tax return.
        entry.dataType = object.value(QStringLiteral("dataType")).toInt(EPA_::Einkommensteuer);
        for (const QJsonValue& reason : object.value(QStringLiteral("reasons")).toArray())
            entry.reasons.append(reason.toString());
        if (!entry.ticket.isEmpty())
            entries.append(entry);
    }
    return entries;
}

// Writes the complete list over the old file, so callers must pass all entries they loaded and not
// only the changed ones.
bool TaxOfficeProcessing::saveState(const QList<Entry>& entries, QString* problem) const
{
    QJsonArray array;
    for (const Entry& entry : entries)
        array.append(entryJson(entry));
    const QByteArray content =
        QJsonDocument(QJsonObject{{QStringLiteral("submissions"), array}}).toJson(QJsonDocument::Indented);
    if (!m_folder.prepare(problem))
        return false;
    if (!KvoPlatformApi::UserFile::write(m_folder.rootFile(QStringLiteral("state.json")), content)) {
        *problem = QStringLiteral("Der Stand des Finanzamts konnte nicht gespeichert werden.");
        return false;
    }
    return true;
}

QList<TaxOfficeProcessing::Entry> TaxOfficeProcessing::entries() const
{
    return loadState();
}

// Gathers all reasons instead of stopping at the first, so the filer learns of them in one answer.
// An empty list means the filing can be processed, and assess() relies on that.
QStringList TaxOfficeProcessing::rejectionReasons(const TaxOfficeSubmission& submission) const
{
    QStringList reasons;
    // A VAT declaration is the business's, filed under its tax number during
    // the year; its values are its own, not fields of the return's forms.
    if (submission.isVatDeclaration()) {
        if (!ElsterAPI::Service::isDataTypeSupported(submission.dataType, submission.year))
            reasons.append(QStringLiteral("Das Finanzamt nimmt Anmeldungen für %1 nicht an.").arg(submission.year));
        if (submission.steuernummer.trimmed().isEmpty())
            reasons.append(QStringLiteral("Die Steuernummer fehlt."));
        return reasons;
    }
    if (submission.year != 2017)
        reasons.append(QStringLiteral("Das Finanzamt nimmt nur Erklärungen für 2017 an."));
    if (!ElsterCertificate::isIdNr(submission.idnr))
        reasons.append(QStringLiteral("Die Identifikationsnummer der abgebenden Person fehlt oder ist ungültig."));
    if (submission.steuernummer.trimmed().isEmpty())
        reasons.append(QStringLiteral("Die Steuernummer fehlt."));
    // Derived fields are refused like unknown ones. The parsed value itself is not used; parsing
    // it here with the field's type shows that assess() can convert the text later.
    for (auto it = submission.values.cbegin(); it != submission.values.cend(); ++it) {
        const FieldDef* field = fieldOfPath(m_catalog, it.key());
        DatenTyp value;
        if (!field || field->derived)
            reasons.append(QStringLiteral("Unbekanntes Feld: %1").arg(it.key()));
        else if (!DatenTyp::parseStorageText(char(field->typ), it.value(), &value))
            reasons.append(QStringLiteral("Ungültiger Wert im Feld %1").arg(it.key()));
    }
    return reasons;
}

// The folder prefix in the file name is what tells the two kinds apart. Submissions are entered
// with their bare name, which holds no slash.
bool TaxOfficeProcessing::Entry::isObjection() const
{
    return file.startsWith(kObjectionFolder);
}

// Reads and checks the objection again when it is due, since the file can have changed or gone
// since it was taken. The outcome stands only in the entry; no file is written to the notices.
void TaxOfficeProcessing::acknowledge(Entry& entry) const
{
    // The file is named from the root: "einsprueche/<ticket>.json".
    const auto content = KvoPlatformApi::UserFile::read(QDir(m_folder.root()).filePath(entry.file),
                                                        TaxOfficeObjection::kMaxFileBytes);
    TaxOfficeObjection objection;
    QString why;
    if (content.state != KvoPlatformApi::UserFile::State::Regular) {
        entry.state = QStringLiteral("rejected");
        entry.reasons = QStringList{QStringLiteral("Der Einspruch ist nicht mehr lesbar.")};
    } else if (!TaxOfficeReception::checkObjection(m_folder, content.bytes, &objection, &why)) {
        entry.state = QStringLiteral("rejected");
        entry.reasons = QStringList{why};
    } else {
        entry.state = QStringLiteral("acknowledged");
    }
}

// Returns true when the entry has got its answer, and a rejection counts as one. If the assessment
// or the writing of the notice fails, the entry is left as it was, so a waiting one is tried again
// in the next round.
bool TaxOfficeProcessing::answer(Entry& entry, QString* problem)
{
    if (entry.isObjection()) {
        acknowledge(entry);
        return true;
    }
    const QString path = QDir(m_folder.path(TaxOfficeFolder::Outbox)).filePath(entry.file);
    const auto content = KvoPlatformApi::UserFile::read(path, TaxOfficeSubmission::kMaxFileBytes);
    TaxOfficeSubmission submission;
    QString why;
    QStringList reasons;
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        reasons.append(QStringLiteral("Die Abgabe ist nicht mehr lesbar."));
    else if (!TaxOfficeReception::check(m_folder, content.bytes, &submission, &why))
        reasons.append(why);
    else
        reasons = rejectionReasons(submission);
    const QDateTime now = m_clock();
    QString written;
    if (!reasons.isEmpty()) {
        // The suffix keeps the rejection apart from a notice, which is named after the ticket
        // alone or with a number.
        written = m_folder.putFile(TaxOfficeFolder::Notices, entry.ticket + QStringLiteral("-ablehnung"),
                                   QStringLiteral(".json"),
                                   TaxOfficeAnswer::rejectionContent(entry.ticket, submission.idnr, now.date(), reasons),
                                   problem);
        entry.state = QStringLiteral("rejected");
        entry.reasons = reasons;
        return !written.isEmpty();
    }
    // A VAT declaration ends here without assessment or notice, as its values are not fields that
    // assess() could put into a case.
    if (submission.isVatDeclaration()) {
        entry.state = QStringLiteral("filed");
        return true;
    }
    // The first notice has the number 1 and the next one 4, then it goes up by one: 1, 4, 5, 6.
    // The numbers 2 and 3 are not used.
    const int changes = entry.changes == 0 ? 1 : qMax(4, entry.changes + 1);
    Assessment assessment;
    if (!assess(submission, TaxOfficeSettings::read(m_folder), m_catalog, changes, now, &assessment, problem))
        return false;
    if (submission.bescheidRueck) {
        const ElsterAPI::Steuerbescheid notice(
            assessment.data, ElsterAPI::SteuerbescheidInfo(kNoticeSource, now, entry.ticket),
            ElsterAPI::MetaData({{QStringLiteral("idnr"), submission.idnr}}), ElsterAPI::Error());
        // The first notice is "<ticket>.json" and a changed one for instance "<ticket>-4.json", so
        // a later notice gets a name of its own beside the earlier one.
        const QString stem = changes == 1 ? entry.ticket : QStringLiteral("%1-%2").arg(entry.ticket).arg(changes);
        if (m_folder.putFile(TaxOfficeFolder::Notices, stem, QStringLiteral(".json"), notice.toJson(), problem).isEmpty())
            return false;
    }
    // The entry is changed only after the notice has been written, so its state does not announce
    // a notice that failed. "assessed" means the tax was computed but the submission did not ask
    // for a notice.
    entry.state = submission.bescheidRueck ? QStringLiteral("notice") : QStringLiteral("assessed");
    entry.changes = changes;
    entry.amount = amountText(assessment.amountCents);
    return true;
}

namespace {

// Reads a file in one of the office's formats; false when it is none.
template <typename OfficeFile>
bool readOfficeFile(const QString& path, qint64 maxBytes, OfficeFile* file)
{
    // The reason for a failed read is dropped on purpose: process() enters the file anyway, and
    // answer() finds the reason when the entry is due.
    const auto content = KvoPlatformApi::UserFile::read(path, maxBytes);
    QString unread;
    return content.state == KvoPlatformApi::UserFile::State::Regular && OfficeFile::read(content.bytes, file, &unread);
}

// The state's entry of a file that came now (named "<ticket>.json"), due
// after a delay drawn from the settings.
TaxOfficeProcessing::Entry newEntry(const QString& file, const QString& name, const QDateTime& now,
                                    const TaxOfficeSettings& settings)
{
    TaxOfficeProcessing::Entry entry;
    entry.file = file;
    entry.ticket = QFileInfo(name).completeBaseName();
    entry.received = now;
    // bounded(n) yields 0 to n - 1, so the + 1 lets the maximum itself be drawn. With 60 and 300
    // seconds it draws 0 to 240 on top of 60; with equal bounds it draws 0 and the delay is
    // exactly the minimum.
    const int delay = settings.minDelaySeconds
                      + int(QRandomGenerator::global()->bounded(settings.maxDelaySeconds - settings.minDelaySeconds + 1));
    entry.due = now.addSecs(delay);
    return entry;
}

} // namespace

// Returns the tickets answered in this round. An empty list can mean that nothing was due or that
// the round failed; problem tells the two apart.
QStringList TaxOfficeProcessing::process(QString* problem)
{
    if (!m_folder.prepare(problem))
        return {};
    QList<Entry> entries = loadState();
    // Files are recognised by name, whatever the state of their entry, so a file that was taken
    // once is not entered again while its entry exists.
    QSet<QString> known;
    for (const Entry& entry : entries)
        known.insert(entry.file);
    const TaxOfficeSettings settings = TaxOfficeSettings::read(m_folder);
    const QDir outbox(m_folder.path(TaxOfficeFolder::Outbox));
    // One time serves the whole round. A file taken with a delay of 0 is due at exactly this time
    // and is answered in the same round.
    const QDateTime now = m_clock();
    for (const QString& name : outbox.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        if (known.contains(name))
            continue;
        Entry entry = newEntry(name, name, now, settings);
        TaxOfficeSubmission submission;
        if (readOfficeFile(outbox.filePath(name), TaxOfficeSubmission::kMaxFileBytes, &submission)) {
            entry.dataType = submission.dataType;
            // A test filing is taken and never processed.
            if (isTestFiling(m_folder, submission))
                entry.state = QStringLiteral("test");
        }
        entries.append(entry);
    }
    const QDir objections(m_folder.path(TaxOfficeFolder::Objections));
    for (const QString& name : objections.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // The prefix has to be part of the lookup, as the entry is stored with it. A submission
        // and an objection of the same name thus remain two entries.
        if (known.contains(kObjectionFolder + name))
            continue;
        Entry entry = newEntry(kObjectionFolder + name, name, now, settings);
        TaxOfficeObjection objection;
        if (readOfficeFile(objections.filePath(name), TaxOfficeObjection::kMaxFileBytes, &objection)) {
            entry.notice = objection.notice;
            // A test send is taken and never processed.
            if (objection.test)
                entry.state = QStringLiteral("test");
        }
        entries.append(entry);
    }
    QStringList answered;
    // Goes over old and new entries alike. A failed answer is logged and does not keep the others
    // from theirs.
    for (Entry& entry : entries) {
        if (entry.state != QLatin1String("waiting") || entry.due > now)
            continue;
        QString why;
        if (answer(entry, &why))
            answered.append(entry.ticket);
        else
            vn_logWarning(QStringLiteral("Abgabe %1 nicht beantwortet: %2").arg(entry.ticket, why));
    }
    if (!saveState(entries, problem))
        return {};
    return answered;
}

// The first round enters files that have just arrived, so that they are in the state too. Then the
// waiting entries are made due and saved, because the second round reads them from the file again.
// Their due time is saved without fractions of a second and so is not later than that round's
// clock.
QStringList TaxOfficeProcessing::release(QString* problem)
{
    process(problem);
    QList<Entry> entries = loadState();
    const QDateTime now = m_clock();
    for (Entry& entry : entries) {
        if (entry.state == QLatin1String("waiting"))
            entry.due = now;
    }
    if (!saveState(entries, problem))
        return {};
    return process(problem);
}

// Assesses a filing again with the rules in force now, for instance after office.json was edited.
// Entries that are waiting, rejected, filed, acknowledged or tests are refused, as they have no
// assessment to change.
bool TaxOfficeProcessing::amend(const QString& ticket, QString* problem)
{
    QList<Entry> entries = loadState();
    auto found = std::find_if(entries.begin(), entries.end(), [&ticket](const Entry& e) { return e.ticket == ticket; });
    if (found == entries.end() || (found->state != QLatin1String("notice") && found->state != QLatin1String("assessed"))) {
        *problem = QStringLiteral("Zu diesem Transferticket gibt es keinen Bescheid: %1").arg(ticket);
        return false;
    }
    // found points into entries, so answer() changes the very list that is saved. The state is
    // saved only if the answer succeeded.
    return answer(*found, problem) && saveState(entries, problem);
}
