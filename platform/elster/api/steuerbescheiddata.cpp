#include "elster/api/steuerbescheiddata.h"

#include "core/text/stringhelper.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <utility>

namespace ElsterAPI {

const QString SteuerbescheidData::kSteuernummer = QStringLiteral("0100000001");
const QString SteuerbescheidData::kBescheiddatum = QStringLiteral("0100000002");
const QString SteuerbescheidData::kUebermittlungsZeitpunkt = QStringLiteral("0100000003");
const QString SteuerbescheidData::kFestsetzungsbetrag = QStringLiteral("0100000004");
const QString SteuerbescheidData::kAenderungszaehler = QStringLiteral("0680000853");

namespace {

const QString kSpeziell = QStringLiteral("ES");
const QString kAllgemein = QStringLiteral("EA");
const QChar kReplacement(0xFFFD);

bool isRecordNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\d{10}$"));
    return number.match(text).hasMatch();
}

Error lineError(int line)
{
    return Error(Error::RecordLineMalformed,
                 QStringLiteral("Zeile %1 des ELSTER-Bescheiddatensatzes ist fehlerhaft.").arg(line));
}

} // namespace

SteuerbescheidData SteuerbescheidData::fromString(const QString& text, Error* error)
{
    Error ignored;
    Error& result = error ? *error : ignored;
    result.reset();
    if (text.size() > kMaxTextLength) {
        result = Error(Error::RecordTooLarge, QStringLiteral("Der ELSTER-Bescheiddatensatz ist zu groß."));
        return SteuerbescheidData();
    }
    if (text.contains(kReplacement)) {
        result = Error(Error::RecordUnreadableCharacters,
                       QStringLiteral("Der ELSTER-Bescheiddatensatz enthält Zeichen, die nicht gelesen werden "
                                      "konnten. Bitte prüfen Sie die Zeichenkodierung der Datei."));
        return SteuerbescheidData();
    }

    SteuerbescheidData data;
    for (const auto& [number, line] : StringHelper::contentLines(text)) {
        const int bar = line.indexOf(QLatin1Char('|'));
        const QString key = line.left(bar);
        if (bar > 0 && (key == kSpeziell || key == kAllgemein)) {
            (key == kSpeziell ? data.m_speziell : data.m_allgemein).append(line.mid(bar + 1));
            continue;
        }
        const int secondBar = line.indexOf(QLatin1Char('|'), bar + 1);
        const QString type = line.mid(bar + 1, secondBar - bar - 1);
        if (bar < 0 || secondBar != bar + 2 || !isRecordNumber(key) || !SteuerbescheidRecord::isTypeLetter(type.at(0))) {
            result = lineError(number);
            return SteuerbescheidData();
        }
        const SteuerbescheidRecord record = SteuerbescheidRecord::fromText(key, type.at(0).toLatin1(), line.mid(secondBar + 1));
        if (record.isEmpty()) {
            result = lineError(number);
            return SteuerbescheidData();
        }
        if (data.m_index.contains(key)) {
            result = Error(Error::RecordDuplicateNumber,
                           QStringLiteral("Zeile %1 des ELSTER-Bescheiddatensatzes wiederholt eine Kennzahl.").arg(number));
            return SteuerbescheidData();
        }
        data.setRecord(record);
    }
    if (data.isEmpty()) {
        result = Error(Error::RecordWithoutValues, QStringLiteral("Der ELSTER-Bescheiddatensatz enthält keine Werte."));
        return SteuerbescheidData();
    }
    return data;
}

QString SteuerbescheidData::toString() const
{
    QStringList lines;
    for (const SteuerbescheidRecord& record : m_records)
        lines.append(QStringLiteral("%1|%2|%3").arg(record.getID(), QChar(record.getType()), record.toString()));
    for (const QString& text : m_speziell)
        lines.append(kSpeziell + QLatin1Char('|') + text);
    for (const QString& text : m_allgemein)
        lines.append(kAllgemein + QLatin1Char('|') + text);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QJsonObject SteuerbescheidData::toJsonObject() const
{
    QJsonArray records;
    for (const SteuerbescheidRecord& record : m_records) {
        records.append(QJsonObject{{QStringLiteral("number"), record.getID()},
                                   {QStringLiteral("type"), QString(QChar(record.getType()))},
                                   {QStringLiteral("value"), record.toString()}});
    }
    return QJsonObject{{QStringLiteral("records"), records},
                       {QStringLiteral("explanationsNotice"), QJsonArray::fromStringList(m_speziell)},
                       {QStringLiteral("explanationsGeneral"), QJsonArray::fromStringList(m_allgemein)}};
}

bool SteuerbescheidData::fromJsonObject(const QJsonObject& object, SteuerbescheidData* data, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        *reason = why;
        return false;
    };
    const QJsonValue records = object.value(QStringLiteral("records"));
    if (!records.isArray() || records.toArray().isEmpty())
        return fail(QStringLiteral("no records"));
    SteuerbescheidData read;
    for (const QJsonValue& entry : records.toArray()) {
        const QJsonObject fields = entry.toObject();
        const QString number = fields.value(QStringLiteral("number")).toString();
        const QString type = fields.value(QStringLiteral("type")).toString();
        const QJsonValue value = fields.value(QStringLiteral("value"));
        if (!isRecordNumber(number) || type.size() != 1 || !value.isString() || read.m_index.contains(number))
            return fail(QStringLiteral("malformed record"));
        const SteuerbescheidRecord record = SteuerbescheidRecord::fromText(number, type.at(0).toLatin1(), value.toString());
        if (record.isEmpty())
            return fail(QStringLiteral("malformed record"));
        read.setRecord(record);
    }
    for (const auto& list : {std::make_pair(QStringLiteral("explanationsNotice"), &read.m_speziell),
                             std::make_pair(QStringLiteral("explanationsGeneral"), &read.m_allgemein)}) {
        const QJsonValue texts = object.value(list.first);
        if (texts.isUndefined())
            continue;
        if (!texts.isArray())
            return fail(QStringLiteral("malformed explanations"));
        for (const QJsonValue& text : texts.toArray()) {
            if (!text.isString())
                return fail(QStringLiteral("malformed explanations"));
            list.second->append(text.toString());
        }
    }
    *data = read;
    return true;
}

SteuerbescheidRecord SteuerbescheidData::getRecord(const QString& number) const
{
    const auto found = m_index.constFind(number);
    return found == m_index.cend() ? SteuerbescheidRecord() : m_records.at(*found);
}

void SteuerbescheidData::setRecord(const SteuerbescheidRecord& record)
{
    if (record.isEmpty())
        return;
    const auto found = m_index.constFind(record.getID());
    if (found != m_index.cend()) {
        m_records[*found] = record;
        return;
    }
    m_index.insert(record.getID(), m_records.size());
    m_records.append(record);
}

void SteuerbescheidData::setErlaeuterungen(const QStringList& speziell, const QStringList& allgemein)
{
    m_speziell = speziell;
    m_allgemein = allgemein;
}

QString SteuerbescheidData::getSteuerNr() const
{
    return getRecord(kSteuernummer).toString();
}

QDate SteuerbescheidData::getBescheiddatum() const
{
    return getRecord(kBescheiddatum).getValue().toDate();
}

QDateTime SteuerbescheidData::getUebermittlungsZeitpunkt() const
{
    return getRecord(kUebermittlungsZeitpunkt).getValue().toDateTime();
}

EuroType SteuerbescheidData::getFestsetzungsbetrag(bool* ok) const
{
    const SteuerbescheidRecord record = getRecord(kFestsetzungsbetrag);
    const bool found = !record.isEmpty() && record.getType() == 'B';
    if (ok)
        *ok = found;
    return found ? EuroType(record.getValue().toDouble()) : EuroType::null;
}

} // namespace ElsterAPI
