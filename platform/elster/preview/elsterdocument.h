#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a printed ELSTER document shows, without how: a title, lines under
// it, then forms, each with its title and rows (section headings and
// values). The renderer (elsterdocumentpainter.h) lays it out on pages.
struct ElsterDocumentRow
{
    bool isSection = false;
    QString label;
    QString value;

    bool operator==(const ElsterDocumentRow& o) const
    {
        return isSection == o.isSection && label == o.label && value == o.value;
    }
};

struct ElsterDocumentForm
{
    QString title;
    QList<ElsterDocumentRow> rows;
};

struct ElsterDocument
{
    QString title;
    QStringList headLines;
    // A remark shown in italics under the head lines.
    QString remark;
    QList<ElsterDocumentForm> forms;
};
