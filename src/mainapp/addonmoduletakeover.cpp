#include "mainapp/addonmoduletakeover.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/text/datehelper.h"

#include <QStringList>

#include <initializer_list>

namespace {

const QString kPersonalRecord = QStringLiteral("Aa_[M]\\Aa0001_\\");
const QString kCoPaymentRecord = QStringLiteral("Zmz_[M]\\Zmz0001_[0]");
const QString kMiniJobRecord = QStringLiteral("Zmm_[M]\\Zmm0001_(16)");
const QString kFamilyStatus = QStringLiteral("aa1_Familienstand");

struct Field
{
    const char* from;
    const char* to;
    const char* label;
};

// The family statuses of the personal record the co-payment form offers
// too, by the same codes; the others (life partners apart) it cannot hold.
QString familyStatusText(int code)
{
    static const QStringList texts{QStringLiteral("ledig"), QStringLiteral("verheiratet"),
                                   QStringLiteral("verwitwet"), QStringLiteral("geschieden"),
                                   QStringLiteral("dauernd getrennt lebend"),
                                   QStringLiteral("eingetragene Lebenspartnerschaft")};
    return code >= 0 && code < texts.size() ? texts.at(code) : QString();
}

QString shown(const QString& field, const DatenTyp& value)
{
    if (field == kFamilyStatus)
        return familyStatusText(value.toInt());
    switch (value.getTyp()) {
    case DatenTyp::Date: return DateHelper::getString(value.toDate());
    case DatenTyp::Bool: return value.toBool() ? QStringLiteral("ja") : QStringLiteral("nein");
    default: return value.toQString();
    }
}

QStringList takeFields(Steuer& from, Steuer& to, const QString& record, std::initializer_list<Field> fields)
{
    QStringList taken;
    for (const Field& field : fields) {
        const QString source = QLatin1String(field.from);
        const DatenTyp value = from.getValue(kPersonalRecord + source);
        if (value.isEmptyValue() || (source == kFamilyStatus && familyStatusText(value.toInt()).isEmpty()))
            continue;
        to.setValue(record + QLatin1Char('\\') + QLatin1String(field.to), value);
        taken.append(QLatin1String(field.label) + QStringLiteral(": ") + shown(source, value));
    }
    if (DatenBase* filled = taken.isEmpty() ? nullptr : to.GetDB(record))
        filled->setEditingStatus(DatenBase::TakenOver, DatenBase::ViewNo());
    return taken;
}

} // namespace

QStringList Zmz_::importANDDueFromHortel(Steuer& from, Steuer& to)
{
    return takeFields(from, to, kCoPaymentRecord,
                      {{"aa1_Vorname", "zmz1_Vorname", "Vorname"},
                       {"aa1_Name", "zmz1_Name", "Name"},
                       {"aa1_Geburtsdatum", "zmz1_Geburtsdatum", "Geburtsdatum"},
                       {"aa1_Familienstand", "zmz1_Familienstand", "Familienstand"},
                       {"aa1_beideEintragen", "zmz1_beideEintragen", "Ehegatte / Lebenspartner mit eintragen"}});
}

QStringList Zmm_::importANDDue(Steuer& from, Steuer& to)
{
    return takeFields(from, to, kMiniJobRecord,
                      {{"aa1_Vorname", "zmm1_Vorname", "Vorname des Arbeitgebers"},
                       {"aa1_Name", "zmm1_Name", "Name des Arbeitgebers"}});
}
