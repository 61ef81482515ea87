// The objection letter of the assessment check: the letter operations of
// BescheidpruefungWizardData.
#include "core/options/vnoption.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/files/filenamehelper.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/parsestruct.h"
#include "core/text/datehelper.h"
#include "elster/notices/bds003.h"
#include "interview/personenlist.h"
#include "widgets/text/ownresourcedocument.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// The connection slot getMusterbrief asks the global instance for; the tables MBriefe and
// Musterbriefe are read through it.
constexpr int kProductSlot = 8;
// The two values of the column Nr in Musterbriefe between which getMusterbrief chooses. The second
// one needs both owners and joint filing, every other case takes the first.
constexpr int kVariantEinzeln = 150;
constexpr int kVariantGemeinsam = 160;
// Marks of the placeholders while the template's macros are expanded: in the
// private use area, above the marks of the macro engine's own literals
// (core/text/literaltext.h).
constexpr int kValueMark = 0xE100;
// The keys of the two editable sections. They share the field key with the variable names of the
// reasons, so a paragraph is told apart by its type as well.
const QString kBegin = QStringLiteral("Begin");
const QString kEnd = QStringLiteral("End");
const QString kTemplatesTitle = QStringLiteral("Textbausteine");
const QString kAnrede = QStringLiteral("Sehr geehrte Damen und Herren,");

// Matches the exact spelling <br> only, which is what newlineToBr writes; another form such as
// <br/> stays in the text.
QString brToNewline(QString text)
{
    return text.replace(QLatin1String("<br>"), QLatin1String("\n"));
}

// The default texts are written with \n. Where case values are filled in, this has to run
// afterwards if line breaks inside a value are to become <br> too.
QString newlineToBr(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// Title and first name, with a blank between when there is a title.
QString titelUndVorname(const HortelPersonInfo& person)
{
    return person.titel.isEmpty() ? person.vorname : person.titel + QLatin1Char(' ') + person.vorname;
}

// Joins the parts with one blank and leaves out empty ones, so a missing title gives no leading
// blank: "", "Anna", "Berg" becomes "Anna Berg".
QString joined(const QStringList& parts)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(QLatin1Char(' '));
}

// An editable section of the letter ("Begin", "End") with its title.
KVO::BescheidpruefungEinspruchAbsatz abschnitt(const QString& key, const QString& editorTitle)
{
    KVO::BescheidpruefungEinspruchAbsatz paragraph;
    paragraph.key = key;
    paragraph.editorTitle = editorTitle;
    paragraph.templatesTitle = kTemplatesTitle;
    paragraph.type = KVO::BescheidpruefungEinspruchAbsatz::Abschnitt;
    return paragraph;
}

// Renders the HTML and collapses its white space, so markup without words, such as "<br><br>",
// comes out empty. buildElsterEinspruchData uses this to tell whether a text has content.
QString plainText(const QString& html)
{
    KVO::OwnResourceDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

} // namespace

namespace KVO {

// Builds the letter in reading order: head, subject and salutation, the suspension request if
// there is one, the reasons, the closing. With entry given, it also reports the record's entry for
// focusVariable, and that variable gets a paragraph even when it has no reason yet. entry may be
// null.
QVector<BescheidpruefungEinspruchAbsatz> BescheidpruefungWizardData::buildEinspruchText(const QString& focusVariable,
                                                                                       const QString& focusHeading,
                                                                                       BescheidVariable** entry)
{
    QVector<BescheidpruefungEinspruchAbsatz> letter;
    BescheidpruefungEinspruchAbsatz head;
    head.text = getBriefkopf(false, false);
    letter.append(head);

    BescheidpruefungEinspruchAbsatz begin = abschnitt(kBegin, QStringLiteral("Betreff und Anrede"));
    begin.text = getBetreffUndAnrede(begin.templates);
    letter.append(begin);

    const QString suspension = getAussetzungText();
    if (!suspension.isEmpty()) {
        // Copied from begin after its templates were filled, so the request keeps the key, titles
        // and templates of that section. Only the text and the type differ.
        BescheidpruefungEinspruchAbsatz paragraph = begin;
        paragraph.text = suspension;
        paragraph.type = BescheidpruefungEinspruchAbsatz::Fest;
        letter.append(paragraph);
    }

    if (entry)
        *entry = nullptr;
    // Becomes true only once a paragraph with text was added for the focus variable. A point whose
    // parts are all blank leaves it false and is handled after the loop.
    bool focusFound = false;
    Bds003_* record = getBescheidDatenBase();
    for (const auto& point : getEinspruchPunkteSortiert()) {
        // Without a record every point is skipped silently; the assertion is kept for a record
        // that does not know the variable.
        BescheidVariable* variable = record ? record->entry(point.first) : nullptr;
        if (!variable) {
            if (record)
                kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(point.first));
            continue;
        }
        // One variable can hold several reasons in a single string. Each part that is not blank
        // becomes its own paragraph, and all of them carry the same key and heading.
        for (const QString& part : variable->getEinspruchText().split(kEinspruchSeparator)) {
            if (part.simplified().isEmpty())
                continue;
            BescheidpruefungEinspruchAbsatz paragraph;
            paragraph.key = point.first;
            paragraph.heading = point.second;
            paragraph.text = part;
            paragraph.type = BescheidpruefungEinspruchAbsatz::Textbaustein;
            paragraph.templates = getVorlagen(point.first);
            letter.append(paragraph);
            if (point.first == focusVariable) {
                focusFound = true;
                if (entry)
                    *entry = variable;
            }
        }
    }

    // Reached when the loop added nothing for the focus variable: it is not among the points, or
    // its text is blank. It is placed behind the other reasons, before the closing, and only if
    // the caller asked for the entry.
    if (!focusVariable.isEmpty() && entry && !focusFound) {
        BescheidVariable* variable = record ? record->entry(focusVariable) : nullptr;
        if (!variable) {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(focusVariable));
        } else {
            *entry = variable;
            // Splitting an empty text still gives one empty element, so first() has something to
            // return here.
            const QString first = variable->getEinspruchText().split(kEinspruchSeparator).first();
            BescheidpruefungEinspruchAbsatz paragraph;
            paragraph.key = focusVariable;
            paragraph.heading = focusHeading;
            // White space alone counts as no reason: the paragraph then gets an empty text and the
            // type OhneBegruendung, otherwise the text as written and the type Textbaustein.
            const bool blank = first.simplified().isEmpty();
            paragraph.text = blank ? QString() : first;
            paragraph.type = blank ? BescheidpruefungEinspruchAbsatz::OhneBegruendung
                                   : BescheidpruefungEinspruchAbsatz::Textbaustein;
            paragraph.templates = getVorlagen(focusVariable);
            letter.append(paragraph);
        }
    }

    BescheidpruefungEinspruchAbsatz end = abschnitt(kEnd, QStringLiteral("Grußformel"));
    end.text = getSchluss(end.templates);
    letter.append(end);
    return letter;
}

// Returns the head as HTML. A head kept in the record wins over both defaults; otherwise the
// default is filled with the values of the case and, with store, written to the record, which
// later calls then return unchanged.
QString BescheidpruefungWizardData::getBriefkopf(bool addressOnly, bool store)
{
    Bds003_* record = getBescheidDatenBase();
    if (record && !record->getBriefkopf().isEmpty())
        return record->getBriefkopf();
    QString head;
    // The short form holds the sender's address alone, one item per line. The full form adds the
    // sender line in small type, the recipient and the place with today's date.
    if (addressOnly) {
        head = QStringLiteral("{ABSENDER_VORNAMEUNDTITEL}\n{ABSENDER_NAME}\n{ABSENDER_STRASSE}\n"
                              "{ABSENDER_PLZ} {ABSENDER_ORT}\n\n\n");
    } else {
        head = QStringLiteral("<h1>{ABSENDER_VORNAMEUNDTITEL} {ABSENDER_NAME}</h1>"
                              "<hr>"
                              "{ABSENDER_STRASSE}&nbsp;&nbsp;&nbsp;&nbsp;{ABSENDER_PLZ} {ABSENDER_ORT}&nbsp;&nbsp;&nbsp;"
                              "{ABSENDER_TEL}\n"
                              "\n\n\n"
                              "<font size=\"-2\">{ABSENDER_VORNAMEUNDTITEL} {ABSENDER_NAME} &bull; {ABSENDER_STRASSE} "
                              "&bull; {ABSENDER_PLZ} {ABSENDER_ORT}</font>\n"
                              "{EMPFAENGER_NAME}\n{EMPFAENGER_STRASSE}\n{EMPFAENGER_PLZ} {EMPFAENGER_ORT}\n"
                              "\n\n\n\n\n"
                              "{ABSENDER_ORT}, {Datum}\n\n");
    }
    // The placeholders are filled first and the line breaks converted last, so a break that comes
    // in with a value becomes <br> as well.
    head = newlineToBr(replaceMusterbriefVariablen(head, false, true));
    if (store && record)
        record->setBriefkopf(head);
    return head;
}

// Returns the opening section as HTML and refills templates with the texts offered for it. The
// user's own text from the record comes first; the default is built only when that is empty.
QString BescheidpruefungWizardData::getBetreffUndAnrede(BescheidpruefungVorlagen& templates)
{
    templates.clear();
    const Bds003_* record = getBescheidDatenBase();
    QString text = record ? record->getBegin() : QString();
    if (text.isEmpty()) {
        // {DATUM} is the date of the assessment, while {Datum} in the letter head is today. The
        // keys differ only in case, and the replacement is case-sensitive.
        text = QStringLiteral("{STEUERNUMMER}\n{STEUERIDENTIFIKATIONSNUMMER}\n\n{EMPFAENGER_ANREDE}\n\n"
                              "gegen den Einkommensteuerbescheid und den Bescheid über den Solidaritätszuschlag für "
                              "{BESCHEIDJAHR} vom {DATUM} {ZUSAMMENEINZELN} Einspruch ein.\n");
        // The default ends with a single line break. The suspension request is meant to follow
        // directly on the next line; without it, one more break leaves an empty line before the
        // first reason.
        if (!isAussetzungDerVollziehung())
            text += QLatin1Char('\n');
        // The default is not stored: it follows the case (and the
        // suspension request) until the user's own text is written back.
        text = newlineToBr(replaceMusterbriefVariablen(text, false, true));
    }
    // The first template is the whole current section, whether default or the user's own, with its
    // <br> turned back into line breaks.
    templates.append({QStringLiteral("Einleitungstext"), brToNewline(text)});
    const HortelPersonInfo taxpayer = HortelPersonInfo::getPersonInfo(0);
    const HortelPersonInfo spouse = HortelPersonInfo::getPersonInfo(1);
    const bool jointly = fileJointly();
    // m_besitzer is 1 for the taxpayer, 2 for the spouse and 3 for both, so 1 and 3 include the
    // taxpayer. The spouse's numbers below depend on joint filing instead.
    const bool taxpayerOwns = m_besitzer == 1 || m_besitzer == 3;
    if (taxpayerOwns)
        templates.append({vn_replaceMacroText(QStringLiteral("Steuernummer $PERSON(0)")), taxpayer.steuernummer});
    if (jointly)
        templates.append({vn_replaceMacroText(QStringLiteral("Steuernummer $PERSON(1)")), spouse.steuernummer});
    if (taxpayerOwns)
        templates.append({vn_replaceMacroText(QStringLiteral("Steuer-Identifikationsnummer $PERSON(0)")), taxpayer.idNr});
    if (jointly)
        templates.append({vn_replaceMacroText(QStringLiteral("Steuer-Identifikationsnummer $PERSON(1)")), spouse.idNr});
    return text;
}

// Works like getBetreffUndAnrede for the closing: the record's text if there is one, else the
// default, which is not stored. templates is emptied and refilled on each call.
QString BescheidpruefungWizardData::getSchluss(BescheidpruefungVorlagen& templates)
{
    templates.clear();
    const Bds003_* record = getBescheidDatenBase();
    QString text = record ? record->getEnd() : QString();
    if (text.isEmpty()) {
        // Here the breaks are converted before the values are filled in. That is enough because
        // the two placeholders used are names, not the identification numbers, which can span two
        // lines.
        text = replaceMusterbriefVariablen(
            newlineToBr(QStringLiteral("\n\nMit freundlichen Grüßen\n\n\n{ABSENDER_VORNAMEUNDTITEL} {ABSENDER_NAME}")),
            false, true);
    }
    // A greeting is so short that it serves as its own title.
    for (const QString& greeting : {QStringLiteral("Mit freundlichen Grüßen"), QStringLiteral("Mit freundlichem Gruß"),
                                    QStringLiteral("Hochachtungsvoll")})
        templates.append({greeting, greeting});
    return text;
}

// An empty result means that no suspension is requested, and buildEinspruchText then leaves the
// paragraph out. The two breaks at the end put an empty line between the request and the first
// reason.
QString BescheidpruefungWizardData::getAussetzungText() const
{
    if (!isAussetzungDerVollziehung())
        return QString();
    const QString who = m_besitzer == 3 ? QStringLiteral("beantragen wir") : QStringLiteral("beantrage ich");
    return newlineToBr(QStringLiteral("Gleichzeitig %1 die Aussetzung der Vollziehung des angefochtenen "
                                      "Steuerbescheides in Höhe des strittigen Betrages.\n\n")
                           .arg(who));
}

// Loads each sample letter assigned to the variable and fills it with the case values, without the
// RTF commands. Letters that lack a title or a text, including ids that getMusterbrief rejects,
// are left out.
BescheidpruefungVorlagen BescheidpruefungWizardData::getVorlagen(const QString& variable)
{
    BescheidpruefungVorlagen templates;
    for (const QString& id : getMusterbriefIds(variable)) {
        if (id.trimmed().isEmpty())
            continue;
        QString title;
        const QString letter = getMusterbrief(id, title);
        const QString text = replaceMusterbriefVariablen(letter, false, false);
        if (!title.isEmpty() && !text.isEmpty())
            templates.append({title, text});
    }
    return templates;
}

// Asks for the ids of the variable first and then for those under the default key, with the same
// list. removeDuplicates keeps the first occurrence, so an id named in both places gives one
// template and keeps its earlier position.
QStringList BescheidpruefungWizardData::getMusterbriefIds(const QString& variable)
{
    QStringList ids;
    QString keyword;
    getBescheidpruefungstext(variable, keyword, ids, true);
    getBescheidpruefungstext(QStringLiteral("Default_Musterbriefe"), keyword, ids, true);
    ids.removeDuplicates();
    return ids;
}

// Returns the letter's text and sets title, both with macros expanded. On a bad id, a missing
// record or connection, or an unknown letter the text is empty. A title with an empty text is
// possible too, when the chosen variant has no row.
QString BescheidpruefungWizardData::getMusterbrief(const QString& id, QString& title)
{
    title = QString();
    QString letter;
    Bds003_* record = getBescheidDatenBase();
    // At most nine digits, so the largest id, 999999999, still fits an int and toInt below cannot
    // overflow.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}$"));
    if (!decimal.match(id.trimmed()).hasMatch()) {
        vn_logWarning(QStringLiteral("Musterbrief-Id ist keine Zahl: %1").arg(id));
        return letter;
    }
    QSqlDatabase* db = GetGlobal()->GetDBConnect_Ptr(kProductSlot);
    if (!record || !db)
        return letter;
    // The macros in title and text are evaluated against the record of this assessment, with the
    // tax context set beforehand.
    parseStruct context(QString(), record, nullptr, parseStruct::DecoHtml);
    context.setSteuerKontext(getSteuerKontext());
    QSqlQuery query(*db);
    query.prepare(QStringLiteral("SELECT Beschreibung FROM MBriefe WHERE Id=?"));
    query.addBindValue(id.trimmed().toInt());
    if (query.exec() && query.next())
        title = vn_replaceMacroText(query.value(0).toString(), &context);
    // An empty title is treated as a missing letter, so the second query runs only for letters
    // that can be offered under a name.
    if (title.isEmpty()) {
        vn_logWarning(QStringLiteral("Musterbrief %1 nicht vorhanden").arg(id));
        return letter;
    }
    query.prepare(QStringLiteral("SELECT Brief FROM Musterbriefe WHERE Id=? AND Nr=?"));
    query.addBindValue(id.trimmed().toInt());
    // Being both owners is not enough for the joint variant; the couple must also file jointly.
    query.addBindValue(m_besitzer == 3 && fileJointly() ? kVariantGemeinsam : kVariantEinzeln);
    if (query.exec() && query.next())
        letter = vn_replaceMacroText(query.value(0).toString(), &context);
    return letter;
}

// Adds the values of the placeholders to the given map and returns it; keys already in it are
// overwritten. personKind selects the sender, with 8 read as person 0, and personIndex the person
// whose tax and identification numbers are used. The values are raw text:
// replaceMusterbriefVariablen escapes them.
QMap<QString, QString> BescheidpruefungWizardData::getMusterbriefVariablen(int personKind, int personIndex,
                                                                           QMap<QString, QString> map) const
{
    const HortelPersonInfo p = HortelPersonInfo::getPersonInfo(personKind == 8 ? 0 : personKind);
    const HortelPersonInfo s = HortelPersonInfo::getPersonInfo(1);
    const HortelPersonInfo x = HortelPersonInfo::getPersonInfo(personIndex);
    const FinanzamtInfo f = getFinanzamtInfo();
    const bool both = m_besitzer == 3;
    const bool sameSurname = p.name == s.name;

    map.insert(QStringLiteral("{ABSENDER_TITEL}"), p.titel);
    if (!both) {
        map.insert(QStringLiteral("{ABSENDER_VORNAME}"), p.vorname);
        map.insert(QStringLiteral("{ABSENDER_VORNAMEUNDTITEL}"), titelUndVorname(p));
        map.insert(QStringLiteral("{ABSENDER_NAME}"), p.name);
    } else if (sameSurname) {
        // Both owners with one surname share it: first names "Anna und Jens", surname "Berg".
        map.insert(QStringLiteral("{ABSENDER_VORNAME}"), p.vorname + QStringLiteral(" und ") + s.vorname);
        map.insert(QStringLiteral("{ABSENDER_VORNAMEUNDTITEL}"),
                   titelUndVorname(p) + QStringLiteral(" und ") + titelUndVorname(s));
        map.insert(QStringLiteral("{ABSENDER_NAME}"), p.name);
    } else {
        // With different surnames the first-name keys hold the sender's full name and
        // {ABSENDER_NAME} the spouse's. On one line the letter head then reads "Anna Berg * Jens
        // Thal"; in the short form the two take a line each.
        map.insert(QStringLiteral("{ABSENDER_VORNAME}"), joined({p.vorname, p.name}));
        map.insert(QStringLiteral("{ABSENDER_VORNAMEUNDTITEL}"), joined({p.titel, p.vorname, p.name}));
        map.insert(QStringLiteral("{ABSENDER_NAME}"), QStringLiteral("* ") + joined({s.titel, s.vorname, s.name}));
    }
    // Keys without a value are still entered, here and below. A placeholder missing from the map
    // would stay in the letter as written.
    map.insert(QStringLiteral("{ABSENDER_NAME2}"), QString());
    map.insert(QStringLiteral("{ABSENDER_STRASSE}"), p.strasse);
    map.insert(QStringLiteral("{ABSENDER_PLZ}"), p.plz);
    map.insert(QStringLiteral("{ABSENDER_ORT}"), p.ort);
    map.insert(QStringLiteral("{ABSENDER_TEL}"), p.telefon);
    map.insert(QStringLiteral("{ABSENDER_FAX}"), QString());
    map.insert(QStringLiteral("{ABSENDER_MOBIL}"), QString());
    map.insert(QStringLiteral("{ABSENDER_EMAIL}"), p.email);
    map.insert(QStringLiteral("{ABSENDER_INTERNET}"), QString());
    map.insert(QStringLiteral("{EMPFAENGER_NAME}"), QStringLiteral("Finanzamt ") + f.name);
    map.insert(QStringLiteral("{EMPFAENGER_NAME2}"), QString());
    map.insert(QStringLiteral("{EMPFAENGER_STRASSE}"), f.strasse);
    map.insert(QStringLiteral("{EMPFAENGER_PLZ}"), f.plz);
    map.insert(QStringLiteral("{EMPFAENGER_ORT}"), f.ort);
    map.insert(QStringLiteral("{EMPFAENGER_TEL}"), f.telefon);
    map.insert(QStringLiteral("{EMPFAENGER_FAX}"), f.fax);
    map.insert(QStringLiteral("{EMPFAENGER_EMAIL}"), f.email);
    map.insert(QStringLiteral("{EMPFAENGER_INTERNET}"), f.internet);
    map.insert(QStringLiteral("{EMPFAENGER_ZUSTELLVERMERK}"), QString());
    const bool xNamed = !x.vorname.isEmpty() && !x.name.isEmpty();
    map.insert(QStringLiteral("{STEUERPFLICHTIGER}"), xNamed ? x.vorname + QLatin1Char(' ') + x.name
                                                             : p.vorname + QLatin1Char(' ') + p.name);
    for (const char* key : {"{SEHR_GEEHRTE}", "{EMPFAENGER_ANREDE}", "{EMPFAENGER_ANREDE_NAME}"})
        map.insert(QLatin1String(key), kAnrede);
    // The person's own tax number goes first, the one of the assessment check is the fallback.
    // Without either the value is empty, so no label stands alone.
    const QString steuernummer = x.steuernummer.isEmpty() ? m_steuernummer : x.steuernummer;
    map.insert(QStringLiteral("{STEUERNUMMER}"),
               steuernummer.isEmpty() ? QString() : QStringLiteral("Steuernummer: ") + steuernummer);
    QString idnr;
    // For both owners the value has two lines, one per person. Its \n survives the escaping and
    // becomes <br> only if the caller runs newlineToBr afterwards, as getBetreffUndAnrede does.
    if (!x.idNr.isEmpty()) {
        idnr = both ? vn_replaceMacroText(QStringLiteral("IdNr. $STEUERPFLICHTIGER: ")) + x.idNr + QLatin1Char('\n')
                          + vn_replaceMacroText(QStringLiteral("IdNr. $EHEPARTNER: ")) + s.idNr
                    : QStringLiteral("IdNr.: ") + x.idNr;
    }
    map.insert(QStringLiteral("{STEUERIDENTIFIKATIONSNUMMER}"), idnr);
    map.insert(QStringLiteral("{STEUERIDENTIFIKATIONSNUMMEROHNETEXT}"), x.idNr);
    if (x.idNr.isEmpty())
        map.insert(QStringLiteral("{TIN}"), QString());
    map.insert(QStringLiteral("{MANDANTENNUMMER}"),
               x.mandantennummer.isEmpty() ? QString() : QStringLiteral("Mandantennummer: ") + x.mandantennummer);
    map.insert(QStringLiteral("{M_NUMMER}"), x.mandantennummer);
    map.insert(QStringLiteral("{Mandant_Nummer}"), x.mandantennummer);
    const bool jointly = fileJointly();
    map.insert(QStringLiteral("{ZUSAMMENEINZELN}"), jointly ? QStringLiteral("legen wir") : QStringLiteral("lege ich"));
    map.insert(QStringLiteral("{BEANTRAGEN}"), jointly ? QStringLiteral("beantragen") : QStringLiteral("beantrage"));
    map.insert(QStringLiteral("{DANKEN}"), jointly ? QStringLiteral("danken wir") : QStringLiteral("danke ich"));
    // Without a valid date a bracketed text takes its place, in the form the text dialog marks as
    // a placeholder to be filled by the user.
    const bool dated = m_bescheiddatum.isValid();
    map.insert(QStringLiteral("{DATUM}"), dated ? DateHelper::getString(m_bescheiddatum) : QStringLiteral("[DATUM]"));
    map.insert(QStringLiteral("{D_BESCHEID}"),
               dated ? DateHelper::getString(m_bescheiddatum) : QStringLiteral("[D_BESCHEID]"));
    // The locale is fixed, so the month is written in German whatever the system language is.
    map.insert(QStringLiteral("{TAGESDATUM}"),
               QLocale(QLocale::German, QLocale::Germany).toString(QDate::currentDate(), QStringLiteral("d. MMMM yyyy")));
    const QString year = QString::number(GetGlobal()->getSteuerjahr_4(0));
    map.insert(QStringLiteral("{BESCHEIDJAHR}"), year);
    map.insert(QStringLiteral("{J_BESCHEID}"), year);
    return map;
}

// Turns a template into letter text in four steps: separate and clean RTF commands, swap
// placeholders for marks, expand the macros, swap the marks for the escaped values. The order
// matters, since values put in earlier would pass through the macro engine. The result is HTML
// that may still contain \n.
QString BescheidpruefungWizardData::replaceMusterbriefVariablen(const QString& text, bool keepRtf, bool)
{
    QString result = text;
    static const QRegularExpression parAtWord(QStringLiteral("\\\\par[^\\s]"));
    // Puts a line break behind a \par that runs straight into the next character: "\parText"
    // becomes "\par\nText", and once \par is removed below, "\nText" is left. The search resumes
    // at +5, behind the four characters of \par and the new break.
    for (int at = result.indexOf(parAtWord); at >= 0; at = result.indexOf(parAtWord, at + 5))
        result.insert(at + 4, QLatin1Char('\n'));
    result.remove(QStringLiteral("<span style=\"white-space:nowrap\">")).remove(QStringLiteral("</span>"));

    QMap<QString, QString> map;
    // Today's date is available even when m_besitzer is outside 1 to 3; the other placeholders are
    // then left as they are.
    map.insert(QStringLiteral("{Datum}"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (m_besitzer >= 1 && m_besitzer <= 3)
        map = getMusterbriefVariablen(personKind(), m_besitzer == 2 ? 1 : 0, map);
    // The placeholders become marks the macro engine passes over; the values
    // replace the marks after the expansion, escaped, so that no value of
    // the case is ever read as a macro or as markup.
    QStringList values;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!result.contains(it.key()))
            continue;
        // The mark encodes the index of its value: the first placeholder found becomes U+E100, the
        // second U+E101. The value must therefore be appended right after, and only for
        // placeholders that occur.
        result.replace(it.key(), QChar(kValueMark + values.size()));
        values.append(it.value());
    }
    if (!keepRtf) {
        result.remove(QStringLiteral("\\par")).remove(QStringLiteral("\\cf0")).remove(QStringLiteral("\\cf1"));
        // The form with the trailing blank goes first, because that blank belongs to the command:
        // "a\line b" gives "a\nb". The other way round the blank would stay at the start of the
        // new line.
        result.replace(QStringLiteral("\\line "), QStringLiteral("\n")).replace(QStringLiteral("\\line"), QStringLiteral("\n"));
        result.replace(QStringLiteral("\\tab "), QStringLiteral("\t")).replace(QStringLiteral("\\tab"), QStringLiteral("\t"));
    }
    result.replace(QStringLiteral("€"), QStringLiteral("&euro;"));
    result = vn_replaceMacroText(result);
    for (int i = 0; i < values.size(); ++i)
        result.replace(QChar(kValueMark + i), values.at(i).toHtmlEscaped());
    return result;
}

// Orders the points by the index kept in their entries. Points with a negative index have no place
// yet and follow at the end in their given order. Indices A=2, B=-1, C=0, D=2 give C, A, D, B.
// Points the record does not know are dropped; without a record the list comes back as it is.
BescheidpruefungPunkte BescheidpruefungWizardData::getEinspruchPunkteSortiert() const
{
    const Bds003_* record = getBescheidDatenBase();
    if (!record)
        return m_einspruchPunkte;
    QVector<QPair<int, QPair<QString, QString>>> placed;
    BescheidpruefungPunkte tail;
    for (const auto& point : m_einspruchPunkte) {
        const BescheidVariable* entry = record->entry(point.first);
        if (!entry) {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(point.first));
            continue;
        }
        if (entry->getEinspruchTextIndex() < 0)
            tail.append(point);
        else
            placed.append(qMakePair(entry->getEinspruchTextIndex(), point));
    }
    // The sort must be stable so that points with the same index, A and D above, keep their order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    BescheidpruefungPunkte sorted;
    for (const auto& point : placed)
        sorted.append(point.second);
    return sorted + tail;
}

// Collects the bracketed placeholders still standing in the reasons, in letter order and with
// repetitions. With width 0 or less they come as plain text; otherwise as HTML in which the
// placeholder is blue and cut, or padded with its surroundings, to about width characters.
QStringList BescheidpruefungWizardData::getOffenePlatzhalter(int width) const
{
    QStringList found;
    const Bds003_* record = getBescheidDatenBase();
    if (!record)
        return found;
    // The inverted greediness makes .* stop at the first closing character. "[A] und [B]" thus
    // gives two placeholders, and "<b>x</b>" loses its tags but not the x.
    static const QRegularExpression tag(QStringLiteral("<.*>"), QRegularExpression::InvertedGreedinessOption);
    static const QRegularExpression placeholder(QStringLiteral("(\\[.*\\])"), QRegularExpression::InvertedGreedinessOption);
    const QString blue = vn_replaceMacroText(QStringLiteral("$COLOR(BASECOLOR_BLUE)"));
    const QString gray = vn_replaceMacroText(QStringLiteral("$COLOR(COLOR_TEXT_GRAY)"));
    for (const auto& point : getEinspruchPunkteSortiert()) {
        // Needs no null check: with a record, the sorted list has already dropped the points
        // without an entry.
        const BescheidVariable* entry = record->entry(point.first);
        for (QString part : entry->getEinspruchText().split(kEinspruchSeparator)) {
            if (part.simplified().isEmpty())
                continue;
            // The dot in both patterns does not match a line break, so a tag or placeholder that
            // runs over two lines would be missed without this.
            part.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // A blank replaces the tag so that words parted only by a <br> do not run together;
            // simplified then merges double blanks.
            part.replace(tag, QStringLiteral(" "));
            part = part.simplified();
            QRegularExpressionMatchIterator matches = placeholder.globalMatch(part);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                const QString text = match.captured(1);
                if (width <= 0) {
                    found.append(text);
                } else if (text.size() > width) {
                    // Keeps the two ends: with width 20, a placeholder of 30 characters shows its
                    // first 10 and last 10. The cut comes before the escaping, so no entity is
                    // split, and a single arg call keeps a %1 inside the text from being replaced.
                    found.append(QStringLiteral("<font color=\"%1\">%2...%3</font>")
                                     .arg(blue, text.left(width / 2).toHtmlEscaped(), text.right(width / 2).toHtmlEscaped()));
                } else if (text.size() == width) {
                    found.append(QStringLiteral("<font color=\"%1\">%2</font>").arg(blue, text.toHtmlEscaped()));
                } else {
                    // The room left is shared between both sides. With width 20, "[Betrag]" has 8
                    // characters, so side is 6.
                    const int side = (width - text.size()) / 2;
                    const int start = match.capturedStart(1);
                    // Near the start of the text there is less to show: with side 6 and start 4,
                    // mid(0, 4) takes just the four characters before the placeholder. Without
                    // qMin it would run into the placeholder itself.
                    const QString before = part.mid(qMax(0, start - side), qMin(side, start));
                    const QString after = part.mid(match.capturedEnd(1), side);
                    found.append(QStringLiteral("<font color=\"%1\">...%2</font><font color=\"%3\">%4</font>"
                                                "<font color=\"%1\">%5...</font>")
                                     .arg(gray, before.toHtmlEscaped(), blue, text.toHtmlEscaped(), after.toHtmlEscaped()));
                }
            }
        }
    }
    return found;
}

// Collects the objection for ELSTER as titled HTML items: the opening, one item per reason, the
// closing. The suspension request is not an item but goes along as a flag. count may be null;
// otherwise it receives the number of reasons with content.
kvoElsterEinspruchData BescheidpruefungWizardData::buildElsterEinspruchData(int* count)
{
    if (count)
        *count = 0;
    QList<ElsterAPI::BegruendungItem> items;
    // Appends the item unless its text is blank once rendered, and tells whether it did. The text
    // itself is passed on as HTML.
    const auto add = [&items](const QString& title, const QString& html) {
        if (plainText(html).isEmpty())
            return false;
        items.append({title, html});
        return true;
    };
    BescheidpruefungVorlagen templates;
    add(QStringLiteral("Allgemein"), getBetreffUndAnrede(templates));
    const Bds003_* record = getBescheidDatenBase();
    for (const auto& point : getEinspruchPunkteSortiert()) {
        const BescheidVariable* entry = record ? record->entry(point.first) : nullptr;
        if (!entry) {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(point.first));
            continue;
        }
        // add stands on the left of the && because it has to run for each part, even when the
        // caller wants no count.
        for (const QString& part : entry->getEinspruchText().split(kEinspruchSeparator)) {
            // Only the deviations' reasons count: an objection without any
            // is one "nicht begründet".
            if (add(point.second.simplified(), part) && count)
                ++*count;
        }
    }
    add(QStringLiteral("Abschluss"), getSchluss(templates));
    return kvoElsterEinspruchData(m_besitzer, m_elsterSteuernummer, m_bescheiddatum, items,
                                  isAussetzungDerVollziehung());
}

// Builds the file name from the taxpayer's name and the date of the assessment, whoever the owner
// is. counter above 0 adds a suffix such as "-2" before the extension, which lets a caller ask for
// further names.
QString BescheidpruefungWizardData::getPdfDateiname(bool nameOnly, int counter) const
{
    const HortelPersonInfo person = HortelPersonInfo::getPersonInfo(0);
    const QString first = person.vorname;
    const QString last = person.name;
    // The separator is needed only between two names; with one of them missing, the other stands
    // alone without a stray comma or blank.
    const bool both = !first.isEmpty() && !last.isEmpty();
    const DatenTyp saveAs = vnOptionsGlobal::getOptionData(OptionKey::SaveAs);
    // The option value 2 gives "Anna Berg", any other value or an unset option "Berg, Anna".
    QString name = saveAs.isNotEmptyValue() && saveAs.toInt() == 2
                       ? first + (both ? QStringLiteral(" ") : QString()) + last
                       : last + (both ? QStringLiteral(", ") : QString()) + first;
    name += QStringLiteral(" - ")
            + QStringLiteral("Einspruch gegen den Bescheid vom %1")
                  .arg(DateHelper::getString(m_bescheiddatum).replace(QLatin1Char('.'), QLatin1Char('-')));
    if (counter > 0)
        name += QStringLiteral("-%1").arg(counter);
    name += QStringLiteral(".pdf");
    // Works on the bare name, before the directory is put in front, so the separators of the path
    // are not affected.
    name = FileNameHelper::removeInvalidCharsFromFileName(name);
    if (nameOnly)
        return name;
    const QString saveDir = QStringLiteral("SaveDir");
    // The user's save directory is taken if the option is there, otherwise the default directory
    // of the program.
    const QString dir = vnOptionsGlobal::getOption(saveDir) ? vnOptionsGlobal::getOptionData(saveDir).toQString()
                                                            : GetGlobal()->getDefaultFileDir();
    return QDir::toNativeSeparators(QDir(dir).filePath(name));
}

} // namespace KVO
