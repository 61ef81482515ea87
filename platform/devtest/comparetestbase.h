#pragma once

#include "base/files/wholefilewriter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class DatenBase;
class Steuer;

// A compare of the developer test runs over one record group of the active
// case: the group's values and the values the test computes for it, as
// sorted "name = value" lines (Varlist::writeVarlistDatapath with the
// group's path as root name; computed values as "Berechnung\<name> =
// <value>"), kept in a line file (devtest/linefile.h) beside the case file:
//   Referenz/<case file name>.<test>[.<Sub_Test_Name>].txt    the reference
//   Generiert/<case file name>.<test>[.<Sub_Test_Name>].txt   the lines of a
//                                          compare that differed
// Options (run):
//   "Sub_Test_Name"  text: a second part of the file name (several compares
//                    of one test object apart); characters other than
//                    letters, digits, "_" and "-" become "_"
//   "modus"          "detail" (default) the group's values and the computed
//                    values, "compact" the computed values only
//   "berechnung"     bool, default true: compute (and take over) first;
//                    false: the stored values as they are
//   "MOSS_Test", "ZM_Test"  bool: which takeover VaTest checks
// The values of the record group are the same after the test as before
// (what a takeover writes into the case is put back), so that the save and
// reload cycle after it compares the case as loaded.
class CompareTestBase
{
public:
    enum TestType {
        ReferenceExport = 2,  // writes the reference
        Compare = 3,          // compares with the reference
    };
    using Options = QHash<QString, QVariant>;

    virtual ~CompareTestBase();

    // Runs the test for the case file (its data: the active case). Type 2:
    // true when the reference was written, whole; else why in error (None
    // when the lines could not be had). Type 3: true when the lines equal
    // the reference; a difference is one error line per differing line and
    // the generated file, a missing reference a warning. A missing record
    // group is a warning and false.
    bool run(const QString& caseFile, int type, const Options& options,
             KvoPlatformApi::WriteError* error = nullptr);
    // The file of the test for a case in a folder.
    QString fileName(const QString& folder, const QString& caseFile, const Options& options) const;

    // True when the lists differ; diff gets the lines only in reference as
    // "- <line>" and those only in generated as "+ <line>" (a line twice in
    // one and once in the other counts once), in sorted order.
    static bool createDiffStringList(const QStringList& reference, const QStringList& generated, QStringList& diff);
    // Type 3 over given lines: compares them (blank lines dropped, sorted)
    // with the reference file; without one a warning, and with
    // createRefIfMissing the reference is written. A difference writes the
    // generated file.
    static bool compareWithReference(const QString& referencePath, const QString& generatedPath,
                                     const QStringList& lines, bool createRefIfMissing);

protected:
    CompareTestBase(const QString& name, const QString& groupPath);
    const QString& name() const { return m_name; }
    // The values the test computes, "name = value" (without the prefix);
    // may write into the case (a takeover). False when it cannot run (after
    // a warning line).
    virtual bool computedLines(Steuer& steuer, const Options& options, QStringList* lines);

private:
    bool collect(Steuer& steuer, const Options& options, QStringList* lines);

    QString m_name;
    QString m_groupPath;
};
