/*
 * Holds the wizard's choices as named values and works out their starting state from the earlier
 * case. A single table of names and start values feeds both the declaration of the variables and
 * the list of their names. buildDateiInfo() fills the texts and icons of page 1 and needs
 * "due_fallpath" to be set before it runs. pruefeFamilienstand() then presets the persons, trying
 * divorce, widowhood and a missing spouse in that order, where a case that applies rules out the
 * later ones. While the user edits, postEditDB() keeps the two person toggles of a divorced couple
 * opposed.
 */
#include "mainapp/takeoverwizard/duwizzarddata.h"

#include "base/log/vnlog.h"
#include "core/case/fallinfo.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/data/datentyp.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbasebuildlist.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/vnexecute.h"
#include "interview/personenlist.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Registers the class under its name during static initialisation, so that the dialog can have the
// object built from className() alone.
const bool s_registered =
    vnAddDatenBaseBuildList(DUWizzardData::className(), [] { return std::make_unique<DUWizzardData>(); });

const QString kUmfang = QStringLiteral("due_Umfang");
const QString kStpfl = QStringLiteral("due_UebernehmeStpfl");
const QString kFrau = QStringLiteral("due_UebernehmeFrau");
const QString kHideStpfl = QStringLiteral("due_HideUebernehmeStpfl");
const QString kHideFrau = QStringLiteral("due_HideUebernehmeFrau");
const QString kGeschieden = QStringLiteral("due_Geschieden");
const QString kVerstorben = QStringLiteral("due_Verstorben");
// The boolean field of the personal record that says the spouse is entered.
const QString kSpouseEntered = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen");

struct Declared
{
    QString name;
    DatenTyp start;
};

// Built once, on first use. The 300 buttons and the four filter values for indexes 0 to 29 make
// 300 + 30 * 4 = 420 entries; the 15 scalars after them bring the list to 435. A new variable has
// to be added here, or neither initVars() nor variableNames() will know it.
const QList<Declared>& declared()
{
    static const QList<Declared> all = [] {
        QList<Declared> list;
        for (int index = 0; index < DUWizzardData::kNaviButtons; ++index) {
            list.append({DUWizzardData::naviButtonName(index), DatenTyp(false)});
            if (index >= DUWizzardData::kThemeFilters)
                continue;
            for (const char* filter : {"due_ThemenfilterDeletedButton[%1]", "due_ThemenfilterDeletedHide[%1]",
                                       "due_ThemenfilterButton[%1]", "due_ThemenfilterHide[%1]"})
                list.append({QString::fromLatin1(filter).arg(index), DatenTyp(false)});
        }
        const QString empty;
        list.append({kUmfang, DatenTyp(1)});
        list.append({QStringLiteral("due_AlterModiTitle"), DatenTyp(empty)});
        list.append({QStringLiteral("due_Passwortschutz"), DatenTyp(false)});
        for (const char* text : {"due_fallpath", "due_DateiInfo", "due_NameMann", "due_NameFrau", "due_iconStpfl",
                                 "due_iconFrau"})
            list.append({QString::fromLatin1(text), DatenTyp(empty)});
        list.append({kStpfl, DatenTyp(true)});
        list.append({kFrau, DatenTyp(true)});
        for (const QString& flag : {kHideStpfl, kHideFrau, kGeschieden, kVerstorben})
            list.append({flag, DatenTyp(false)});
        return list;
    }();
    return all;
}

// Only the value is escaped: the labels are fixed texts that contain "&nbsp;" on purpose. Both go
// in by one arg() call, so a "%1" inside a file name stays as it is.
QString htmlRow(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(label, value.toHtmlEscaped());
}

// Permanently separated couples count as divorced too. The texts are compared as a whole, so they
// must match the stored status exactly.
bool isDivorced(const QString& status)
{
    return status == QLatin1String("geschiedene Ehe") || status == QLatin1String("aufgehobene Lebenspartnerschaft")
           || status == QLatin1String("dauernd getrennte Ehepartner")
           || status == QLatin1String("dauernd getrennte Lebenspartner");
}

// 0 stands for no active case. A valid QDate never has the year 0, so the year comparisons in
// pruefeFamilienstand() then fail by themselves.
int takeoverYear()
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    return steuer ? steuer->getDatenuebernahmeVeranlagungsjahr() : 0;
}

} // namespace

DUWizzardData::DUWizzardData()
{
    Q_UNUSED(s_registered)
    initVars();
    Clear();
}

const QStringList& DUWizzardData::variableNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Declared& variable : declared())
            list.append(variable.name);
        return list;
    }();
    return names;
}

// Start values are written only into an object without fields, so a repeated call does not undo
// choices already made.
int DUWizzardData::initVars()
{
    if (fieldNames().isEmpty()) {
        for (const Declared& variable : declared())
            setValue(variable.name, variable.start);
    }
    return fieldNames().size();
}

// Theme flags and descriptive texts are left alone.
void DUWizzardData::Clear()
{
    setValue(kUmfang, DatenTyp(1));
    resetPersons();
}

void DUWizzardData::resetPersons()
{
    for (const QString& on : {kStpfl, kFrau})
        setFlag(on, true);
    for (const QString& off : {kHideStpfl, kHideFrau, kGeschieden, kVerstorben})
        setFlag(off, false);
}

// Exactly one person of a divorced couple can be taken over. Switching "due_UebernehmeStpfl" off,
// for example, switches "due_UebernehmeFrau" on, and the other way round. Edits of other
// variables, and of couples not marked as divorced, change nothing here.
int DUWizzardData::postEditDB(const QString& name, int)
{
    if (flag(kGeschieden)) {
        if (name == kStpfl)
            setFlag(kFrau, !flag(kStpfl));
        else if (name == kFrau)
            setFlag(kStpfl, !flag(kFrau));
    }
    return 1;
}

QString DUWizzardData::naviButtonName(int index)
{
    return QStringLiteral("due_Navibutton[%1]").arg(index);
}

// Valid indexes come back unchanged. 300 or -1 becomes 0, so the name built from the result is one
// that declared() contains.
int DUWizzardData::checkedIndex(int index)
{
    if (index >= 0 && index < kNaviButtons)
        return index;
    kvo_logAssert("ztools/inc/base/sarray", __LINE__, QStringLiteral("false && \"Arraygrenze überschritten!\""));
    return 0;
}

bool DUWizzardData::naviButton(int index) const
{
    return flag(naviButtonName(checkedIndex(index)));
}

void DUWizzardData::setNaviButton(int index, bool on)
{
    setFlag(naviButtonName(checkedIndex(index)), on);
}

void DUWizzardData::buildDateiInfo()
{
    // Has to come first: the rows below are read from the file properties that this call brings up
    // to date.
    vn_SaveFallInfo(QString(), 1, nullptr, ProjektIndex::activeIndex());
    if (const vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties)) {
        const auto property = [properties](const char* name) {
            return properties->getData(QString::fromLatin1(name)).toQString();
        };
        int mode = properties->getData(QStringLiteral("FallUrspruenglicherModi")).toInt();
        // Mode 4 is shown under the title of mode 1.
        if (mode == 4)
            mode = 1;
        int year = takeoverYear();
        if (year == 0)
            year = GetGlobal()->getSteuerjahr(0);
        // A case that does not name its mode is one of the current mode.
        const QString title = mode != 0 ? QStringLiteral("$MODITITLE(1,%1) %2").arg(mode).arg(year)
                                        : QStringLiteral("$MODITITLE(1) %1").arg(year);
        setText(QStringLiteral("due_AlterModiTitle"), vn_replaceMacroText(title));

        const QFileInfo file(text(QStringLiteral("due_fallpath")));
        QString name = file.completeBaseName();
        QString folder = vn_getMaskedPath(file.absolutePath());
        // A file of the cloud's takeover folder has no name or folder the
        // user would know.
        const QString cloudFolder = QDir::toNativeSeparators(vnTolmCloudUtils::cloudDueFileDirectory(false));
        // The test for an empty folder is needed because startsWith() is true for an empty string,
        // which would blank the name and folder of any file. Both sides use native separators, and
        // the unmasked path is compared, since masking could change its beginning.
        if (!cloudFolder.isEmpty() && QDir::toNativeSeparators(file.absolutePath()).startsWith(cloudFolder)) {
            name.clear();
            folder.clear();
        }

        QString info = QStringLiteral("<table>");
        info += htmlRow(QStringLiteral("Personen:&nbsp;"),
                        property("SteuerpflichtigerVorname") + QLatin1Char(' ') + property("SteuerpflichtigerNachname"));
        setText(QStringLiteral("due_NameMann"), property("SteuerpflichtigerVorname"));
        // The spouse's surname decides whether there is a second row. Its label is empty because
        // it continues the "Personen" row. Without a surname "due_NameFrau" is not set here.
        if (!property("EhegatteNachname").isEmpty()) {
            info += htmlRow(QString(), property("EhegatteVorname") + QLatin1Char(' ') + property("EhegatteNachname"));
            setText(QStringLiteral("due_NameFrau"), property("EhegatteVorname"));
        }
        // Files written before the case kept its last change have none.
        if (!property("FallGeaendertAmDatum").isEmpty())
            info += htmlRow(QStringLiteral("Zuletzt&nbsp;bearbeitet:&nbsp;"),
                            QStringLiteral("am ") + property("FallGeaendertAmDatum") + QLatin1Char(' ')
                                + property("FallGeaendertAmUhrzeit"));
        if (!property("AbgabeUebertragenAmDatum").isEmpty())
            info += htmlRow(QStringLiteral("Abgegeben:&nbsp;"), QStringLiteral("am ") + property("AbgabeUebertragenAmDatum")
                                                                     + QLatin1Char(' ') + property("AbgabeUebertragenAmUhrzeit"));
        if (!name.isEmpty())
            info += htmlRow(QStringLiteral("Dateiname:&nbsp;"), name);
        if (!folder.isEmpty())
            info += htmlRow(QStringLiteral("Verzeichnis:&nbsp;"), folder);
        setText(QStringLiteral("due_DateiInfo"), info);
    }
    // Fallback for both names, also when there are no file properties at all: the generic macro
    // texts keep the toggles from standing without a label.
    if (text(QStringLiteral("due_NameMann")).isEmpty())
        setText(QStringLiteral("due_NameMann"), vn_replaceMacroText(QStringLiteral("$STEUERPFLICHTIGER")));
    if (text(QStringLiteral("due_NameFrau")).isEmpty())
        setText(QStringLiteral("due_NameFrau"), vn_replaceMacroText(QStringLiteral("$EHEPARTNER")));
    setText(QStringLiteral("due_iconStpfl"), getGeschlechterIcon(1));
    setText(QStringLiteral("due_iconFrau"), getGeschlechterIcon(2));
}

// Kind 1 is treated as two men, kind 2 as two women and any other value as a man and a woman. For
// kind 2 person 1 gets ICON_FRAU2 and person 2 gets ICON_FRAU, so the partners have different
// icons. Any number other than 2 or 3 is handled as person 1.
QString DUWizzardData::getGeschlechterIcon(int person)
{
    const int kind = vn_execute(QStringLiteral("getPN(getGeschlechterKombination)"));
    if (person == 3)
        return kind == 1 ? QStringLiteral("ICON_MANNMANN") : kind == 2 ? QStringLiteral("ICON_FRAUFRAU") : QStringLiteral("ICON_MANNFRAU");
    if (person == 2)
        return kind == 1 ? QStringLiteral("ICON_MANN2") : QStringLiteral("ICON_FRAU");
    return kind == 2 ? QStringLiteral("ICON_FRAU2") : QStringLiteral("ICON_MANN");
}

void DUWizzardData::pruefeFamilienstand()
{
    // Starting from the defaults makes the result independent of an earlier call. The scope is not
    // reset here.
    resetPersons();
    PersonenList* persons = PN(ProjektIndex::defaultIndex(), 0);
    const QDate married = persons ? persons->getVerheiratetSeit() : QDate();
    const int year = takeoverYear();
    const int taxYear = GetGlobal()->getSteuerjahr(0);

    if (const vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties)) {
        // All conditions must hold together: status, an existing spouse, and a valid marriage date
        // in the takeover year, which must lie before the tax year. With takeover year 2020 and
        // tax year 2021, a date in May 2020 fits and one in 2019 does not.
        if (isDivorced(properties->getData(QStringLiteral("SteuerpflichtigerFamilienstand")).toQString())
            && properties->getData(QStringLiteral("EhegatteExistiert")).toInt() == 1 && married.isValid()
            && married.year() == year && year < taxYear) {
            setFlag(kGeschieden, true);
            setFlag(kStpfl, true);
            setFlag(kFrau, false);
            // Scope 0 leads on to page 2, where the themes are chosen.
            setValue(kUmfang, DatenTyp(0));
        }
    }

    if (!flag(kGeschieden) && persons && !persons->isBefristetVerheiratet() && married.isValid()
        && married.year() == year) {
        PersonenList* active = PN(ProjektIndex::activeIndex(), 0);
        if (active) {
            // The widowhood query depends on the date set here. For tax year 2021 it is asked as
            // of 1 January 2020.
            active->initVerwitwetImSteuerjahr(QDate(taxYear - 1, 1, 1));
            const QString widowed = active->getVerwitwetImSteuerjahr(1) ? kStpfl
                                    : active->getVerwitwetImSteuerjahr(0) ? kFrau
                                                                          : QString();
            if (!widowed.isEmpty()) {
                setFlag(widowed, false);
                // Who is taken over is settled by the death, so both toggles are hidden and only
                // the flags carry the result to the takeover.
                setFlag(kHideStpfl, true);
                setFlag(kHideFrau, true);
                setFlag(kVerstorben, true);
            }
            // Sets the list to the tax year itself again, 1 January 2021 in the example. It
            // belongs to the active case, and other users of it would otherwise work with the
            // earlier date.
            active->initVerwitwetImSteuerjahr(QDate(taxYear, 1, 1));
        }
    }

    if (!flag(kGeschieden) && !flag(kVerstorben)) {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        DatenBase* record = steuer ? steuer->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), false, true, false, false) : nullptr;
        // A missing case also ends up here, because its record is null; the test of the record
        // must come first, as it guards the access to steuer.
        if (!record || !steuer->getValue(kSpouseEntered).toBool()) {
            setFlag(kFrau, false);
            setFlag(kHideStpfl, true);
            setFlag(kHideFrau, true);
        }
    }
}
