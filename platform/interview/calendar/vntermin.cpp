#include "interview/calendar/vntermin.h"

#include "core/case/casefileformat.h"
#include "core/text/checkedreader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <tuple>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm");

} // namespace

bool vnTermin::operator<(const vnTermin& o) const
{
    // An invalid time (the whole day) sorts before every time of the day.
    const int minutes = time.isValid() ? time.msecsSinceStartOfDay() / 60000 : -1;
    const int otherMinutes = o.time.isValid() ? o.time.msecsSinceStartOfDay() / 60000 : -1;
    return std::tie(date, minutes, title) < std::tie(o.date, otherMinutes, o.title);
}

QByteArray vnTermin::toJson() const
{
    const QJsonObject object{{QStringLiteral("date"), date.toString(kDateFormat)},
                             {QStringLiteral("time"), time.isValid() ? time.toString(kTimeFormat) : QString()},
                             {QStringLiteral("title"), title},
                             {QStringLiteral("note"), note}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool vnTermin::fromJson(const QByteArray& json, BesitzerType owner, vnTermin* termin)
{
    QJsonParseError error;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(json, CaseFileFormat::kMaxTextBytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    vnTermin read;
    read.date = QDate::fromString(object.value(QStringLiteral("date")).toString(), kDateFormat);
    const QString timeText = object.value(QStringLiteral("time")).toString();
    read.time = QTime::fromString(timeText, kTimeFormat);
    read.title = object.value(QStringLiteral("title")).toString();
    read.note = object.value(QStringLiteral("note")).toString();
    read.owner = owner;
    if (!read.date.isValid() || read.title.trimmed().isEmpty() || (!timeText.isEmpty() && !read.time.isValid()))
        return false;
    *termin = read;
    return true;
}

QDate vnTermin::parseDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QTime vnTermin::parseTime(const QString& text)
{
    return QTime::fromString(text.trimmed(), kTimeFormat);
}

QString vnTermin::checkEntry(const QString& dateText, const QString& timeText, const QString& title)
{
    if (!parseDate(dateText).isValid())
        return QStringLiteral("Dieses Datum gibt es nicht. Bitte geben Sie ein Datum als TT.MM.JJJJ ein.");
    if (!timeText.trimmed().isEmpty() && !parseTime(timeText).isValid())
        return QStringLiteral("Diese Uhrzeit gibt es nicht. Bitte geben Sie sie als SS:MM ein oder lassen Sie das "
                              "Feld leer.");
    if (title.trimmed().isEmpty())
        return QStringLiteral("Bitte geben Sie dem Termin einen Titel.");
    return QString();
}
