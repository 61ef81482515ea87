#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;

namespace KvoServices {

// A page of labels in a grid, described by page XML (the tax meter writes
// it):
//
//   <page spacer="false">            spacer="true": empty room below the rows
//     <title><![CDATA[...]]></title>
//     <layout>
//       <spacing type="horizontal|vertical" size="20"/>
//       <margin type="top|left|bottom|right" size="10"/>
//       <colstretch column="0" stretch="1"/>
//     </layout>
//     <elements>
//       <label name=".." align="left|right" row="0" column="0" columnspan="2">
//         <text><![CDATA[text with macros and HTML]]></text></label>
//       <hairline name=".." row=".." orientation="horizontal" weight="1"
//         color="$COLOR(..)" column="0" columnspan="3"/>
//       <separator name=".." row=".." type="space" orientation="horizontal"
//         size="10" column="0" columnspan="3"/>
//     </elements>
//   </page>
//
// Label texts are rich text with the core's text macros, expanded when the
// page is built ($IMAGE pictures come from the resources); a span with
// style="whitespace-nowrap" keeps its text on one line, other labels wrap.
// Attribute values of hairlines and separators (colour, size) may hold
// macros too. Each element becomes a widget named by its "name" attribute
// (KVO::Label, KVO::HairLine, an empty widget of the separator's size).
// Elements without a valid row or column, and unknown elements, are left
// out (logged).
class KvoOverviewPage : public QWidget
{
    Q_OBJECT

public:
    explicit KvoOverviewPage(QWidget* parent = nullptr);

    // Builds the page anew. False when the text is no page XML: the page
    // is then empty (logged).
    bool setPageXml(const QString& xml);
    QString title() const { return m_title; }

private:
    void clear();

    QWidget* m_rows = nullptr;
    QString m_title;
};

} // namespace KvoServices
