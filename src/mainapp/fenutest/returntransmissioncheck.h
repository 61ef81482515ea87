#pragma once

#include <QString>

// The return-transmission check of the "Calculation" family ("Rueck"): a
// test case holds no tax-office notice and no pre-filled receipt, and a
// notice return requested with the last ELSTER filing of a person was
// requested with a signature. The signed match is looked for in the case's
// submission list, the property "AbgabeAbgabeliste" (records "#", fields
// ","; 0 description, 1 date "dd.MM.yyyy", 3 ticket, 4 send report in RTF,
// 14 kind; records of fewer than 15 fields are passed over): a record of
// the filing's date whose ticket holds the filing's, of kind 4 and without
// "Ausdruck" or "Test" in its description. Each finding is an error line
// naming the case file.
class ReturnTransmissionCheck
{
public:
    static void run(const QString& caseFile);
    // The ticket of a send report: what follows the bold label "Telenummer"
    // up to the next line break (RTF "\line"), trimmed; empty when the
    // report has none.
    static QString ticketOfReport(const QString& rtf, bool* found);
};
