#pragma once

#include "core/text/ulqstype.h"

#include <QRgb>
#include <QString>

// Constant texts and tables of the application's shared headers, made during
// static initialisation. Of them the program reads the sample-letter folder
// template (sampleLetterFolderTemplate); the others are the headers' shared
// vocabulary.

extern const QString textAlles;
extern const QString textListSeparator;
extern const QString textRoot;
extern const QString textSieheAufstellung;
extern const QString textSieheAufstellungKurz;
extern const QString textSpace;
extern const QString textAusDidoImport;
extern const QString textLtLohnsteuerbescheinigung;

// Column headings of bank-statement CSV files with the booking field each
// stands for (one bit): booking date 0x1, value date 0x1000, amount 0x2,
// first purpose line 0x4, further purpose lines 0x100, category 0x10,
// subcategory 0x80, IBAN 0x80000, BIC 0x100000, bank code 0x20, account
// number 0x40, counterparty 0x200, recipient 0x400, sender 0x800. The last
// element (0, empty) ends the table.
constexpr int kBankCsvColumnAliasCount = 59;
extern const ulqsType bankCsvColumnAliases[kBankCsvColumnAliasCount];

// Font descriptions in the form of QFont::toString.
extern const QString fontSpecCourierNew;
extern const QString fontSpecTimes;
extern const QString fontSpecArial;
extern const QString fontSpecStandard;

// The folder of a help association's own sample letters inside the
// writable home directory, before the macro engine expands it.
extern const QString sampleLetterFolderTemplate;

// An embedded toolbar image: its pixels compressed as qCompress does (a
// 4-byte big-endian length, then a zlib stream).
struct ToolbarImage
{
    int width;
    int height;
    int depth;
    const unsigned char* data;
    int length;
    int colorCount;
    const QRgb* colorTable;
    bool alpha;
    const char* name;
};

// Nine images ("filesave", "print", "undo", "redo", "editcut", "editcopy",
// "editpaste", "searchfind", "fileopen"), then an all-zero end record.
constexpr int kToolbarImageCount = 10;
extern const ToolbarImage toolbarImageTable[kToolbarImageCount];
