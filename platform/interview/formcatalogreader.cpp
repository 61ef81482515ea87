/*
 * Turns the lines of the catalogue text into records and forms stored in a FormCatalog. read()
 * splits a line into tokens, sorts them into keyword, arguments, attributes and flags, and passes
 * the result to the method for that keyword. m_record and m_form carry the open block from one
 * line to the next; at most one of them is set, and field, element and check lines attach to it.
 * Problems are appended to the shared error list and reading goes on, so one run can report many.
 * Call finish() after the last read(), since forms may refer to records and forms defined later or
 * in another file.
 */
#include "interview/formcatalogreader.h"

#include "core/model/vnpath.h"
#include "core/text/datehelper.h"
#include "interview/fieldcheck.h"
#include "interview/recorddef.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// One token with its quotes already removed. The two quote members keep what the bare text can no
// longer tell, so that read() can distinguish title="a" from a quoted text that happens to contain
// an equals sign.
struct Token
{
    QString text;
    bool quoted = false;
    int firstQuoted = -1;  // where the first quoted part of the text begins
};

// Appends the tokens of one line and returns false if a quote is still open at the end. Tokens
// completed before the open one are in the list by then, so a caller has to look at the result
// before using them. Blank and comment lines give true and no tokens.
bool tokenizeLine(const QString& line, QList<Token>* tokens)
{
    int pos = 0;
    const int size = line.size();
    while (pos < size) {
        while (pos < size && line.at(pos).isSpace())
            ++pos;
        // The comment sign counts only where a token would begin. In a#b it is an ordinary
        // character of the token.
        if (pos >= size || line.at(pos) == QChar('#'))
            return true;
        Token token;
        // A token runs to the next blank outside quotes; quoted parts lose
        // their quotes ("" inside them is one quote).
        bool inQuotes = false;
        while (pos < size && (inQuotes || !line.at(pos).isSpace())) {
            const QChar c = line.at(pos);
            if (c == QChar('"')) {
                // This test has to come before the toggle below, or a doubled quote would close
                // and reopen the text and vanish. "a ""b""" gives a "b". Outside quotes the pair
                // is not special: "" opens and closes at once and yields an empty token marked as
                // quoted.
                if (inQuotes && pos + 1 < size && line.at(pos + 1) == QChar('"')) {
                    token.text += c;
                    pos += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                // Taken at the first quote only, and measured in the text without quotes. For
                // title="A B" it is 6, just past the equals sign at index 5.
                if (!token.quoted)
                    token.firstQuoted = token.text.size();
                token.quoted = true;
                ++pos;
                continue;
            }
            token.text += c;
            ++pos;
        }
        if (inQuotes)
            return false;
        tokens->append(token);
    }
    return true;
}

// Maps the type words of the catalogue to value types. The table is built on the first call and
// then shared, which is why readField() may compare iterators from two separate calls.
const QHash<QString, DatenTyp::Typ>& typeNames()
{
    static const QHash<QString, DatenTyp::Typ> names = {
        {QStringLiteral("text"), DatenTyp::Text},     {QStringLiteral("longtext"), DatenTyp::LongText},
        {QStringLiteral("int"), DatenTyp::Int},       {QStringLiteral("unsigned"), DatenTyp::Unsigned},
        {QStringLiteral("bool"), DatenTyp::Bool},     {QStringLiteral("amount"), DatenTyp::Amount},
        {QStringLiteral("double"), DatenTyp::Double}, {QStringLiteral("date"), DatenTyp::Date},
        {QStringLiteral("table"), DatenTyp::Table},
    };
    return names;
}

// A path with "{n}" as the model reads it, for the checks.
QString concrete(const QString& path)
{
    // Works on a copy because replace() changes the string in place. Ki0001_{n} becomes
    // Ki0001_{1}; a path without the placeholder comes back unchanged.
    return QString(path).replace(QLatin1String("{n}"), QLatin1String("{1}"));
}

// Writes to *out even on failure, where toInt() yields 0, so a malformed number replaces the
// previous value of the target. Empty text counts as a failure, which lets callers treat a missing
// attribute and a bad one alike.
bool readInt(const QString& text, int* out)
{
    bool ok = false;
    *out = text.toInt(&ok);
    return ok;
}

// The comparison is case-sensitive. BesitzerKeiner doubles as the result for an unknown letter,
// and callers report it as an error.
BesitzerType ownerOf(const QString& letter)
{
    if (letter == QLatin1String("M"))
        return BesitzerMann;
    if (letter == QLatin1String("F"))
        return BesitzerFrau;
    if (letter == QLatin1String("B"))
        return BesitzerBeide;
    return BesitzerKeiner;
}

} // namespace

// One line after sorting, with its position for error messages. It lives for one pass of the loop
// in read(), so whatever must outlast the line is copied out of it. Arguments keep their order;
// attributes and flags do not.
struct FormCatalogReader::Statement
{
    QString file;
    int line = 0;
    QString keyword;
    QStringList args;
    QHash<QString, QString> attributes;
    QSet<QString> flags;
};

// Keeps just the texts of the tokens and drops the quote information. It appends without clearing
// the list, and on an unclosed quote it still delivers the tokens that were complete.
bool FormCatalogReader::tokenize(const QString& line, QStringList* tokens)
{
    QList<Token> parts;
    const bool closed = tokenizeLine(line, &parts);
    for (const Token& token : parts)
        tokens->append(token.text);
    return closed;
}

// The list belongs to the caller of the constructor and must outlive the reader. Reporting does
// not stop anything; each caller decides whether to return or carry on.
void FormCatalogReader::error(const QString& file, int line, const QString& text)
{
    m_errors->append(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(text));
}

// May be called for several files with the same catalog; duplicates are then found across files as
// well.
void FormCatalogReader::read(const QString& file, const QByteArray& text, FormCatalog* catalog)
{
    // A block never continues into the next file: a field or element at the top of a file is an
    // error rather than an addition to the last block of the file before.
    m_record = nullptr;
    m_form = nullptr;
    static const QRegularExpression attributeName(QStringLiteral("^[a-z]+$"));
    // Files with CRLF line ends work too, because the carriage return left at the end of a line
    // counts as a blank for the tokenizer.
    const QStringList lines = QString::fromUtf8(text).split(QChar('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        Statement statement;
        statement.file = file;
        statement.line = i + 1;
        QList<Token> tokens;
        if (!tokenizeLine(lines.at(i), &tokens)) {
            error(file, i + 1, QStringLiteral("Anführungszeichen nicht geschlossen"));
            continue;
        }
        if (tokens.isEmpty())
            continue;
        statement.keyword = tokens.takeFirst().text;
        for (const Token& token : tokens) {
            // Without an equals sign this is -1 and left(-1) returns the whole text; the test for
            // equals > 0 below then keeps the token from being taken as an attribute.
            const int equals = token.text.indexOf(QChar('='));
            const QString name = token.text.left(equals);
            // The name must stand outside quotes, while the value may be quoted. title="A=B" has
            // its equals sign at 5 and its first quote at 6, so it is the attribute title with
            // value A=B. "a=b" has them at 1 and 0, so it stays an argument.
            const bool nameUnquoted = !token.quoted || token.firstQuoted > equals;
            if (equals > 0 && nameUnquoted && attributeName.match(name).hasMatch()) {
                // A repeated attribute is reported, and insert() then replaces the earlier value,
                // so the last one is used.
                if (statement.attributes.contains(name))
                    error(file, i + 1, QStringLiteral("Attribut %1 doppelt").arg(name));
                statement.attributes.insert(name, token.text.mid(equals + 1));
            } else if (!token.quoted && token.text == QLatin1String("derived")) {
                // Only the bare word is a flag. Written in quotes it is an argument, so a caption
                // may read "derived".
                statement.flags.insert(token.text);
            } else {
                statement.args.append(token.text);
            }
        }
        const QString& keyword = statement.keyword;
        if (keyword == QLatin1String("record"))
            readRecord(statement, catalog);
        else if (keyword == QLatin1String("field"))
            readField(statement);
        else if (keyword == QLatin1String("form"))
            readForm(statement, catalog);
        else if (keyword == QLatin1String("check"))
            readCheck(statement);
        else if (QStringList({QStringLiteral("section"), QStringLiteral("input"), QStringLiteral("list"),
                              QStringLiteral("summary"), QStringLiteral("link"), QStringLiteral("text"), QStringLiteral("html")})
                     .contains(keyword))
            readFormItem(statement);
        else
            error(file, i + 1, QStringLiteral("unbekannte Anweisung \"%1\"").arg(keyword));
    }
}

// Reports a malformed path and leaves the consequence to the caller: readRecord() gives up,
// readForm() goes on. dialogPath merely selects the wording. The placeholder is filled with 1
// first, so the path is parsed as that of a real entry.
bool FormCatalogReader::checkPath(const Statement& statement, const QString& path, bool dialogPath)
{
    QString problem;
    const vnPath parsed = vnPath::parse(concrete(path), &problem);
    if (!parsed.isValid()) {
        error(statement.file, statement.line,
              QStringLiteral("%1 \"%2\" ungültig: %3").arg(dialogPath ? QStringLiteral("Dialogpfad") : QStringLiteral("Datenpfad"), path, problem));
        return false;
    }
    return true;
}

namespace {

// Attributes a statement may carry.
bool onlyKnownAttributes(const QHash<QString, QString>& attributes, const QStringList& known, QString* unknown)
{
    // Stops at the first unknown name. The hash has no fixed order, so with several unknown
    // attributes it is open which one gets reported.
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        if (!known.contains(it.key())) {
            *unknown = it.key();
            return false;
        }
    }
    return true;
}

} // namespace

// Opens a new record. Errors up to the path check reject the line; later ones are reported but the
// record is kept, so that its fields are still read and checked.
void FormCatalogReader::readRecord(const Statement& statement, FormCatalog* catalog)
{
    // Cleared before any check can return. After a rejected record line its fields are reported as
    // having no record instead of landing in the previous one.
    m_form = nullptr;
    m_record = nullptr;
    QString unknown;
    if (statement.args.size() != 1) {
        error(statement.file, statement.line, QStringLiteral("record: ein Datenpfad erwartet"));
        return;
    }
    if (!onlyKnownAttributes(statement.attributes, {QStringLiteral("class"), QStringLiteral("topic"), QStringLiteral("persons"), QStringLiteral("owner")}, &unknown)
        || !statement.flags.isEmpty()) {
        // If unknown is empty, the attributes passed and the condition held because of a flag, so
        // there is a first flag to name.
        error(statement.file, statement.line, QStringLiteral("record: unbekanntes Attribut %1").arg(unknown.isEmpty() ? *statement.flags.begin() : unknown));
        return;
    }
    const QString path = statement.args.first();
    if (!checkPath(statement, path, false))
        return;
    auto record = std::make_unique<RecordDef>();
    record->path = path;
    record->className = statement.attributes.value(QStringLiteral("class"));
    record->topic = statement.attributes.value(QStringLiteral("topic"));
    record->file = statement.file;
    record->line = statement.line;
    if (record->className.isEmpty())
        error(statement.file, statement.line, QStringLiteral("record %1: class fehlt").arg(path));
    if (statement.attributes.contains(QStringLiteral("owner"))) {
        record->owner = ownerOf(statement.attributes.value(QStringLiteral("owner")));
        if (record->owner == BesitzerKeiner)
            error(statement.file, statement.line, QStringLiteral("record %1: owner muss M, F oder B sein").arg(path));
    }
    const QString persons = statement.attributes.value(QStringLiteral("persons"));
    if (!persons.isEmpty()) {
        record->persons = persons.split(QChar(','));
        // The list must be exactly F, so persons=M,F is refused here although a form line requires
        // just that.
        if (record->persons != QStringList{QStringLiteral("F")} || !path.contains(QLatin1String("[M]")))
            error(statement.file, statement.line, QStringLiteral("record %1: persons=F verlangt einen Pfad mit [M]").arg(path));
    }
    // Runs before the new record is added, so it cannot match itself. Paths that differ only in
    // case count as the same. The duplicate is still stored.
    for (const auto& other : catalog->m_records) {
        if (other->path.compare(path, Qt::CaseInsensitive) == 0)
            error(statement.file, statement.line,
                  QStringLiteral("record %1 doppelt (schon %2:%3)").arg(path, other->file).arg(other->line));
    }
    record->schema.className = record->className;
    // The raw pointer is taken before ownership moves to the catalog. It stays valid because
    // moving a unique_ptr does not move the object it points to.
    m_record = record.get();
    catalog->m_records.push_back(std::move(record));
}

// Adds a field to the open record. A wrong argument count, an unknown attribute or an unknown type
// drops the field; other faults are reported and the field is stored all the same, so one line can
// produce several messages.
void FormCatalogReader::readField(const Statement& statement)
{
    if (!m_record) {
        error(statement.file, statement.line, QStringLiteral("field ohne record"));
        return;
    }
    if (statement.args.size() != 3) {
        error(statement.file, statement.line, QStringLiteral("field: Name, Typ und Beschriftung erwartet"));
        return;
    }
    QString unknown;
    const QStringList known = {QStringLiteral("choices"), QStringLiteral("default"), QStringLiteral("array"),
                               QStringLiteral("sub"), QStringLiteral("check"), QStringLiteral("min"), QStringLiteral("max"),
                               QStringLiteral("hint"), QStringLiteral("visible"), QStringLiteral("enabled"),
                               QStringLiteral("town"), QStringLiteral("state"), QStringLiteral("valid"),
                               QStringLiteral("invalid")};
    // A copy, since the statement is const. remove() tells whether the flag was there, and
    // anything left over is an unknown flag.
    QSet<QString> flags = statement.flags;
    const bool derived = flags.remove(QStringLiteral("derived"));
    if (!onlyKnownAttributes(statement.attributes, known, &unknown) || !flags.isEmpty()) {
        error(statement.file, statement.line, QStringLiteral("field: unbekanntes Attribut %1").arg(unknown.isEmpty() ? *flags.begin() : unknown));
        return;
    }
    FieldDef field;
    field.name = statement.args.at(0);
    field.caption = statement.args.at(2);
    field.derived = derived;
    field.line = statement.line;
    field.check = statement.attributes.value(QStringLiteral("check"));
    field.minimum = statement.attributes.value(QStringLiteral("min"));
    field.maximum = statement.attributes.value(QStringLiteral("max"));
    field.hint = statement.attributes.value(QStringLiteral("hint"));
    field.townField = statement.attributes.value(QStringLiteral("town"));
    field.stateField = statement.attributes.value(QStringLiteral("state"));
    field.visibleIf = statement.attributes.value(QStringLiteral("visible"));
    field.enabledIf = statement.attributes.value(QStringLiteral("enabled"));
    field.validIf = statement.attributes.value(QStringLiteral("valid"));
    field.invalidHint = statement.attributes.value(QStringLiteral("invalid"));
    const auto where = [&](const QString& text) { error(statement.file, statement.line, QStringLiteral("field %1: %2").arg(field.name, text)); };

    static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!fieldName.match(field.name).hasMatch())
        where(QStringLiteral("ungültiger Name"));
    // Must come before the field is appended below, or each field would be found as its own
    // duplicate.
    if (m_record->field(field.name))
        where(QStringLiteral("doppelt in record %1").arg(m_record->path));
    // An unknown type ends the method because the checks of choices, bounds and start value all
    // depend on the type. Inputs that name the dropped field are then reported by finish() as
    // well.
    const auto type = typeNames().constFind(statement.args.at(1));
    if (type == typeNames().constEnd()) {
        where(QStringLiteral("unbekannter Typ \"%1\"").arg(statement.args.at(1)));
        return;
    }
    field.typ = *type;
    if (field.caption.isEmpty())
        where(QStringLiteral("Beschriftung fehlt"));
    // The number is read straight into the field, and only if the attribute is present; otherwise
    // arraySize keeps its default. array=0 is a number but is refused by the second test.
    if (statement.attributes.contains(QStringLiteral("array")) && (!readInt(statement.attributes.value(QStringLiteral("array")), &field.arraySize) || field.arraySize < 1))
        where(QStringLiteral("array verlangt eine Zahl ab 1"));
    const QString sub = statement.attributes.value(QStringLiteral("sub"));
    // Guarded because splitting an empty string would give a list with one empty name.
    if (!sub.isEmpty())
        field.subValues = sub.split(QChar(','));
    // Only the combination is tested here. Whether the named fields exist is left to finish(), as
    // they may follow further down in the record.
    if ((!field.townField.isEmpty() || !field.stateField.isEmpty()) && field.check != QLatin1String("plz"))
        where(QStringLiteral("town und state gehören zu check=plz"));
    if (!field.check.isEmpty() && !FieldCheck::checkNames().contains(field.check))
        where(QStringLiteral("unbekannte Prüfung \"%1\"").arg(field.check));
    if (field.typ == DatenTyp::Table && !field.derived)
        where(QStringLiteral("eine Tabelle ist immer derived"));
    // Comparing the two empty states with != is true when exactly one of the texts is given.
    if (field.validIf.isEmpty() != field.invalidHint.isEmpty())
        where(QStringLiteral("valid und invalid gehören zusammen"));

    // Text fits if it parses as the field's stored form and the result is not an empty value.
    // Choices, numeric bounds and the start value share this test.
    const auto fits = [&](const QString& text) {
        DatenTyp value;
        return DatenTyp::parseStorageText(field.typ, text, &value) && value.isNotEmptyValue();
    };
    const QString choices = statement.attributes.value(QStringLiteral("choices"));
    if (!choices.isEmpty()) {
        for (const QString& choice : choices.split(QChar('|'))) {
            // The first colon separates value and text, so the text may contain more: 1:a:b gives
            // value 1 and text a:b. A position of 0 or less covers both an empty value and a
            // missing colon.
            const int colon = choice.indexOf(QChar(':'));
            const QString value = choice.left(colon);
            if (colon <= 0 || choice.mid(colon + 1).isEmpty() || !fits(value)) {
                where(QStringLiteral("Auswahl \"%1\" passt nicht (Wert:Text)").arg(choice));
                // Skips just this choice; the remaining ones are still added.
                continue;
            }
            field.choices.append({value, choice.mid(colon + 1)});
        }
    }
    // Bounds of a date are dates as the user writes them ("31.12.2017").
    const auto fitsBound = [&](const QString& bound) {
        // Bounds and start values of a date use different notations: max=31.12.2017 but
        // default=2017-12-31. That is why dates do not go through fits() here.
        if (field.typ == DatenTyp::Date)
            return DateHelper::fromString(bound).isValid();
        return DatenTyp::ofType(field.typ).isArithmetisch() && fits(bound);
    };
    for (const QString& bound : {field.minimum, field.maximum}) {
        if (!bound.isEmpty() && !fitsBound(bound))
            where(QStringLiteral("Grenze \"%1\" passt nicht zum Typ").arg(bound));
    }
    // Set first so that the start value has the field's type even without a default, or with one
    // that does not fit.
    field.startValue = DatenTyp::ofType(field.typ);
    if (statement.attributes.contains(QStringLiteral("default"))) {
        field.startText = statement.attributes.value(QStringLiteral("default"));
        if (!fits(field.startText))
            where(QStringLiteral("Startwert \"%1\" passt nicht zum Typ").arg(field.startText));
        else
            field.startValue = DatenTyp::fromStorageText(field.typ, field.startText);
    }
    // The field is kept twice, with all its properties in fields and in short form under its name
    // in schema. A property the schema carries has to be passed in both places.
    m_record->fields.append(field);
    m_record->schema.fields.insert(field.name, FieldSchema{field.name, field.typ, field.startValue, field.arraySize, field.subValues, field.derived});
}

// Opens a new form. Only a wrong argument count or an unknown attribute rejects it; after other
// errors, even a malformed path, the form is stored so that its elements can still be read.
void FormCatalogReader::readForm(const Statement& statement, FormCatalog* catalog)
{
    m_record = nullptr;
    m_form = nullptr;
    QString unknown;
    const QStringList known = {QStringLiteral("record"), QStringLiteral("title"), QStringLiteral("id"), QStringLiteral("child"),
                               QStringLiteral("node"), QStringLiteral("owner"), QStringLiteral("persons"),
                               QStringLiteral("variant"), QStringLiteral("video")};
    if (statement.args.size() != 1) {
        error(statement.file, statement.line, QStringLiteral("form: ein Dialogpfad erwartet"));
        return;
    }
    if (!onlyKnownAttributes(statement.attributes, known, &unknown) || !statement.flags.isEmpty()) {
        error(statement.file, statement.line, QStringLiteral("form: unbekanntes Attribut %1").arg(unknown.isEmpty() ? *statement.flags.begin() : unknown));
        return;
    }
    auto form = std::make_unique<FormDef>();
    form->dlgPath = statement.args.first();
    form->recordPath = statement.attributes.value(QStringLiteral("record"));
    form->title = statement.attributes.value(QStringLiteral("title"));
    form->file = statement.file;
    form->line = statement.line;
    // Captures form by reference, so it must not be called after form has been moved into the
    // catalog at the end of the method.
    const auto where = [&](const QString& text) { error(statement.file, statement.line, QStringLiteral("form %1: %2").arg(form->dlgPath, text)); };
    checkPath(statement, form->dlgPath, true);
    if (!form->recordPath.isEmpty())
        checkPath(statement, form->recordPath, false);
    if (form->title.isEmpty())
        where(QStringLiteral("title fehlt"));
    // A missing id arrives as empty text and fails in readInt(), so missing, malformed and
    // non-positive values share one message.
    if (!readInt(statement.attributes.value(QStringLiteral("id")), &form->id) || form->id <= 0)
        where(QStringLiteral("id fehlt oder ist nicht positiv"));
    if (!readInt(statement.attributes.value(QStringLiteral("child")), &form->childId) || form->childId <= 0)
        where(QStringLiteral("child fehlt oder ist nicht positiv"));
    // These numbers are optional: an absent attribute leaves the default in the form, and the
    // pointers let one loop fill three members.
    for (const auto& [name, target] : {std::pair<QString, int*>{QStringLiteral("node"), &form->nodeId},
                                       {QStringLiteral("variant"), &form->variant}, {QStringLiteral("video"), &form->video}}) {
        if (statement.attributes.contains(name) && !readInt(statement.attributes.value(name), target))
            where(QStringLiteral("%1 ist keine Zahl").arg(name));
    }
    if (statement.attributes.contains(QStringLiteral("owner"))) {
        form->owner = ownerOf(statement.attributes.value(QStringLiteral("owner")));
        // Records that the attribute was written, even if its letter proves invalid just below.
        form->ownerDeclared = true;
        if (form->owner == BesitzerKeiner)
            where(QStringLiteral("owner muss M, F oder B sein"));
    }
    const QString persons = statement.attributes.value(QStringLiteral("persons"));
    if (!persons.isEmpty()) {
        form->persons = persons.split(QChar(','));
        // Order matters in this comparison: persons=F,M is refused.
        if (form->persons != QStringList({QStringLiteral("M"), QStringLiteral("F")}) || !form->dlgPath.contains(QLatin1String("[M]")))
            where(QStringLiteral("persons=M,F verlangt einen Dialogpfad mit [M]"));
        if (statement.attributes.contains(QStringLiteral("owner")))
            where(QStringLiteral("owner und persons schließen sich aus"));
    }
    // Compares with the forms of all files read into this catalog so far, paths without regard to
    // case. The new form is not yet among them.
    for (const auto& other : catalog->m_forms) {
        if (other->dlgPath.compare(form->dlgPath, Qt::CaseInsensitive) == 0)
            where(QStringLiteral("doppelt (schon %1:%2)").arg(other->file).arg(other->line));
        if (other->id == form->id)
            where(QStringLiteral("id %1 schon vergeben an %2").arg(form->id).arg(other->dlgPath));
    }
    m_form = form.get();
    catalog->m_forms.push_back(std::move(form));
}

// Appends one element to the open form, in the order of the lines. Whether the fields, records and
// forms it names exist is checked later by finish().
void FormCatalogReader::readFormItem(const Statement& statement)
{
    const auto where = [&](const QString& text) { error(statement.file, statement.line, QStringLiteral("%1: %2").arg(statement.keyword, text)); };
    if (!m_form) {
        where(QStringLiteral("steht außerhalb eines form"));
        return;
    }
    // Gives the kind and the permitted attributes for each element keyword. A new keyword must be
    // added here and to the list in read(), because the lookup below does not report a missing
    // entry but returns a default pair.
    static const QHash<QString, QPair<FormItem::Kind, QStringList>> kinds = {
        {QStringLiteral("section"), {FormItem::Section, {}}},
        {QStringLiteral("input"), {FormItem::Input, {QStringLiteral("label")}}},
        {QStringLiteral("list"), {FormItem::List, {QStringLiteral("form"), QStringLiteral("columns"), QStringLiteral("label")}}},
        {QStringLiteral("summary"), {FormItem::Summary, {}}},
        {QStringLiteral("link"), {FormItem::Link, {}}},
        {QStringLiteral("text"), {FormItem::Text, {}}},
        {QStringLiteral("html"), {FormItem::Html, {}}},
    };
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the method.
    const auto& kind = kinds.value(statement.keyword);
    QString unknown;
    if (!onlyKnownAttributes(statement.attributes, kind.second, &unknown) || !statement.flags.isEmpty()) {
        where(QStringLiteral("unbekanntes Attribut %1").arg(unknown.isEmpty() ? *statement.flags.begin() : unknown));
        return;
    }
    FormItem item;
    item.kind = kind.first;
    item.line = statement.line;
    item.label = statement.attributes.value(QStringLiteral("label"));
    const int expected = item.kind == FormItem::Link ? 2 : 1;
    if (statement.args.size() != expected) {
        where(expected == 2 ? QStringLiteral("Dialogpfad und Text erwartet") : QStringLiteral("ein Argument erwartet"));
        return;
    }
    // The single argument goes to text if it is shown to the user and to name if it identifies a
    // field, an entry or a page.
    switch (item.kind) {
    case FormItem::Section:
    case FormItem::Summary:
    case FormItem::Text: item.text = statement.args.first(); break;
    case FormItem::Html:
        item.name = statement.args.first();
        if (!FormItem::isPageName(item.name))
            where(QStringLiteral("%1 ist kein Seitenname (<name>.html)").arg(item.name));
        break;
    case FormItem::Input: item.name = statement.args.first(); break;
    case FormItem::List:
        item.name = statement.args.first();
        item.target = statement.attributes.value(QStringLiteral("form"));
        // Skipping empty parts makes a missing columns attribute an empty list, which the test
        // below relies on; a plain split would give one empty name. a,,b gives two columns.
        item.columns = statement.attributes.value(QStringLiteral("columns")).split(QChar(','), Qt::SkipEmptyParts);
        if (item.target.isEmpty() || item.columns.isEmpty())
            where(QStringLiteral("form und columns fehlen"));
        break;
    case FormItem::Link:
        item.target = statement.args.at(0);
        item.text = statement.args.at(1);
        break;
    }
    // Input, List and Html are left out because the switch never sets their text. The element is
    // appended even when its text is missing.
    if (item.text.isEmpty() && (item.kind == FormItem::Section || item.kind == FormItem::Summary || item.kind == FormItem::Link || item.kind == FormItem::Text))
        where(QStringLiteral("Text fehlt"));
    m_form->items.append(item);
}

// Adds a check to the open form. Unlike a faulty element, a faulty check is reported and not
// stored, so the checks in the form have a known class and a condition and text that are not
// blank.
void FormCatalogReader::readCheck(const Statement& statement)
{
    const auto where = [&](const QString& text) { error(statement.file, statement.line, QStringLiteral("check: %1").arg(text)); };
    if (!m_form || m_form->recordPath.isEmpty()) {
        where(QStringLiteral("gehört zu einem form mit record"));
        return;
    }
    if (!statement.attributes.isEmpty() || !statement.flags.isEmpty() || statement.args.size() != 3) {
        where(QStringLiteral("Klasse, Bedingung und Text erwartet"));
        return;
    }
    // Filled by position in the order class, condition, text, line; reordering the members of
    // FormCheck would break this without any message from here.
    FormCheck check{statement.args.at(0), statement.args.at(1), statement.args.at(2), statement.line};
    if (!FormCheck::classes().contains(check.klass))
        where(QStringLiteral("unbekannte Klasse %1").arg(check.klass));
    else if (check.condition.trimmed().isEmpty() || check.text.trimmed().isEmpty())
        where(QStringLiteral("Bedingung oder Text fehlt"));
    else
        m_form->checks.append(check);
}

// Resolves the names that could not be looked up while lines were still being read. It changes no
// record or form itself, only reports through error().
void FormCatalogReader::finish(FormCatalog* catalog)
{
    // Kept ahead of the lookups through record(), form() and inputField() below.
    catalog->index();
    for (const auto& record : catalog->m_records) {
        for (const FieldDef& field : record->fields) {
            // Both names refer to fields of the same record, and an empty name means the attribute
            // was not given.
            for (const QString& other : {field.townField, field.stateField}) {
                if (!other.isEmpty() && !record->field(other))
                    error(record->file, field.line, QStringLiteral("field %1: unbekanntes Feld %2").arg(field.name, other));
            }
        }
    }
    for (const auto& form : catalog->m_forms) {
        const auto where = [&](int line, const QString& text) { error(form->file, line, QStringLiteral("form %1: %2").arg(form->dlgPath, text)); };
        const RecordDef* record = catalog->record(form->recordPath);
        // A form without a record is accepted only if it is read-only; it then runs through the
        // rest of the loop with no record to check against.
        if (form->recordPath.isEmpty() && !form->isReadOnly())
            where(form->line, QStringLiteral("record fehlt"));
        // Skips the remaining checks of this form, which would otherwise produce follow-up errors
        // from the same wrong path.
        if (!form->recordPath.isEmpty() && !record) {
            where(form->line, QStringLiteral("unbekannter record %1").arg(form->recordPath));
            continue;
        }
        // Both paths need the placeholder or neither does. A form without a record has an empty
        // data path, so its dialog path may not contain {n}.
        if (form->dlgPath.contains(QLatin1String("{n}")) != form->recordPath.contains(QLatin1String("{n}")))
            where(form->line, QStringLiteral("{n} muss in Dialog- und Datenpfad stehen"));
        // A form written with persons=M,F pairs with a record written with persons=F. This is
        // tested here because the record may be read after the form.
        if (form->isPerPerson() && record && record->persons.isEmpty())
            where(form->line, QStringLiteral("persons=M,F verlangt einen record mit persons=F"));
        for (const FormItem& item : form->items) {
            if (!record)
                break;
            if (item.kind == FormItem::Input && !catalog->inputField(form->recordPath, item.name))
                where(item.line, QStringLiteral("unbekanntes Feld %1 in record %2").arg(item.name, record->path));
            // The link target is looked up with its placeholder filled in as entry 1, whereas the
            // form of a list below is looked up as written.
            if (item.kind == FormItem::Link && !catalog->form(concrete(item.target)))
                where(item.line, QStringLiteral("unbekanntes Ziel %1").arg(item.target));
            if (item.kind != FormItem::List)
                continue;
            // Entries lie directly below the form's record: the list Ki0001_ in a form on
            // Ki_[M]\Ki0000_ needs the record Ki_[M]\Ki0000_\Ki0001_{n}.
            const QString entryPath = record->path + vnPath::separator() + item.name + QStringLiteral("{n}");
            const RecordDef* entry = catalog->record(entryPath);
            const FormDef* target = catalog->form(item.target);
            if (!entry) {
                where(item.line, QStringLiteral("unbekannter record %1").arg(entryPath));
                continue;
            }
            // An exact comparison, so the form that edits the entry must write its record path
            // with the same upper and lower case as the path built here.
            if (!target || target->recordPath != entryPath)
                where(item.line, QStringLiteral("Formular %1 bearbeitet nicht %2").arg(item.target, entryPath));
            // Columns are fields of the entry record, not of the record the form itself edits.
            for (const QString& column : item.columns) {
                if (!entry->field(column))
                    where(item.line, QStringLiteral("unbekanntes Feld %1 in record %2").arg(column, entryPath));
            }
        }
    }
}
