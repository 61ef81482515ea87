#pragma once

#include "interview/formcatalog.h"

// Reads the form catalogue files. Format (UTF-8 text, one statement a line):
//
//   # a comment runs to the end of the line (outside quotes)
//   record <data path> class=<name> [topic=<main-filter key>] [persons=F] [owner=M|F|B]
//     field <name> <type> "<caption>" [attributes]
//   form <dialog path> [record=<data path>] title="<text>" id=<n> child=<n>
//        [node=<n>] [owner=M|F|B] [persons=M,F] [variant=<n>] [video=<n>]
//     section "<title>"
//     input <field> [label="<text>"]
//     list <entry name> form=<dialog path> columns=<field>,<field>... [label="<text>"]
//     summary "<macro text>"
//     link <dialog path> "<text>"
//     text "<text>"
//     html <page>.html
//     check <class> "<script condition>" "<text>"
//
// Tokens are separated by blanks; a text with blanks is written in double
// quotes, a double quote inside it doubled (""). Attributes are name=value.
// Indentation is free: "field" lines belong to the record above them, the
// form elements to the form above them.
//
// Records: the data path as the case model writes it; "{n}" stands for the
// entry number of a list record ("Ki_[M]\Ki0000_\Ki0001_{n}"). persons=F
// declares the same record for the spouse (the path written with [M], the
// spouse's below [F]); owner= names whose data the record holds where the
// path does not say it (the spouse's record "Aa_[M]\Aa0006_": owner=F).
//
// Fields: <type> is one of text, longtext, int, unsigned, bool, amount,
// double, date, table (a table the computation fills: always derived).
// Attributes:
//   choices="<value>:<text>|<value>:<text>..."  shown as a choice box
//   default=<value>      start value (stored text form: 1234.5, 2017-12-31)
//   derived              filled by the computation, read-only in forms
//   array=<n>            an array value: name[0] .. name[n-1]
//   sub=<a>,<b>...       sub-values: name.a, name.b ...
//   check=idnr|iban|bic|plz|konto   format check of the entry (konto: an
//                        account of the chart of accounts, fieldcheck.h)
//   town=<field> state=<field>  with check=plz: the record's fields of the
//                        town and state, filled from the postcode while empty
//   min=<n> max=<n>      allowed range of a number, or of a date written
//                        as a date ("31.12.2017")
//   hint="<text>"        help text shown below the field
//   visible="<script>" enabled="<script>"   conditions run on the record
//   valid="<script>" invalid="<text>"   a rule run on the record while the
//                        field holds a value: when it gives 0 the entry is
//                        refused with that hint (ranges that depend on
//                        other fields of the record)
//
// Forms: the dialog path ("AA[M]\AA0001"; "{n}" as above for the forms of
// list entries), the record it edits, its title, its unique navigation id
// and its child id (the kind of dialog), the main-filter node of its topic,
// its owner (M taxpayer, F spouse, B both) or, for forms kept per person,
// persons=M,F (the owner is then the person in the dialog path; the record
// must be kept per person too, and a page without record is the same page
// for either person). Elements:
// a section heading, an input of a field of the form's record, a list of
// the record's entries with the form that edits one, an HTML summary
// (macro text; "{n}" is the form's entry number, "{owner}" the number of
// the person it is shown for: 1 taxpayer, 2 spouse, 3 both), a link to another form,
// a paragraph of text and a whole HTML page: the file of that name in the
// program's pages (resources/pages/), macro text like a summary, read-only.
// A form without inputs and lists needs no record (a result page). A form without record and elements is a page of a
// function that the form catalogue does not describe (a result or filing
// page); it has a place in the navigation and opens as such a page.
//
// The reader checks that every path is well-formed, every record, field and
// form is defined once, every input names a field of the form's record,
// lists and links name defined forms, types, attributes, choices and start
// values fit, and ids are unique. Each error is reported as
// "<file>:<line>: <text>".
class FormCatalogReader
{
public:
    explicit FormCatalogReader(QStringList* errors) : m_errors(errors) {}

    void read(const QString& file, const QByteArray& text, FormCatalog* catalog);
    // The checks that need every file: forms against records, lists, links.
    void finish(FormCatalog* catalog);

    // Splits one line into tokens (quotes removed); false when a quote is
    // not closed.
    static bool tokenize(const QString& line, QStringList* tokens);

private:
    struct Statement;

    void error(const QString& file, int line, const QString& text);
    void readRecord(const Statement& statement, FormCatalog* catalog);
    void readField(const Statement& statement);
    void readForm(const Statement& statement, FormCatalog* catalog);
    void readFormItem(const Statement& statement);
    void readCheck(const Statement& statement);
    bool checkPath(const Statement& statement, const QString& path, bool dialogPath);

    QStringList* m_errors;
    RecordDef* m_record = nullptr;
    FormDef* m_form = nullptr;
};
