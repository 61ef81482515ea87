#pragma once

#include "core/case/projektindex.h"
#include "interview/formdocument.h"

#include <QList>
#include <QStringList>

#include "core/data/datentyp.h"

class FormCatalog;
class PersonenList;
class Steuer;
struct FieldDef;
struct FormBinding;
struct FormItem;

// What the forms of a case hold, as printed: the rows of a form (its
// sections and the values stored in its fields, sections without a value
// after them left out) and the forms that hold values for an owner. The
// printout of a case and the return filed through ELSTER show the same.
namespace CaseFormContent {

// A field of a form that holds a value, with the section it stands in (null
// before the first section).
struct StoredField
{
    const FormItem* section;
    const FormItem* item;
    const FieldDef* field;
    DatenTyp value;
};
// The form's fields that hold a value, in the form's order; none when only
// computed values do (nothing entered, or the entries taken back).
QList<StoredField> storedFields(Steuer& steuer, const FormCatalog& catalog, const FormBinding& binding);

QList<FormDocumentRow> rows(Steuer& steuer, const FormCatalog& catalog, const FormBinding& binding);

// The forms of the catalogue that hold values of the owner's return (1 the
// taxpayer's forms and those of both, 2 the spouse's and those of both,
// 3 all), as dialog paths in the catalogue's order; one per list entry of
// a list form.
QStringList formsWithData(ProjektIndex slot, int besitzer, const FormCatalog& catalog);

// The form's title as printed: the entry number put in, and, when the case
// has a spouse, whose the form is for forms kept per person.
QString title(const FormBinding& binding, bool withSpouse);

// The lines naming the persons of the owner's return (1 the taxpayer, 2 the
// spouse, 3 both), each with the identification number when there is one.
QStringList personLines(const PersonenList& persons, int besitzer);

// The personal data a return states besides the names: marital status (with
// its date), each person's religion and the bank account for the refund,
// as "<label>: <value>" lines; a marital status not given says so.
QStringList personalDataLines(Steuer& steuer, const FormCatalog& catalog, bool withSpouse);

// The lines naming the business of a return of a business mode (VAT, trade
// tax, advance returns): the firm and its owner from the company data;
// none for a case without company data.
QStringList companyLines(Steuer& steuer);

} // namespace CaseFormContent
