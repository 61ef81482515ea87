#include "interview/addressfields.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/text/streettext.h"

#include <QList>
#include <QPair>

namespace AddressFields {

void writeDerived(DatenBase* root)
{
    const QString record = QStringLiteral("Aa_[M]\\Aa0001_");
    const DatenBase* person = root ? root->GetDB(record) : nullptr;
    if (!person)
        return;
    const auto part = [person](const char* name) {
        return person->getValue(QString::fromLatin1(name)).DatenTyp2TextString(QString(), 0).trimmed();
    };
    const QString number = part("aa1_Hausnummer");
    const QString suffix = part("aa1_Hausnummerzusatz");
    const QList<QPair<const char*, QString>> joined{
        {"aa1_HausnummerUndZusatz", vn_mergeFullStreetNo(number, suffix)},
        {"aa1_Strasse_Zusammengesetzt", vn_mergeFullStreet(part("aa1_Strasse"), number, suffix, part("aa1_Adressergaenzung"))},
    };
    // Only a change is written: a record without an address gains no fields.
    for (const auto& field : joined) {
        if (part(field.first) != field.second)
            root->setDerivedValue(record + QLatin1Char('\\') + QLatin1String(field.first), DatenTyp(field.second));
    }
}

} // namespace AddressFields
