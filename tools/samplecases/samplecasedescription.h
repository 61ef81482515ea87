#pragma once

#include <QList>
#include <QString>

// A sample case as text (resources/samplecases/*.case), UTF-8, read line by
// line: blank lines and lines beginning with "#" are skipped; "[name]" opens
// a section (sections may repeat); any other line is "key = value" (split
// at the first "="; blanks around both trimmed). Keys may repeat; their
// order is kept. What the sections mean: samplecasewriter.h.
struct SampleCaseEntry
{
    QString key;
    QString value;
    int line = 0;
};

struct SampleCaseSection
{
    QString name;
    int line = 0;
    QList<SampleCaseEntry> entries;

    QString value(const QString& key) const;
    QList<SampleCaseEntry> all(const QString& key) const;
};

struct SampleCaseDescription
{
    QString file;
    QList<SampleCaseSection> sections;

    // Empty sections and a false answer with "<file>:<line>: <text>" in
    // error when a line is malformed.
    static bool parse(const QString& file, const QByteArray& text, SampleCaseDescription* description, QString* error);
};
