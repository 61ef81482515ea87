#include "interview/addressfields.h"

#include "core/model/datenbase.h"
#include "core/text/streettext.h"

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
    root->setDerivedValue(record + QStringLiteral("\\aa1_HausnummerUndZusatz"), DatenTyp(vn_mergeFullStreetNo(number, suffix)));
    root->setDerivedValue(record + QStringLiteral("\\aa1_Strasse_Zusammengesetzt"),
                          DatenTyp(vn_mergeFullStreet(part("aa1_Strasse"), number, suffix, part("aa1_Adressergaenzung"))));
}

} // namespace AddressFields
