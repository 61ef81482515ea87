#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Text helpers shared by the script functions, the macro callbacks and the
// engines themselves.
class StringHelper
{
public:
    // Splits at the first separator: the text before it and the remainder.
    // Without a separator the whole text is the first part and the rest is
    // empty. With outsideBrackets, separators inside parentheses are skipped;
    // the search starts at the index from. Returns whether one was found.
    static bool separate(const QString& text, const QString& separator, QString& first, QString& rest,
                         bool outsideBrackets = false, int from = 0);
    // Like separate, but a separator inside parentheses or inside single or
    // double quotes does not split, so a nested call stays whole.
    static bool separateSave(const QString& text, const QString& separator, QString& first, QString& rest);

    // Number text for scripts and reports. Flags: bits 0-3 the number of
    // decimals; 0x1000 German form (decimal comma, dot groups), otherwise the
    // plain form that scripts read back ("1234.5"); 0x2000 drops trailing
    // zeros of the fraction (and the point when nothing is left). For the
    // program's own widgets: 0x100 the German form as 0x1000 does, 0x200
    // rounded to whole units whatever bits 0-3 say; 0x300 (768) is the way
    // widgets show an amount ("-12.346").
    enum NumFlags {
        DecimalsMask = 0xF,
        DisplayGerman = 0x100,
        DisplayWhole = 0x200,
        DisplayForm = DisplayGerman | DisplayWhole,
        GermanForm = 0x1000,
        TrimZeros = 0x2000
    };
    static QString getNumWithFlags(double value, int flags);
    // The text is a number in the plain form or with a decimal comma
    // ("-1234.5", "12,50"); blanks around it are allowed.
    static bool isDouble(const QString& text);

    // HTML text: & < > always; flags: 1 line feeds as "<br>", 2 double and
    // single quotes as entities, 4 characters outside ASCII as numeric entities.
    enum HtmlFlags { HtmlLineBreaks = 1, HtmlQuotes = 2, HtmlNonAscii = 4 };
    static QString encodeHtmlEntities(const QString& text, int flags);
    // RTF text: backslash and braces escaped, characters outside ASCII as
    // \uN? and line feeds as \line.
    static QString escapeRtfCmds(const QString& text);

    // The text as a list or preview shows it: at most chars characters, then
    // "…". A field of megabytes laid out whole blocks the window for seconds.
    static constexpr int kShownChars = 200;
    static QString shownCut(const QString& text, int chars = kShownChars);

    // The letters A-Z and a-z and the digits of the text, without the zeros
    // in front ("00/12-345" gives "12345", zeros alone nothing): a notice's
    // numbers as the notice check compares them. One pass over the text.
    static QString lettersAndDigitsWithoutLeadingZeros(const QString& text);

    // The lines of a line-based text file that hold something, with their
    // numbers from 1: a trailing "\r" is dropped; blank lines and lines
    // beginning with "#" are left out.
    static QList<QPair<int, QString>> contentLines(const QString& text);

    // QString::fromUtf8 of the bytes, the text ending at the first zero byte
    // as there, the zero sought by memchr: Qt's own overload counts the bytes
    // one by one in a loop inlined into the caller, where memchr looks at
    // many at once (the answers and files read so are tens of megabytes).
    static QString fromUtf8(const QByteArray& bytes);

    // A name as the meta-object system takes it (dynamic property and method
    // names are 8-bit texts): UTF-8.
    static QByteArray toQtMetaSystem(const QString& name) { return name.toUtf8(); }
};
