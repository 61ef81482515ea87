#pragma once

#include "core/case/projektindex.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The case's filing list, the property "AbgabeAbgabeliste": one entry per
// filing sent or stored, entries separated by "#", fields by "," (empty
// entries and fields kept), counted from 0:
//
//   0  the filing's description (encoded)
//   1  its date, "dd.MM.yyyy"
//   2  its time, "HH:mm:ss"
//   3  the transfer ticket (empty while it waits on the batch)
//   4  the send reports, one per document (encoded, joined by "-|||-"): RTF
//      text whose lines are a bold heading and its value
//      ("\b Art der Erklärung\b0 \line <value>\line")
//   5  the owner: 1 taxpayer, 2 spouse, 3 both
//   6  the tax year
//   7  the major version of the program that wrote the entry
//   8  the tax number (encoded)
//   9  1 when the notice is to come back electronically, else 0
//  10  the process kind of the e-filing history (kvoAbgabeDaten::Vorgangstyp)
//  11  the name of the person filed for (encoded)
//  12  the version of the program that wrote the entry, "<major>.<minor>.<build>"
//  13  1 the return, 2 another filing
//  14  the filing kind: 2 without, 4 with a certificate
//
// "AbgabeProgrammversion" names the program that wrote the list last, in
// three parts separated by blanks: the program year, the version and the
// build ("2018 18.0 1").
//
// The encoded form lets any text stand in a field: "%", ",", "#" and "|"
// are written as "%25", "%2C", "%23" and "%7C"; everything else, the RTF
// markup too, stays as it is.
class VNFallInfoXml
{
public:
    enum Field {
        Description = 0,
        Date = 1,
        Time = 2,
        Ticket = 3,
        Reports = 4,
        Owner = 5,
        TaxYear = 6,
        MajorVersion = 7,
        TaxNumber = 8,
        NoticeBack = 9,
        ProcessKind = 10,
        Name = 11,
        Version = 12,
        FilingClass = 13,
        FilingKind = 14,
        FieldCount = 15
    };
    // Field 13.
    enum FilingClassValue { ReturnFiling = 1, OtherFiling = 2 };

    struct Abgabeeintrag
    {
        QString description;
        QDateTime time;
        QString ticket;
        QStringList reports;
        int owner = 3;
        int taxYear = 0;
        QString taxNumber;
        bool noticeBack = false;
        int processKind = 0;
        QString name;
        int filingClass = ReturnFiling;
        int filingKind = 0;
    };

    static QString toEncoded(const QString& text);
    // Text that is not in the encoded form (a "%" not followed by one of the
    // four codes) stays as written.
    static QString fromEncoded(const QString& text);

    // The entry as one text of the list.
    static QString entryText(const Abgabeeintrag& entry);
    // Appends the entry to the list of the case in the slot and writes
    // "AbgabeProgrammversion"; false without a case.
    static bool addAbgabeeintrag(const Abgabeeintrag& entry, ProjektIndex slot = ProjektIndex::activeIndex());
    // The list's entries, empty ones kept (an empty list is one empty entry).
    static QStringList entries(ProjektIndex slot = ProjektIndex::activeIndex());
    static const QString& reportSeparator();
    static QString programVersionText();
};
