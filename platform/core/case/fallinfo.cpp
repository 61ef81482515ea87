/*
 * Collects small sets of case properties and merges them into a dictionary or into the open case
 * of a slot. The writing functions build a map with fromCase, addChange or addOrigin, or directly,
 * and hand it to store, which picks the target: a given dictionary wins over the slot. Only keys
 * in that map are written, so what a function leaves out of its map stays as it was.
 * vn_GetFallInfo goes the other way, from a case file on disk into a dictionary, and needs no open
 * case.
 */
#include "core/case/fallinfo.h"

#include "core/case/casefileerror.h"
#include "core/case/fallinfoxml.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsdict.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

const int kFromCase = 1;
const int kSaveToPath = 3;
const int kWithoutFile = 5;
const int kAfterTakeover = 6;
const QString kChangedDate = QStringLiteral("FallGeaendertAmDatum");
const QString kChangedTime = QStringLiteral("FallGeaendertAmUhrzeit");
const QString kName = QStringLiteral("FallName");
const QString kLocation = QStringLiteral("FallSpeicherort");
const QString kCreatedWithVersion = QStringLiteral("FallErstelltMitVersion");
const QString kCreatedOn = QStringLiteral("FallErstelltAmDatum");
const QString kOrigin = QStringLiteral("FallHerkunftIntern");

using Properties = QMap<QString, DatenTyp>;

// Who made the case, when and how: today, with this program.
void addOrigin(Properties& values, const QString& origin)
{
    values.insert(kCreatedWithVersion, DatenTyp(VNFallInfoXml::programVersionText()));
    values.insert(kCreatedOn, DatenTyp(QDate::currentDate()));
    values.insert(kOrigin, DatenTyp(origin));
}

// Date and time come from the same QDateTime, so they cannot fall on different sides of midnight.
// The time is kept as text in whole seconds: 09:05:07.900 is written as "09:05:07".
void addChange(Properties& values, const QDateTime& when)
{
    values.insert(kChangedDate, DatenTyp(when.date()));
    values.insert(kChangedTime, DatenTyp(when.time().toString(QStringLiteral("HH:mm:ss"))));
}

// With a dictionary the slot is not looked at. With neither a dictionary nor a case in the slot
// the values are dropped, and the caller gets no sign of it.
void store(const Properties& values, vnOptionsDict* dict, ProjektIndex slot)
{
    if (dict) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            dict->setData(it.key(), it.value());
    } else if (Steuer* steuer = GetSteuerPtr(slot)) {
        // The new values are merged into a copy of the full map, because setProperties is handed
        // the complete set and not single entries.
        Properties properties = steuer->properties();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            properties.insert(it.key(), it.value());
        steuer->setProperties(properties);
    }
}

// The family status codes of the personal record in the wording of the
// case properties.
QString familyStatusText(int code)
{
    static const QHash<int, QString> texts{
        {0, QStringLiteral("ledig")},
        {1, QStringLiteral("verheiratet")},
        {2, QStringLiteral("verwitwet")},
        {3, QStringLiteral("geschiedene Ehe")},
        {4, QStringLiteral("dauernd getrennte Ehepartner")},
        {5, QStringLiteral("eingetragene Lebenspartnerschaft")},
        {7, QStringLiteral("dauernd getrennte Lebenspartner")},
        {8, QStringLiteral("aufgehobene Lebenspartnerschaft")},
        {9, QStringLiteral("verwitwete Lebenspartner")},
    };
    // A code without an entry, such as 6, gives a null string, so the status is written empty.
    return texts.value(code);
}

// Names and family status as the personal records of the case hold them.
Properties fromCase(const Steuer& steuer)
{
    // Both prefixes end in a backslash, so a field name can be appended directly.
    const QString taxpayer = QStringLiteral("Aa_[M]\\Aa0001_\\");
    const QString spouse = QStringLiteral("Aa_[M]\\Aa0006_\\");
    const QString lastName = steuer.getValue(taxpayer + QStringLiteral("aa1_Name")).toQString();
    const bool withSpouse = steuer.getValue(taxpayer + QStringLiteral("aa1_beideEintragen")).toBool();
    QString spouseLastName;
    // The spouse's fields are read only when the flag is set; entries left in them otherwise do
    // not reach the properties. An empty differing surname means a shared one: taxpayer "Muster"
    // and an empty field give "Muster" for both.
    if (withSpouse) {
        spouseLastName = steuer.getValue(spouse + QStringLiteral("aa6_abweichenderFName")).toQString();
        if (spouseLastName.isEmpty())
            spouseLastName = lastName;
    }
    // All six keys are returned even without a spouse, then with 0 and empty texts, so that store
    // overwrites what an earlier save wrote about a spouse.
    return {
        {QStringLiteral("SteuerpflichtigerVorname"), DatenTyp(steuer.getValue(taxpayer + QStringLiteral("aa1_Vorname")).toQString())},
        {QStringLiteral("SteuerpflichtigerNachname"), DatenTyp(lastName)},
        {QStringLiteral("SteuerpflichtigerFamilienstand"),
         DatenTyp(familyStatusText(steuer.getValue(taxpayer + QStringLiteral("aa1_Familienstand")).toInt()))},
        {QStringLiteral("EhegatteExistiert"), DatenTyp(withSpouse ? 1 : 0)},
        {QStringLiteral("EhegatteVorname"),
         DatenTyp(withSpouse ? steuer.getValue(spouse + QStringLiteral("aa6_Vorname")).toQString() : QString())},
        {QStringLiteral("EhegatteNachname"), DatenTyp(spouseLastName)},
    };
}

} // namespace

void vn_SaveFallInfo(const QString& path, int kind, vnOptionsDict* dict, ProjektIndex slot)
{
    if (kind == kFromCase) {
        // The persons always come from the case in the slot, even when the values go to a
        // dictionary; without a case nothing is written to either.
        if (const Steuer* steuer = GetSteuerPtr(slot))
            store(fromCase(*steuer), dict, slot);
        return;
    }
    if (kind == kWithoutFile) {
        store({{kName, DatenTyp(QString())}, {kLocation, DatenTyp(QString())}}, dict, slot);
        return;
    }
    // Kinds 1 and 5 have returned by now, since they work without a path; this check must stay
    // behind them.
    if (path.isEmpty())
        return;
    if (kind == kSaveToPath) {
        const QFileInfo file(path);
        // completeBaseName cuts only the last suffix: "/faelle/Muster.2018.abc" gives the name
        // "Muster.2018" and the folder "/faelle".
        Properties values{{kName, DatenTyp(file.completeBaseName())}, {kLocation, DatenTyp(file.absolutePath())}};
        addChange(values, QDateTime::currentDateTime());
        store(values, dict, slot);
    } else if (kind == kAfterTakeover) {
        // The takeover hands over the location (a folder) the case keeps.
        Properties values{{kLocation, DatenTyp(QFileInfo(path).absoluteFilePath())}};
        // addChange is left out here and the name is not in the map, which is how both keep their
        // old values.
        addOrigin(values, QStringLiteral("Datenübernahme"));
        store(values, dict, slot);
    }
}

void vn_noteCaseOrigin(ProjektIndex slot, const QString& origin)
{
    Properties values;
    addOrigin(values, origin);
    store(values, nullptr, slot);
}

void vn_ClearFallInfo(vnOptionsDict* dict)
{
    if (!dict)
        return;
    // Has to follow the keys written for kinds 1 and 3: a key added there but not here would
    // survive the clearing. The three origin keys are not listed and so keep their values.
    static const QStringList kKeys{kName,
                                   kLocation,
                                   kChangedDate,
                                   kChangedTime,
                                   QStringLiteral("SteuerpflichtigerVorname"),
                                   QStringLiteral("SteuerpflichtigerNachname"),
                                   QStringLiteral("SteuerpflichtigerFamilienstand"),
                                   QStringLiteral("EhegatteExistiert"),
                                   QStringLiteral("EhegatteVorname"),
                                   QStringLiteral("EhegatteNachname")};
    for (const QString& key : kKeys) {
        // Only keys already present are emptied, so clearing adds no new ones to the dictionary.
        if (dict->contains(key))
            dict->setData(key, DatenTyp());
    }
}

void vn_setFallGeaendertAm(ProjektIndex slot, const QDateTime& when)
{
    Properties values;
    addChange(values, when);
    store(values, nullptr, slot);
}

QDate vn_getFallGeaendertAmDatum(ProjektIndex slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    return steuer ? steuer->property(kChangedDate).toDate() : QDate();
}

int vn_GetFallInfo(const QString& path, vnOptionsDict* dict)
{
    if (!dict || path.isEmpty())
        return 0;
    const HortelProjectInfo info(path);
    // Only the read status counts, not getErrorValue, so files of another year, mode or program
    // still yield their information.
    if (info.readStatus() != CaseFileOk)
        return 0;
    QMap<QString, DatenTyp> values = info.getXmlInfo();
    // Inserted after the file's own properties, so it replaces a property of the same name.
    if (const HortelProjectInfoProgramData* program = info.getProgramInfoPtr())
        values.insert(QStringLiteral("MajorVersion"), DatenTyp(program->getMajorVersion()));
    // The dictionary is first touched here, after every early return, which is why a result of 0
    // leaves it unchanged.
    dict->replaceValues(values);
    return 1;
}
