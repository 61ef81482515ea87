#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a printed document of forms shows, without how: a title, lines under
// it, then forms, each with its title and either rows (section headings and
// values) or an HTML page. The renderer (gui/print/formdocumentpainter.h)
// lays it out on pages; returns, send reports and printouts of a case use it.
struct FormDocumentRow
{
    bool isSection = false;
    QString label;
    QString value;

    bool operator==(const FormDocumentRow& o) const
    {
        return isSection == o.isSection && label == o.label && value == o.value;
    }
};

struct FormDocumentForm
{
    QString title;
    QList<FormDocumentRow> rows;
    // An HTML page (already expanded) in place of rows; it begins below what
    // stands on the sheet when a few rows fit there, else on the next sheet.
    QString html;
    // The heading the form stands under, with the forms after it of the
    // same group (an official form: "Anlage N"); empty for none.
    QString group;

    bool isEmpty() const { return rows.isEmpty() && html.isEmpty(); }
};

struct FormDocument
{
    QString title;
    QStringList headLines;
    // A remark shown in italics under the head lines.
    QString remark;
    // Printed in every page's header beside the title: which copy this is
    // ("Exemplar für das Finanzamt"); empty for none.
    QString copyLine;
    QList<FormDocumentForm> forms;
};
