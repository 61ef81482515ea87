#pragma once

#include <QString>

class EuroType;

namespace KVO {

// The page XML the tax meters write and the services library's overview
// page reads (KvoServices::KvoOverviewPage): the frame and the row
// elements, each element text a finished piece of the page. Every line
// ends with a line feed; children of page are indented by three blanks,
// those of layout and elements by six, a label's text by ten.
namespace TachoPage {

enum class Align { None, Left, Right };

// The declaration, page, title, layout and the opening of elements.
QString begin(const QString& title, int verticalSpacing = 10);
// The closing of elements and page.
QString end();

// columnSpan 0: no columnspan attribute.
QString label(const QString& name, int row, int column, const QString& text, Align align = Align::None,
              int columnSpan = 0);
// "hairline<row>" across columnSpan columns.
QString hairline(int row, int columnSpan);
// A space of the size (a number or a macro text) across columnSpan columns.
QString separator(const QString& name, int row, const QString& size, int columnSpan);
// The hairline's separator of the income-tax, VAT and trade-tax pages.
QString hairlineSeparator(int row, int columnSpan);

QString semibold(const QString& text);
// The overview page keeps this text on one line.
QString nowrap(const QString& text);
// The text in the important-text colour.
QString important(const QString& text);
// An amount as the pages show it: the decimals given, thousands grouped,
// the euro sign after it ("1.234,56 €"); empty for EuroType::null.
QString amount(const EuroType& value, int decimals);
QString amount(double value, int decimals);
// A text from the case (a text cell, a text value) as a label shows it:
// HTML-escaped and with every "$" written as an entity, so that it is
// never expanded as a macro or read as markup.
QString literal(const QString& caseText);

// The trend icons.
QString risingIcon();
QString fallingIcon();

} // namespace TachoPage

} // namespace KVO
