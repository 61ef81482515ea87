/*
 * Builds and splits the list of filings that a case keeps as a single text property.
 * addAbgabeeintrag lets entryText turn an entry into comma-joined fields and appends the result to
 * the list behind a "#"; entries only cuts at the "#". This works because free texts pass through
 * toEncoded first, so a separator inside them appears only as a code. Decoding with fromEncoded
 * must therefore come after all splitting, as it brings the separators back.
 */
#include "core/case/fallinfoxml.h"

#include "core/case/casefileversion.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"

#include <QVector>

namespace {

const QString kList = QStringLiteral("AbgabeAbgabeliste");
const QString kVersion = QStringLiteral("AbgabeProgrammversion");
const int kProgramYear = 2018;

struct Code
{
    QChar plain;
    QLatin1String encoded;
};
// "%" first: encoding must not encode the codes it wrote.
const Code kCodes[] = {{QLatin1Char('%'), QLatin1String("%25")},
                       {QLatin1Char(','), QLatin1String("%2C")},
                       {QLatin1Char('#'), QLatin1String("%23")},
                       {QLatin1Char('|'), QLatin1String("%7C")}};

QString versionNumbers()
{
    return QStringLiteral("%1.%2.%3")
        .arg(CaseFileVersion::kMajorVersion)
        .arg(CaseFileVersion::kMinorVersion)
        .arg(CaseFileVersion::kBuildVersion);
}

} // namespace

// Looks at each source character once and never rescans its output: "50%, A" becomes "50%25%2C A".
QString VNFallInfoXml::toEncoded(const QString& text)
{
    QString encoded;
    encoded.reserve(text.size());
    for (const QChar c : text) {
        const Code* code = std::find_if(std::begin(kCodes), std::end(kCodes), [c](const Code& k) { return k.plain == c; });
        if (code != std::end(kCodes))
            encoded += code->encoded;
        else
            encoded += c;
    }
    return encoded;
}

// Undoes exactly one layer of encoding, since decoded characters are not looked at again: "%252C"
// becomes "%2C", not a comma.
QString VNFallInfoXml::fromEncoded(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // Near the end of the text midRef returns fewer than three characters, so a trailing "%"
        // or "%2" matches no code and is copied as it is. Lower-case codes such as "%2c" are
        // accepted too.
        const Code* code = text.at(i) == QLatin1Char('%')
                               ? std::find_if(std::begin(kCodes), std::end(kCodes),
                                              [&](const Code& k) { return text.midRef(i, 3).compare(k.encoded, Qt::CaseInsensitive) == 0; })
                               : std::end(kCodes);
        if (code != std::end(kCodes)) {
            plain += code->plain;
            // Together with the loop's own step this skips the three characters of the code.
            i += 2;
        } else {
            plain += text.at(i);
        }
    }
    return plain;
}

// Cannot occur inside an encoded report, because toEncoded writes each "|" as "%7C".
const QString& VNFallInfoXml::reportSeparator()
{
    static const QString separator = QStringLiteral("-|||-");
    return separator;
}

QString VNFallInfoXml::programVersionText()
{
    return QStringLiteral("%1 %2.%3 %4")
        .arg(kProgramYear)
        .arg(CaseFileVersion::kMajorVersion)
        .arg(CaseFileVersion::kMinorVersion)
        .arg(CaseFileVersion::kBuildVersion);
}

QString VNFallInfoXml::entryText(const Abgabeeintrag& entry)
{
    QStringList reports;
    // Each report is encoded before joining; encoding the joined text would destroy the separators
    // between the reports.
    for (const QString& report : entry.reports)
        reports.append(toEncoded(report));
    // Sized by FieldCount and filled by index, so every field keeps its position and an empty one
    // still gets its comma.
    QVector<QString> fields(FieldCount);
    fields[Description] = toEncoded(entry.description);
    // An invalid time leaves this field and the next one empty.
    fields[Date] = entry.time.date().toString(QStringLiteral("dd.MM.yyyy"));
    fields[Time] = entry.time.time().toString(QStringLiteral("HH:mm:ss"));
    fields[Ticket] = toEncoded(entry.ticket);
    fields[Reports] = reports.join(reportSeparator());
    fields[Owner] = QString::number(entry.owner);
    fields[TaxYear] = QString::number(entry.taxYear);
    // This field and Version describe the running program, not anything the caller put into the
    // entry.
    fields[MajorVersion] = QString::number(CaseFileVersion::kMajorVersion);
    fields[TaxNumber] = toEncoded(entry.taxNumber);
    fields[NoticeBack] = entry.noticeBack ? QStringLiteral("1") : QStringLiteral("0");
    fields[ProcessKind] = QString::number(entry.processKind);
    fields[Name] = toEncoded(entry.name);
    fields[Version] = versionNumbers();
    fields[FilingClass] = QString::number(entry.filingClass);
    fields[FilingKind] = QString::number(entry.filingKind);
    return fields.toList().join(QLatin1Char(','));
}

bool VNFallInfoXml::addAbgabeeintrag(const Abgabeeintrag& entry, ProjektIndex slot)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return false;
    const QString list = steuer->property(kList).toQString();
    // The first entry gets no leading "#", which would otherwise show up as an empty entry: the
    // list grows from "a" to "a#b".
    steuer->setProperty(kList, DatenTyp(list.isEmpty() ? entryText(entry) : list + QLatin1Char('#') + entryText(entry)));
    steuer->setProperty(kVersion, DatenTyp(programVersionText()));
    return true;
}

QStringList VNFallInfoXml::entries(ProjektIndex slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    // Splitting an empty text gives one empty element, also when the slot has no case, so the size
    // of the result is never 0 and is not by itself the number of filings.
    return (steuer ? steuer->property(kList).toQString() : QString()).split(QLatin1Char('#'));
}
