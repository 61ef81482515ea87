#include "gui/letters/letterhead.h"

#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"

#include <QStringList>

namespace KVO::Letterhead {

namespace {

// One line of the letterhead: the base document's placeholder and the
// macro text the case fills it with.
struct Line
{
    const char* placeholder;
    const char* macro;
};

const Line kSender[] = {
    {"[Vorname Name]", "$GET(Aa_[M]\\Aa0001_\\aa1_Vorname) $GET(Aa_[M]\\Aa0001_\\aa1_Name)"},
    {"[Straße Hausnummer]", "$GET(Aa_[M]\\Aa0001_\\aa1_Strasse) $GET(Aa_[M]\\Aa0001_\\aa1_Hausnummer)"},
    {"[Postleitzahl Ort]", "$GET(Aa_[M]\\Aa0001_\\aa1_Postleitzahl) $GET(Aa_[M]\\Aa0001_\\aa1_Wohnort)"},
};
const Line kTaxOffice{"[Finanzamt]", "$GET(Ad_[M]\\Ad0031_\\ad31_Finanzamt.Beide)"};
const char* const kPlaceAndDate = "[Ort, Datum]";
const char* const kTown = "$GET(Aa_[M]\\Aa0001_\\aa1_Wohnort)";

QString plain(const char* macro)
{
    parseStruct context(QString(), nullptr, nullptr, parseStruct::DecoPlain);
    return vn_replaceMacroText(QString::fromUtf8(macro), &context).simplified();
}

} // namespace

QString html()
{
    QStringList sender;
    for (const Line& line : kSender)
        sender << vn_replaceMacroText(QString::fromUtf8(line.macro));
    const QString taxOffice = vn_replaceMacroText(QString::fromUtf8(kTaxOffice.macro));
    return QStringLiteral("<p>") + sender.join(QStringLiteral("<br>\n"))
           + QStringLiteral("</p>\n<p>An das Finanzamt<br>") + taxOffice + QStringLiteral("</p>\n");
}

QHash<QString, QString> fields(const QDate& date)
{
    QHash<QString, QString> texts;
    for (const Line& line : kSender)
        texts.insert(QString::fromUtf8(line.placeholder), plain(line.macro));
    texts.insert(QString::fromUtf8(kTaxOffice.placeholder), plain(kTaxOffice.macro));
    const QString town = plain(kTown);
    const QString day = date.toString(QStringLiteral("dd.MM.yyyy"));
    texts.insert(QString::fromUtf8(kPlaceAndDate), town.isEmpty() ? day : town + QStringLiteral(", ") + day);
    return texts;
}

QHash<QString, QString> emptyFields()
{
    QHash<QString, QString> texts;
    for (const Line& line : kSender)
        texts.insert(QString::fromUtf8(line.placeholder), QString());
    texts.insert(QString::fromUtf8(kTaxOffice.placeholder), QString());
    texts.insert(QString::fromUtf8(kPlaceAndDate), QString());
    return texts;
}

} // namespace KVO::Letterhead
