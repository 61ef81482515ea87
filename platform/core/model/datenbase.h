#pragma once

#include "core/case/projektindex.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/recordpool.h"
#include "core/model/varlist.h"
#include "core/model/vnpath.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class DatenTyp;
class RecordSchema;

// A record of the case data: a tree node named by one data-path segment
// ("Aa_[M]", "Aa0001_", "ElsterBDSListe_[0]") that holds named values
// (DatenTyp) and child records. A value is addressed by a data path relative
// to a record whose last segment names the value and whose other segments
// name the records on the way: "Aa_[M]\Aa0001_\aa1_Geburtsdatum" on the case
// root is the value "aa1_Geburtsdatum" of the record "Aa_[M]\Aa0001_".
//
// The root of the tree counts changes of values (SichernNoetig); every
// record reports to it. Records are owned by their parent; the tree lives on
// the GUI thread.
//
// A record whose path has a schema (RecordSchemas) reads a value nobody
// entered as the schema's start value of that field, in the field's type.
//
// Lists the user fills are records of one name numbered from 1
// ("Ki0001_{1}", "Ki0001_{2}", ...).
class DatenBase : public Varlist
{
public:
    // A value with its path (core/model/datenbaseentry.h).
    struct Entry;

    // A root (or a detached record) without a name.
    DatenBase();
    ~DatenBase() override;
    DatenBase(const DatenBase&) = delete;
    DatenBase& operator=(const DatenBase&) = delete;
    // Records live in the record pool (a case makes them by the hundred thousand).
    static void* operator new(std::size_t size);
    static void operator delete(void* place, std::size_t size) noexcept;

    const DatenPathSegment& segment() const { return m_segment; }
    DatenBase* GetParentPtr() const { return m_parent; }
    DatenBase* GetRootPtr();
    const DatenBase* GetRootPtr() const;
    // 0 for the root, 1 for its children and so on.
    int getLevel() const;
    // The data path of this record from below the root; empty for the root.
    QString GetPath() const;
    QString GetPath(int) const { return GetPath(); }
    QList<DatenBase*> children() const;
    // Every record below this one, depth first in tree order.
    void forEachRecord(const std::function<void(const DatenBase& record)>& visit) const;

    // The record at a path relative to this one; with create, missing records
    // on the way are made. Null for a missing record or a malformed path
    // (logged as a warning).
    DatenBase* GetDB(const QString& path, bool create = false);
    DatenBase* GetDB(const vnPath& path, bool create = false);
    // The same with the flags callers pass: fromRoot reads the path from the
    // root of this record's tree (the case), otherwise from this record; the
    // last two are not read.
    DatenBase* GetDB(const QString& path, bool create, bool fromRoot, bool, bool);
    // As above; a record class (requiredClass, may be null) must match the
    // class of the record's schema, else the answer is null.
    DatenBase* GetDB(const QString& path, const char* requiredClass, bool create, bool fromRoot, bool, bool);

    // The case slot of the case this record belongs to; an invalid index for
    // a tree outside the case slots.
    virtual ProjektIndex GetProjektIndex() const;
    // Whether the record belongs to the data of a case in a case slot (a
    // "SteuerDatenBase"), not to a detached tree (a wizard's, a test's).
    bool isSteuerDatenBase() const { return GetProjektIndex().isValid(); }
    // The schema of this record (null when none), and its class name.
    const RecordSchema* schema() const;
    QString className() const;
    // The type number of the record's class (a 16-bit value): 0 for plain
    // records; a class of its own gives its number (148 the notice's record,
    // Bds003_).
    virtual quint16 typeNumber() const { return 0; }

    // Varlist: the values of this record by name.
    Variable* getVar(const QString& name, const QString& sub, bool create) override;
    bool IstLeerAll() const override { return isAllEmpty(); }
    // deep: this record and everything below; otherwise its own values only.
    bool isEmpty(bool deep, bool) const;

    // The value at a path relative to this record; the schema's start value
    // when nothing is stored there (a generic empty value without a schema),
    // and a generic empty value when the path is malformed.
    DatenTyp getValue(const QString& path) const;
    // Stores the value (type and content) at the path, making the records on
    // the way. A real change marks the case as changed. False (nothing stored)
    // for a malformed path.
    bool setValue(const QString& path, const DatenTyp& value);
    // Stores a value the program derives from the others (a computed field):
    // the case is not marked as changed and keeps its change stamp, so that
    // objects built from the values (the tax computation that writes these)
    // stay valid. A missing record is made only for a value with content (not
    // empty, not zero).
    bool setDerivedValue(const QString& path, const DatenTyp& value);
    // The value stored under a name of this record's own (a one-segment
    // path as written); null where nothing is stored.
    const DatenTyp* storedValue(const QString& name) const;
    // Names of this record's own values.
    QStringList fieldNames() const;
    // Every value of this record and the records below it, in tree order.
    QList<Entry> allValues() const;
    // The same one by one, without a list: the receiver gets each value's
    // full path (a text valid only during the call) and the value, and stops
    // the walk by answering false. False when it was stopped.
    using ValueReceiver = std::function<bool(const QString& path, const DatenTyp& value)>;
    bool forEachValue(const ValueReceiver& receive) const;
    // Varlist: every value with its status bits; not recursive: this
    // record's own values only.
    bool forEachVariable(const VariableReceiver& receive, bool recursive) const override;
    QString getRootName() const override;

    // Status bits of a stored value (vnStatusFlags): where the value came
    // from. Whoever knows it sets them (the retrieval of pre-filled
    // receipts, the takeover of imported bookings); they stay with the value
    // and are saved with the case. A value nobody marked, and a path where
    // nothing is stored, has none.
    enum ValueStatus : unsigned long {
        FromReceipt = 0x400,         // the value came from a pre-filled receipt
        KeptAgainstReceipt = 0x800,  // the user's value was kept against a receipt's
        InternalValue = 0x1000,      // a receipt's value for a field no form shows
        FromBookings = 0x2000,       // imported bank bookings were added to the value
    };
    vnStatusFlags valueStatus(const QString& path) const;
    // Sets the bits of flags, then clears those of clearMask; a change marks
    // the case as changed. False (nothing set) where no value is stored.
    bool setValueStatus(const QString& path, unsigned long flags, unsigned long clearMask = 0);
    // The values below this record that carry status bits: full path -> bits.
    QMap<QString, quint32> valueStatuses() const;

    // True when no value in this record or below holds content (a record of
    // a class of its own may hold content besides its values).
    virtual bool isAllEmpty() const;
    // Removes every record below this one that holds no content.
    void killAllEmpty();
    // Removes every value and record below this one.
    void ClearAll();
    // Gives a record back after use: a record in a tree that holds no content
    // is removed from it (and deleted); other records stay. A detached record
    // stays with whoever made it.
    void release();

    // List entries named name below this record ("Ki0001_" gives the entries
    // "Ki0001_{1}" ...): their number (the highest entry number: an entry
    // that held nothing is not saved, so a loaded list may have gaps), the
    // entry (null when missing), a new entry at the end, and removing one,
    // after which the later entries move up by one. Removing marks the case
    // as changed.
    int listEntryCount(const QString& name) const;
    DatenBase* listEntry(const QString& name, int number) const;
    DatenBase* appendListEntry(const QString& name);
    bool removeListEntry(const QString& name, int number);

    // Editing status of a record: 1 entered, 2 nothing entered, 3 generated
    // (the values of a sample case), 5 taken over from another file. A status that was set is saved with the case (the
    // case's editing statuses, core/case/steuer.h); without one a record is 2 while it holds
    // no content and 1 otherwise. The view number names the view the status
    // is asked for; the program has one (ViewNo).
    enum EditingStatus { Entered = 1, NothingEntered = 2, Generated = 3, TakenOver = 5 };
    static int ViewNo() { return 0; }
    int getEditingStatus(int view, bool) const;
    void setEditingStatus(int status, int view);
    // The status set on this record; 0 when none was (the derived one applies).
    int storedEditingStatus() const { return m_editingStatus; }
    // Sets it on this record and every record below.
    void setEditingStatusAllChilds(int status);
    // The record holds data taken over from another file (editing status
    // TakenOver); with children, a record below it does as well. The first
    // two flags are not read.
    bool hasDueData(bool, bool, bool children) const;

    // A dialog or wizard page changed the value of the name through its
    // control; a data object of its own class couples other values to it
    // here. The number is not read by the base, which answers 1.
    virtual int postEditDB(const QString& name, int);

    // Removes the record with everything below it from its tree and deletes
    // it; a change of the case when the record held content. The root stays
    // (false).
    static bool removeWithData(DatenBase* record);
    // Turns the cache map of names (namePool) off or on again for the
    // records made from now on, for developers comparing memory and speed;
    // answers whether it is now on (it is at the start).
    static bool switchCacheMap();
    // Gives back, in the cases of all case slots, the records that hold no
    // value, no record and no editing status (made by look-ups that found
    // nothing to keep); what a case holds does not change.
    static void clearEmptyCachedDBs();

    // Brings what depends on the values of the case up to date (the person
    // list, computed values): runs the update functions of the case's tree.
    virtual void UpdateAll();
    // Update functions run by UpdateAll on the root of a tree (the interview
    // library adds the person list, the computation its own).
    using UpdateFunction = std::function<void(DatenBase* root)>;
    static void addUpdateFunction(const UpdateFunction& function);
    // After the user changed a choice the record's forms depend on (the kind
    // of the determination return for "Gef_[M]"): brings the case's derived
    // values and person lists up to the choice (UpdateAll), so the forms
    // offered show and compute by it.
    virtual void Set_U() { UpdateAll(); }

    // Unsaved changes of the case this record belongs to (kept by the root):
    // nonzero after a change until the case is saved or loaded.
    int SichernNoetig() const;
    void SetSichernNoetig();
    void ClearSichernNoetig();
    // A number that differs for every state of every case tree: a new tree
    // and every change get a new one (a save or load does not reuse it).
    // Objects built from the values compare it to know when to rebuild.
    quint64 changeStamp() const { return GetRootPtr()->m_tree->stamp; }
    // The stamp the changes were last cleared at (a save, a load, changes
    // given up); 0 while they never were. A change stamp above it was made
    // since.
    quint64 clearedStamp() const { return GetRootPtr()->m_tree->clearedStamp; }
    // A number that names the tree this record belongs to, never given to
    // another tree (also not to one made at the same address later).
    quint64 treeId() const { return GetRootPtr()->m_tree->treeId; }

    // One line per value, "<path> = <type letter>:<stored text>", in tree order.
    void dump(QStringList* lines) const;

    // Checks of test runs (datenbasecheck.cpp). invariantAll checks the
    // tree's structure below this record (parents, the lookup of children,
    // the order of values, the depth of paths) and logs each fault as an
    // error; true when there was none. testAll_debug runs that check and
    // reads every value back by its path; each failure is an error line
    // (the sub-mode is not read). sortLBAll orders the children of every
    // record by name, owner and number, so that dumps of the same data
    // compare line by line whatever order the records were made in.
    bool invariantAll() const;
    bool testAll_debug(const QString&);
    void sortLBAll();

protected:
    // Where the tree keeps one string of each name of its records and values
    // (a case repeats the same few hundred names thousands of times); null:
    // names are not shared. Asked of the root.
    virtual QSet<QString>* namePool() { return nullptr; }

    // A record below parent; records of a class of their own (RecordClasses)
    // are made with it.
    DatenBase(const DatenPathSegment& segment, DatenBase* parent);

private:
    friend class DatenBaseBuilder;

    const DatenBase* findRecord(const vnPath& path, int segmentCount) const;
    // The value read for a field nobody entered: the schema's start value.
    DatenTyp startValue(const vnPath& path) const;
    DatenBase* child(const DatenPathSegment& segment) const;
    DatenBase* addChild(const DatenPathSegment& segment);
    // The same with the segment's place in the table of children (hash) taken
    // once for both. namePooled: the segment's name is the tree's string
    // (namePool) already.
    DatenBase* child(const DatenPathSegment& segment, uint hash) const;
    DatenBase* addChild(const DatenPathSegment& segment, uint hash, bool namePooled);
    DatenBase* childOrAdded(const DatenPathSegment& segment, bool namePooled);
    // Puts a child into the table of children (made or grown as needed), or
    // makes the table anew from the children.
    void indexChild(DatenBase* added, uint hash);
    void reindexChildren();
    void putIntoTable(DatenBase* record, uint hash);
    // The place of this record in its parent's table (m_hash, taken once).
    uint segmentHash() const;
    // Removes the records below this one that clearEmptyCachedDBs gives back.
    void releaseBareRecords();
    // Drops the children the predicate picks, keeping the order of the rest.
    template <typename Predicate>
    void removeChildren(Predicate pick);
    // The record's own fields, each as the path and its name.
    bool visitFields(QString& path, const VariableReceiver& receive) const;
    bool walkValues(const VariableReceiver& receive) const;
    // Every record below this one, depth first in tree order: enter takes the
    // record and the mark its parent was given (0 for this one) and gives the
    // record's mark, or a negative one to stop the walk (false then).
    template <typename Enter>
    bool walkRecords(Enter enter) const;

    // A named value of the record; the record keeps them sorted by name.
    struct Field;
    const Field* findField(const QString& name) const;
    // The field of a value path; null when nothing is stored there.
    const Field* storedField(const QString& path) const;
    // The tree's string of the name (namePool).
    QString sharedName(const QString& name);
    // Stores the value under the name; false when it was there already.
    bool putField(const QString& name, const DatenTyp& value);

    DatenPathSegment m_segment;
    DatenBase* m_parent = nullptr;
    // The children in the order they were made, and by segment for the
    // lookups of large lists (thousands of rows under one record): an
    // open-addressed table of the children, made once there are more than a
    // few (a few are found by comparing each). A record without children (a
    // case holds mostly such) keeps a null pointer alone.
    class ChildList
    {
    public:
        using Vector = std::vector<std::unique_ptr<DatenBase>>;
        using Table = std::vector<DatenBase*>;

        Vector::iterator begin() { return m_d ? m_d->list.begin() : none().begin(); }
        Vector::iterator end() { return m_d ? m_d->list.end() : none().end(); }
        Vector::const_iterator begin() const { return m_d ? m_d->list.cbegin() : none().cbegin(); }
        Vector::const_iterator end() const { return m_d ? m_d->list.cend() : none().cend(); }
        size_t size() const { return m_d ? m_d->list.size() : 0; }
        bool empty() const { return size() == 0; }
        const std::unique_ptr<DatenBase>& operator[](size_t i) const { return m_d->list[i]; }
        DatenBase* push_back(std::unique_ptr<DatenBase> child);
        void erase(Vector::iterator first, Vector::iterator last) { m_d->list.erase(first, last); }
        void clear() { m_d.reset(); }
        const Table& table() const { return m_d ? m_d->table : noTable(); }
        // Null while there is no child.
        Table* table() { return m_d ? &m_d->table : nullptr; }

    private:
        struct Data
        {
            Vector list;
            Table table;
        };
        // Empty: what a record without children iterates.
        static Vector& none();
        static const Table& noTable();

        std::unique_ptr<Data> m_d;
    };
    ChildList m_children;
    // Few per record: a sorted vector costs one allocation, a map two and more.
    std::vector<Field, RecordPool::Allocator<Field>> m_values;
    // Variables handed out by getVar, by value name; they stay valid as long
    // as the record.
    QHash<QString, std::shared_ptr<Variable>> m_variables;
    int m_editingStatus = 0;  // 0: none set
    // The segment's hash for the parent's table of children, kept so that a
    // growing table does not hash every child again; 0 while not taken
    // (reset when the segment changes).
    mutable uint m_hash = 0;
    // What the root of a tree keeps for the whole tree (null in the records
    // below it, the many).
    struct TreeState
    {
        int changes = 0;
        quint64 stamp = 0;
        quint64 clearedStamp = 0;
        quint64 treeId = 0;
    };
    std::unique_ptr<TreeState> m_tree;
};
