#include "core/case/casepassword.h"

#include "core/case/steuer.h"
#include "core/crypto/passworddigest.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

namespace {


} // namespace

namespace CasePassword {

QString digestOf(const Steuer* steuer)
{
    return steuer ? steuer->property(kDigestProperty).toQString() : QString();
}

void setPassword(Steuer* steuer, const QString& password)
{
    if (!steuer)
        return;
    QMap<QString, DatenTyp> properties = steuer->properties();
    if (password.isEmpty()) {
        properties.remove(kDigestProperty);
        properties.remove(kProtectionProperty);
    } else {
        properties.insert(kDigestProperty, DatenTyp(PasswordDigest::makeDigest(password)));
        properties.insert(kProtectionProperty, DatenTyp(kProtectionOn));
    }
    steuer->setProperties(properties);
    steuer->SetSichernNoetig();
}

bool matches(const QString& digest, const QString& password)
{
    return !digest.isEmpty() && PasswordDigest::matches(digest, password);
}

QString vettedDigest()
{
    return vnOptionsGlobal::getOptionData(OptionKey::TempPasswort, OptionSection::Private).toQString();
}

bool wasQueryPassed()
{
    // The question sets 1 and its consumer 0; anything but a nonzero number
    // means it was not passed.
    return vnOptionsGlobal::getOptionData(OptionKey::PasswortAbgefragt, OptionSection::Private).toInt() != 0;
}

void clearQueryState()
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::PasswortAbgefragt, OptionSection::Private);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), OptionKey::TempPasswort,
                                                   OptionSection::Private);
}

} // namespace CasePassword
