/*
 * Holds the marks of a case's forms in a map between loading and saving. The constructor takes the
 * rows from the case's record tables, setBookmark and setNote change a copy of a mark and pass it
 * to store, and writeRecords turns the map back into rows. Steuer::FormMarks creates the object on
 * its first call, and the rows are taken only then. Lookups and changes use the upper-case path as
 * key, while the mark itself keeps the path as it was spelled.
 */
#include "core/case/formmarks.h"

#include "base/log/vnlog.h"
#include "core/case/casefileformat.h"
#include "core/case/steuer.h"
#include "core/text/checkedreader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kKeeper = QStringLiteral("FormMarks");
constexpr int kMarkKind = 1;

} // namespace

FormMarks_::FormMarks_(Steuer* steuer) : m_steuer(steuer)
{
    QMap<QString, FormMark>& marks = m_marks;
    // The callback returns true for a row it took into the map and false for one it refused. A
    // refused row never enters m_marks, so writeRecords does not append it.
    steuer->recordTables().take(CaseRecordTables::kFormMarks, [&marks](const CaseRecordRow& row) {
        QJsonParseError error;
        const QJsonObject object = KvoPlatformApi::CheckedReader::readJson(row.content, CaseFileFormat::kMaxTextBytes, &error).object();
        const QString path = object.value(QStringLiteral("dlgPath")).toString();
        if (row.kind != kMarkKind || error.error != QJsonParseError::NoError || path.isEmpty()) {
            vn_logWarning(QStringLiteral("Markierung %1 der Falldatei nicht lesbar, bleibt unverändert").arg(row.id));
            return false;
        }
        FormMark mark;
        mark.dlgPath = path;
        mark.bookmark = object.value(QStringLiteral("bookmark")).toBool();
        // Cut on loading as well, so the length limit holds for marks that did not come through
        // setNote.
        mark.note = object.value(QStringLiteral("note")).toString().left(kMaxNoteLength);
        mark.changed = QDateTime::fromString(row.created, Qt::ISODate);
        mark.id = row.id;
        // Of two rows whose paths differ only in case, the later one replaces the earlier.
        marks.insert(path.toUpper(), mark);
        return true;
    });
}

FormMark FormMarks_::mark(const QString& dlgPath) const
{
    // An unmarked form gives an empty mark with id 0 that is not put into the map, so asking
    // changes nothing.
    return m_marks.value(dlgPath.toUpper(), FormMark{dlgPath, false, QString(), QDateTime(), 0});
}

void FormMarks_::setBookmark(const QString& dlgPath, bool on)
{
    FormMark changed = mark(dlgPath);
    // Setting the same state again returns before store, so the date stays and the case is not
    // flagged for saving.
    if (changed.bookmark == on)
        return;
    changed.bookmark = on;
    store(changed);
}

void FormMarks_::setNote(const QString& dlgPath, const QString& note)
{
    FormMark changed = mark(dlgPath);
    // Cut before comparing, so setting the same overlong note twice changes nothing the second
    // time.
    const QString text = note.left(kMaxNoteLength);
    if (changed.note == text)
        return;
    changed.note = text;
    store(changed);
}

void FormMarks_::store(FormMark mark)
{
    const QString key = mark.dlgPath.toUpper();
    mark.changed = QDateTime::currentDateTime();
    // isEmpty ignores blanks: a note of spaces without a bookmark removes the mark.
    if (mark.isEmpty())
        m_marks.remove(key);
    else {
        // Id 0 means the mark has no row yet. An existing mark keeps its id over all changes; one
        // that was dropped and set again gets a new one.
        if (mark.id == 0)
            mark.id = m_steuer->newRecordId(CaseRecordTables::kFormMarks);
        m_marks.insert(key, mark);
    }
    m_steuer->SetSichernNoetig();
}

int FormMarks_::countBookmarks() const
{
    return int(std::count_if(m_marks.cbegin(), m_marks.cend(), [](const FormMark& mark) { return mark.bookmark; }));
}

int FormMarks_::countNotes() const
{
    // A bookmarked form whose note is only blanks stays in the map but is not counted here.
    return int(std::count_if(m_marks.cbegin(), m_marks.cend(),
                             [](const FormMark& mark) { return !mark.note.trimmed().isEmpty(); }));
}

bool FormMarks_::writeRecords(CaseRecordTables* tables) const
{
    for (const FormMark& mark : m_marks) {
        const QJsonObject content{{QStringLiteral("dlgPath"), mark.dlgPath},
                                  {QStringLiteral("bookmark"), mark.bookmark},
                                  {QStringLiteral("note"), mark.note}};
        // The time of the change goes into the field the constructor reads back as row.created; in
        // this format it loses its milliseconds.
        tables->append(CaseRecordTables::kFormMarks, {mark.id, 0, kMarkKind, mark.changed.toString(Qt::ISODate),
                                                      QJsonDocument(content).toJson(QJsonDocument::Compact)});
    }
    return true;
}

FormMarks_* Steuer::FormMarks()
{
    // The cast is unchecked and relies on the name kKeeper being used for FormMarks_ objects
    // alone.
    if (auto* keeper = static_cast<FormMarks_*>(recordKeeper(kKeeper)))
        return keeper;
    // Ownership moves to the case with the unique_ptr; callers only borrow the returned pointer.
    return static_cast<FormMarks_*>(addRecordKeeper(kKeeper, std::make_unique<FormMarks_>(this)));
}
