#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FormCatalog;

// The numbered pages that a case's form contents print and that view
// commands show by number. The program reads the table from the resource
// ":/print/formularseiten.tsv" (resources/print/).
//
// Format (UTF-8 text, one page a line, fields separated by tabs; lines that
// begin with "#" and empty lines are ignored):
//   <number> <kind> <source> <annex> <form> <title>
// number  the page number, unique, 1 to 65535
// kind    1 computation, 2 overview, 3 form of the return (the identifier
//         kind the view commands use)
// source  the dialog path of a form of the catalogue (its rows or its HTML
//         page are the page's content; "{n}" pages exist once per list
//         entry), or a page the program makes: "overview:1", "overview:2",
//         "overview:3" (the forms of the taxpayer, the spouse, all),
//         "checklist" (what to do with a printout), or a page of each
//         person's notice that the assessment check makes:
//         "bescheid:vergleich" (every compared value: the office's, the
//         program's at filing and now) and "bescheid:kommentare" (the
//         office's explanations); such a page is among the person's
//         general annexes while the person has a notice
//         (FormularType::registerPersonSeite), or "notizen" (the user's
//         notes on forms, grouped by topic; registered the same way, it
//         shows among the general annexes), or "fahrtenbuch" (the trips of
//         the vehicle logbook, registered the same way)
// annex   a mask of program modes ("0x10035") whose form contents carry the
//         page among the general annexes, or "-"
// form    the official form whose entries the page holds ("Anlage N", or a
//         heading such as "Weitere Angaben" for entries no form asks for),
//         or "-" for none; the printout prints the forms of the return in
//         the table's order, each group under its heading
// title   the printed title, or "-" for the form's title in the catalogue
class FormularSeitenTabelle
{
public:
    enum Kind { Computation = 1, Overview = 2, ReturnForm = 3 };

    struct Row
    {
        int number = 0;
        int kind = 0;
        QString source;
        unsigned long annexModes = 0;
        QString title;
        // The official form; empty for none.
        QString officialForm;
        int line = 0;

        bool isForm() const { return source.contains(QLatin1Char('[')); }
    };

    // The program's table, read on first use; a table with errors is logged
    // and left empty.
    static const FormularSeitenTabelle& instance();
    // Reads a table; errors as "<line>: <text>" (a source that is no form of
    // the catalogue is one). With any error the result is empty.
    static FormularSeitenTabelle read(const QByteArray& text, const FormCatalog& catalog, QStringList* errors);

    const QList<Row>& rows() const { return m_rows; }
    // The row of a page number; null when the table has none.
    const Row* row(int number) const;

private:
    QList<Row> m_rows;
};
