#pragma once

#include "core/case/caserecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QTextStream;
class Steuer;

// One entry of a case's protocol: what was done (the action code), a number
// and a text that belong to it, and when; in which session with the case
// (counted from 1 per case) as its how-manieth entry there (from 1), and the
// id of the place of the change (0: none). Entries of older files have no
// session and number (0).
struct ProtokollNode
{
    int action = 0;
    quint32 data = 0;
    QString text;
    QDateTime time;
    qint64 id = 0;  // its row in the case file
    int session = 0;
    int number = 0;
    int idWo = 0;

    // The action code's name ("NeuerFall", ...); the number for others.
    static QString ActionStr(int action);
};

// The protocol of a case (ProjektIndex::GetProtokoll): what was done with
// the case, newest entry first, saved with the case (the table "protocol",
// casefileformat.h). Action codes the program writes:
//   1    a new case was made
//   100  a form's data were changed (data: the form's child id, text: its
//        dialog path), so that the last changed form can be reopened; the
//        takeover of master data writes it too
//   903  the theme filter's value (data: the year, text: the filter value)
// Only the newest kMaxEntries entries are kept.
class Protokoll_ : public CaseRecordKeeper
{
public:
    enum Action { NeuerFall = 1, DatenGeaendert = 100, DatenuebernahmeFertig = 802, Themenfilter = 903 };
    static constexpr int kMaxEntries = 500;

    // Takes the case's rows of the protocol.
    explicit Protokoll_(Steuer* steuer);

    // Adds an entry as the newest, in this session with the case; the case
    // is changed.
    void Add(int action, quint32 data, const QString& text = QString(), int idWo = 0);
    // Drops every entry; the case is changed when there was one.
    void ClearAll();

    // Newest first.
    const QList<ProtokollNode>& entries() const { return m_entries; }
    int count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The newest entry of action 100 with a dialog path; empty when none.
    QString lastChangedDialog() const;
    // Whether the theme filter noted its value with this data (the year);
    // the newest such entry goes to found (may be null).
    bool isThemefilterCalled(quint32 data, ProtokollNode* found = nullptr) const;
    // The case took data over from another file (an entry 802 of the
    // takeover run).
    bool isAfterDue() const;

    // The developer dump of the protocol: one line per entry, newest first,
    //   <time>;<session>;<number>;<action>;<data>;<idWo>;<text>\n
    // time as yyyy-MM-ddTHH:mm:ss, session and number empty for entries of
    // older files, action its name (ProtokollNode::ActionStr), data and idWo
    // decimal, the text last as it stands (it may hold ";"), a line break in
    // it written as "\n" or "\r", so that every entry stays one line.
    void exportProto(QTextStream& stream) const;

    bool writeRecords(CaseRecordTables* tables) const override;

private:
    Steuer* m_steuer;
    QList<ProtokollNode> m_entries;
    // This session with the case: one after the newest session of the
    // file's entries; and the entries made in it.
    int m_session = 1;
    int m_sessionEntries = 0;
};
