// The callback of the person macros: the persons' names, the case forms of
// "Steuerpflichtiger" and "Ehepartner", owner references, the names of the
// persons' header icons, and single facts of the case (letter directories,
// tax and identification numbers, last print or send, eTIN).
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "inc/repdef/repstrfuncs.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/eurotype.h"
#include "core/global/mandantglobal.h"
#include "core/macro/macrotext.h"
#include "core/macro/repnode.h"
#include "core/model/datenbase.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/text/datehelper.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"
#include "core/text/ztime.h"
#include "elster/history/prt.h"
#include "gui/letters/helpmbriefe.h"
#include "inc/repdef/repdefsp.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "taxobjects/steuerhilfen.h"

#include <QDir>

namespace {

// The log names this source "inc/repdef/repdefsp" on purpose, unlike its file:
// the log keeps the source names its readers filter by.
const char* const kSource = "inc/repdef/repdefsp";

// The four columns of a case form: neutral, husband and wife, female
// taxpayer, female spouse; nullptr where a column has no entry.
struct CaseForm
{
    int id;
    const char* neutral;
    const char* couple;
    const char* femaleTaxpayer;
    const char* femaleSpouse;
};

const CaseForm kCaseForms[] = {
    {29, "Steuerpflichtiger", "Ehemann", "Steuerpflichtige", nullptr},
    {30, "Der Steuerpflichtige", "Der Ehemann", "Die Steuerpflichtige", nullptr},
    {31, "Den Steuerpflichtigen", "Den Ehemann", "Die Steuerpflichtige", nullptr},
    {32, "Dem Steuerpflichtigen", "Dem Ehemann", "Der Steuerpflichtigen", nullptr},
    {33, "Des Steuerpflichtigen", "Des Ehemanns", "Der Steuerpflichtigen", nullptr},
    {34, "Vom Steuerpflichtigen", "Vom Ehemann", "Von der Steuerpflichtigen", nullptr},
    {35, "Beim Steuerpflichtigen", "Beim Ehemann", "Bei der Steuerpflichtigen", nullptr},
    {36, "Zum Steuerpflichtigen", "Zum Ehemann", "Zur Steuerpflichtigen", nullptr},
    {37, "der Steuerpflichtige", "der Ehemann", "die Steuerpflichtige", nullptr},
    {38, "den Steuerpflichtigen", "den Ehemann", "die Steuerpflichtige", nullptr},
    {39, "dem Steuerpflichtigen", "dem Ehemann", "der Steuerpflichtigen", nullptr},
    {40, "des Steuerpflichtigen", "des Ehemanns", "der Steuerpflichtigen", nullptr},
    {41, "vom Steuerpflichtigen", "vom Ehemann", "von der Steuerpflichtigen", nullptr},
    {42, "beim Steuerpflichtigen", "beim Ehemann", "bei der Steuerpflichtigen", nullptr},
    {43, "zum Steuerpflichtigen", "zum Ehemann", "zur Steuerpflichtigen", nullptr},
    {44, "Ehepartner", "Ehefrau", nullptr, "Ehepartnerin"},
    {45, "Der Ehepartner", "Die Ehefrau", nullptr, "Die Ehepartnerin"},
    {46, "Den Ehepartner", "Die Ehefrau", nullptr, "Die Ehepartnerin"},
    {47, "Dem Ehepartner", "Der Ehefrau", nullptr, "Der Ehepartnerin"},
    {48, "Des Ehepartners", "Der Ehefrau", nullptr, "Der Ehepartnerin"},
    {49, "Vom Ehepartner", "Von der Ehefrau", nullptr, "Von der Ehepartnerin"},
    {50, "Beim Ehepartner", "Bei der Ehefrau", nullptr, "Bei der Ehepartnerin"},
    {51, "Zum Ehepartner", "Zur Ehefrau", nullptr, "Zur Ehepartnerin"},
    {52, "der Ehepartner", "die Ehefrau", nullptr, "die Ehepartnerin"},
    {53, "den Ehepartner", "die Ehefrau", nullptr, "die Ehepartnerin"},
    {54, "dem Ehepartner", "der Ehefrau", nullptr, "der Ehepartnerin"},
    {55, "des Ehepartners", "der Ehefrau", nullptr, "der Ehepartnerin"},
    {56, "vom Ehepartner", "von der Ehefrau", nullptr, "von der Ehepartnerin"},
    {57, "beim Ehepartner", "bei der Ehefrau", nullptr, "bei der Ehepartnerin"},
    {58, "zum Ehepartner", "zur Ehefrau", nullptr, "zur Ehepartnerin"},
    {59, "Ihm", nullptr, "Ihr", nullptr},
    {60, "ihm", nullptr, "ihr", nullptr},
    {61, "Ihn", nullptr, "Sie", nullptr},
    {62, "ihn", nullptr, "sie", nullptr},
    {63, "Ihm", "Ihr", nullptr, "Ihr"},
    {64, "ihm", "ihr", nullptr, "ihr"},
    {65, "Ihn", "Sie", nullptr, "Sie"},
    {66, "ihn", "sie", nullptr, "sie"},
    {67, "Er", nullptr, "Sie", nullptr},
    {68, "er", nullptr, "sie", nullptr},
    {69, "Er", "Sie", nullptr, "Sie"},
    {70, "er", "sie", nullptr, "sie"},
    {71, "Sein", nullptr, "Ihr", nullptr},
    {72, "sein", nullptr, "ihr", nullptr},
    {73, "Sein", "Ihr", nullptr, "Ihr"},
    {74, "sein", "ihr", nullptr, "ihr"},
    {75, "Ehepartners", nullptr, nullptr, nullptr},
    {76, "Ehepartnern", nullptr, nullptr, nullptr},
    {77, "Ehepartner", nullptr, nullptr, nullptr},
};

const CaseForm* caseForm(int id)
{
    for (const CaseForm& form : kCaseForms) {
        if (form.id == id)
            return &form;
    }
    return nullptr;
}

bool isClientManagementEdition()
{
    return vnOptionsGlobal::isProg(QStringLiteral("*_MV*"));
}

// The taxpayer's personal-data record of the case of the node (null when
// none).
const DatenBase* taxpayerRecord(RepNode* node)
{
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    return steuer ? steuer->GetDB(PersonPaths::stpfl) : nullptr;
}

QString expanded(RepNode* node, const QString& text)
{
    return vn_replaceMacroText(text, node->getPS());
}

bool isEmptyText(const QString& text)
{
    return LiteralText::resolve(text).trimmed().isEmpty();
}

// The case forms of "Steuerpflichtiger" and "Ehepartner" (ids 29 to 77).
void caseFormOf(RepNode* node, const CaseForm& form)
{
    const auto use = [node](const char* text) {
        if (text)
            node->setDest(QString::fromUtf8(text));
    };
    use(form.neutral);
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    if (!steuer)
        return;
    const PersonenList* persons = PN(repNodeProjektIndex(node), 0);
    int status = persons->getFamilienstand();
    bool sameSex = persons->istGleichGeschlechtlicheEhe();
    if (const DatenBase* taxpayer = steuer->GetDB(PersonPaths::stpfl)) {
        status = taxpayer->getValue(QStringLiteral("aa1_Familienstand")).toInt();
        sameSex = taxpayer->getValue(QStringLiteral("aa1_GleichgeschlechtlicheEhe")).toBool();
    } else if (const DatenBase* module = steuer->GetDB(QStringLiteral("Zmz_[M]\\Zmz0001_[0]"))) {
        status = module->getValue(QStringLiteral("zmz1_Familienstand")).toInt();
    }
    const bool clientEdition = isClientManagementEdition();
    const MandantGlobal* client = clientEdition ? GetMandantGlobal(1) : nullptr;
    if (client)
        status = client->GetVerheiratet();

    const bool withSpouse = status != 0 && status != 6;
    const Person* taxpayerPerson = persons->getPerson(0);
    const Person* spousePerson = persons->getPerson(1);
    int h = taxpayerPerson ? taxpayerPerson->getGeschlecht() : 0;
    int g = withSpouse && spousePerson ? spousePerson->getGeschlecht() : 0;
    bool spouseNamed = withSpouse && spousePerson && !spousePerson->getVorname().isEmpty();
    if (client) {
        h = client->getGeschlecht();
        if (withSpouse)
            g = client->getGeschlecht();
        spouseNamed = false;
    }

    const bool married = status == FS_VERHEIRATET || status == FS_VERWITWET || status == FS_GETRENNT;
    if (married && h == 1 && !((spouseNamed && g != 2) || sameSex)) {
        use(form.couple);
        return;
    }
    if (!(married && h == 1)) {
        if (h == 2)
            use(form.femaleTaxpayer);
        if (!sameSex)
            return;
    }
    if (!sameSex)
        return;
    if (g == 2 || (!spouseNamed && h == 2))
        use(form.femaleSpouse);
    const bool partnership = status == FS_PARTNERSCHAFT || status == FS_LPS_GETRENNT || status == FS_LPS_AUFGEHOBEN
                             || status == FS_LPS_VERWITWET;
    if (partnership && ((form.id >= 44 && form.id <= 58) || form.id >= 75))
        node->setDest(QString(node->getDest()).replace(QLatin1String("Ehe"), QLatin1String("Lebens")));
}

// The owner of the node's context: its dialog's, else its data object's.
int contextOwner(RepNode* node, bool* found)
{
    *found = false;
    parseStruct* ps = node->getPS();
    if (!ps)
        return BesitzerMann;
    if (QObject* dialog = ps->getDialog()) {
        const QVariant owner = dialog->property("besitzer");
        if (owner.isValid()) {
            *found = true;
            return owner.toInt();
        }
    }
    if (const DatenBase* data = ps->getDBPtr()) {
        *found = true;
        return FormCatalog::instance().ownerOfRecord(data->GetPath());
    }
    return BesitzerMann;
}

// When no person gives a name: what stands in for it in the program mode.
QString fallbackName(RepNode* node, int index)
{
    if (index == 0) {
        QString text;
        if (KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY)) {
            text = expanded(node, QStringLiteral("$GET(Gef_[M]\\Gef0001_\\gef1_Name1)"));
            if (isEmptyText(text))
                text = QStringLiteral("Gesellschaft");
        } else if (KVO::Project::isModiActive(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG)) {
            text = expanded(node, QStringLiteral("$GET(Zmz_[M]\\Zmz0001_\\zmz1_Name)"));
        } else if (KVO::Project::isModiActive(PROGRAM_MODE::MINIJOB)) {
            text = expanded(node, QStringLiteral("$GET(Zmm_[M]\\Zmm0001_(16)\\zmm1_Name)"));
        } else if (KVO::Project::isModiActive(PROGRAM_MODE::UST_VA | PROGRAM_MODE::EUE | PROGRAM_MODE::GEWST
                                              | PROGRAM_MODE::UST)) {
            text = expanded(node, QStringLiteral("$GET(Kont_[M]\\Stamm001_\\st1_Firma)"));
            if (isEmptyText(text))
                text = expanded(node, QStringLiteral("Firma $GET(Kont_[M]\\Stamm001_\\st1_NachnameUnternehmer)"));
        } else if (KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL_FREIBETRAG | PROGRAM_MODE::STEUERPLANUNG)) {
            text = expanded(node, QStringLiteral("$GET(Aa_[M]\\Aa0001_\\aa1_Name)"));
        } else if (!KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL)) {
            kvo_logAssert(kSource, __LINE__,
                          QStringLiteral("KVO::Project::isModiActive( PROGRAM_MODE::EST_MODUL ) $MANNFRAU / $PERSON sind nicht in diesen Modi verfügbar"));
        }
        return isEmptyText(text) ? expanded(node, QStringLiteral("$STEUERPFLICHTIGER")) : text;
    }
    if (index == 1)
        return expanded(node, QStringLiteral("$EHEPARTNER"));
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL_FREIBETRAG | PROGRAM_MODE::STEUERPLANUNG))
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("KVO::Project::isModiActive( PROGRAM_MODE::STEUERPLANUNG | PROGRAM_MODE::FREIBETRAG | "
                                     "PROGRAM_MODE::EST_MODUL ) $PERSON >1 sind nicht in diesen Modi verfügbar"));
    return QStringLiteral("Kind Nr. -1");
}

// $PERSON (4) and $MANNFRAU (5): a person's name.
void personName(RepNode* node, const QString& args)
{
    node->clearDest();
    int format = vnOptionsGlobal::isProg(QStringLiteral("HQ_STD*")) || vnOptionsGlobal::isProg(QStringLiteral("DU_ROZEZOZI")) ? 2 : 1;
    QString first;
    QString rest;
    StringHelper::separate(args, QStringLiteral(","), first, rest);
    int index = 0;
    if (node->getAction() == 4) {
        index = first.toInt();
        if (!rest.isEmpty())
            format = rest.toInt();
    } else {
        bool found = false;
        const int owner = contextOwner(node, &found);
        if (!found)
            kvo_logAssert(kSource, __LINE__, QStringLiteral("NULL Kontext fehlt MannFrau bezug"));
        index = owner == BesitzerFrau ? 1 : 0;
    }
    const PersonenList* persons = PN(repNodeProjektIndex(node), 0);
    const Person* person = persons->getPerson(index);
    const Person* other = persons->getPerson(index == 1 ? 0 : 1);

    QString name;
    if (person) {
        name = person->getVorname();
        const QString last = person->getNachname();
        if (format == 1 || (format == 2 && name.isEmpty())) {
            if (name.isEmpty() && (!last.isEmpty() || index > 1)) {
                if (index > 1) {
                    name = QString::number(index - 1) + QStringLiteral(". Kind");
                } else {
                    const int own = person->getGeschlecht();
                    const int others = other ? other->getGeschlecht() : 0;
                    if (own == 1 || own == 2)
                        name = own == 1 ? QStringLiteral("Herr") : QStringLiteral("Frau");
                    else if (others == 1 || others == 2)
                        name = others == 1 ? QStringLiteral("Frau") : QStringLiteral("Herr");
                    else
                        name = index == 0 ? QStringLiteral("Frau") : QStringLiteral("Herr");
                }
            }
            name = QStringList({name, last}).join(QChar(' ')).trimmed();
        } else if (format != 2 && index <= 1) {
            name = QStringList({name, last}).join(QChar(' ')).trimmed();
        }
    }
    if (!name.isEmpty()) {
        // A name is the user's: it goes in as a literal, escaped for the
        // output and never read as macro text.
        node->addLiteral(name);
    } else {
        node->setDest(fallbackName(node, index));
    }
    node->setDone(false);
}

// $OWNERNAME (100): an owner reference as macro text.
void ownerName(RepNode* node, const QString& args)
{
    node->setDone(false);
    QString indexText;
    QString rest;
    QString modifier;
    QString format;
    StringHelper::separate(args, QStringLiteral(","), indexText, rest);
    StringHelper::separate(rest, QStringLiteral(","), modifier, format);
    if (indexText != QLatin1String("0") && indexText != QLatin1String("1"))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("index == \"0\" || index == \"1\" nur Index 0 oder 1 möglich"));
    const int index = indexText.toInt();
    if (modifier.isEmpty())
        modifier = QStringLiteral("p");
    QString result;
    if (vn_execute(QStringLiteral("getPN(getBeideEintragen)")) != 0) {
        if (modifier == QLatin1String("n") || modifier == QLatin1String("e"))
            result = index == 0 ? QStringLiteral("$STEUERPFLICHTIGER") : QStringLiteral("$EHEPARTNER");
        else if (modifier == QLatin1String("sn"))
            result = index == 0 ? QStringLiteral("Stpfl.") : QStringLiteral("Partner");
        else if (modifier == QLatin1String("p"))
            result = QStringLiteral("$PERSON(") + indexText + QChar(')');
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("false unbekannter Modifyer: %1").arg(modifier));
    }
    if (!result.isEmpty() && !format.isEmpty())
        result = format.arg(result);
    node->clearDest();
    node->setDest(result);
}

// $PERSONICONNAME (28): prefix and the icon name of an owner.
void personIconName(RepNode* node, const QString& args)
{
    QString ownerText;
    QString prefix;
    StringHelper::separate(args, QStringLiteral(","), ownerText, prefix);
    ownerText = ownerText.simplified();
    prefix = prefix.simplified();
    int owner = 1;
    if (QStringList({QStringLiteral("FRAU"), QStringLiteral("F"), QStringLiteral("2")}).contains(ownerText))
        owner = 2;
    else if (QStringList({QStringLiteral("MANNFRAU"), QStringLiteral("BEIDE"), QStringLiteral("B"), QStringLiteral("MF"),
                          QStringLiteral("3")})
                 .contains(ownerText))
        owner = 3;
    const int combination = vn_execute(QStringLiteral("getPN(getGeschlechterKombination)"));
    QString name;
    if (owner == 3)
        name = combination == 1 ? QStringLiteral("MANNMANN") : combination == 2 ? QStringLiteral("FRAUFRAU") : QStringLiteral("MANNFRAU");
    else if (owner == 2)
        name = combination == 1 ? QStringLiteral("MANN2") : QStringLiteral("FRAU");
    else
        name = combination == 2 ? QStringLiteral("FRAU2") : QStringLiteral("MANN");
    node->setDest(prefix + name);
}

// $PERSONICON (80): the header icon of the taxpayer ("M") or spouse ("F").
void personIcon(RepNode* node, const QString& args)
{
    node->clearDest();
    const DatenBase* record = taxpayerRecord(node);
    const bool woman = record && record->getValue(QStringLiteral("aa1_Anrede")).toQString() == QLatin1String("Frau");
    if (args == QLatin1String("M")) {
        node->setDest(woman ? QStringLiteral("ICON_HEADERFRAU2") : QStringLiteral("ICON_HEADERMANN"));
    } else if (args == QLatin1String("F")) {
        const bool sameSex = record && record->getValue(QStringLiteral("aa1_GleichgeschlechtlicheEhe")).toBool();
        node->setDest(record && sameSex && !woman ? QStringLiteral("ICON_HEADERMANN2") : QStringLiteral("ICON_HEADERFRAU"));
    }
}

// $STEUERKONTEXT (20): the computation index of an owner ("F..." the
// spouse, "B..." both, else the taxpayer); with a context the argument is
// a script expression first.
void taxContext(RepNode* node, const QString& args)
{
    QString text = args;
    if (parseStruct* ps = node->getPS()) {
        int type = 0;
        vn_execute(text, ps, type, true);
    }
    const int owner = text.startsWith(QLatin1Char('F')) ? BesitzerFrau : text.startsWith(QLatin1Char('B')) ? BesitzerBeide : BesitzerMann;
    node->setDest(QString::number(getSteuerKontext(owner, repNodeProjektIndex(node))));
    node->setDone(false);
}

// $IDENTIFIKATIONSNUMMER (23): the identification number of the context's
// owner, a literal.
void identificationNumber(RepNode* node)
{
    node->clearDest();
    bool found = false;
    const int owner = contextOwner(node, &found);
    if (!found)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("NULL Kontext ohne MannFrau bezug"));
    const QString path = owner == BesitzerFrau ? QStringLiteral("Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString")
                                               : QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString");
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    const QString number = steuer ? steuer->getValue(path).toQString().trimmed() : QString();
    if (number.isEmpty())
        node->setDest(QStringLiteral("nicht vorhanden"));
    else
        node->addLiteral(number);
}

// $GETBUNDESLAND (27): the script function's answer for the argument.
void federalState(RepNode* node, const QString& args)
{
    node->setDest(vn_replaceMacroText(QStringLiteral("$VAL(getBundesland(%1))").arg(args)));
}

// $GETKMPKWPAUSCHAL (21): the kilometre allowance for cars.
void carAllowance(RepNode* node)
{
    node->setDest(EuroType(CFzgVerwaltung::getKmPauschale(1, 1)).getText(2, 0));
    node->setDone(false);
}

// $GENERATEETIN (78): the eTIN of the taxpayer ("0") or the spouse ("1")
// from the case's personal-data record, a literal; empty outside the
// income-tax modes or without the person.
void etin(RepNode* node, const QString& args)
{
    node->clearDest();
    if (!KVO::Project::isModiActive(0x10C37))
        return;
    bool ok = false;
    const int index = args.toInt(&ok);
    if (!ok || (index != 0 && index != 1))
        return;
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    const DatenBase* personalData = steuer ? steuer->Aa() : nullptr;
    if (!personalData || !PN(repNodeProjektIndex(node), 0)->getPerson(index))
        return;
    node->addLiteral(personalData->getValue(QStringLiteral("aa_Abgabe_ETin[%1]").arg(index)).toQString());
}

// "$GET_ANGEPASSTEVORLAGEN_DIRECTORY" (3) and "$GET_BRIEFE_DIRECTORY" (6):
// the adapted-templates or the letters directory, with a trailing separator.
void letterDirectory(RepNode* node)
{
    const QString separator = QDir::separator();
    QString base;
    QString templates;
    const bool clientFolders = musterbriefClientFolders(base, templates);
    const vnOption* own = vnOptionsGlobal::getOption(QStringLiteral("MusterbriefeEigenesVorlagendir"));
    if (own && !vnOptionsGlobal::getOptionData(QStringLiteral("MusterbriefeEigenesVorlagendir")).toQString().isEmpty()) {
        templates = vnOptionsGlobal::getOptionData(QStringLiteral("MusterbriefeVorlagendir")).toQString();
        if (templates.isEmpty() && clientFolders)
            templates = GetMandantGlobal(1)->GetMandantenDir() + separator + QStringLiteral("Musterbriefvorlagen");
    }
    QString letters;
    QString adapted;
    KVO::HelpMBriefe::getMusterbriefDirectory(letters, adapted, false, base, templates);
    node->setDest((node->getAction() == 3 ? adapted : letters) + separator);
}

// $STEUERNUMMER (22): the tax number of the context's owner when it is
// valid, a literal; "nicht vorhanden" without one.
void taxNumber(RepNode* node)
{
    node->clearDest();
    bool found = false;
    const int owner = contextOwner(node, &found);
    if (!found)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Kontext fehlt MannFrau bezug"));
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    const DatenBase* numbers = steuer ? steuer->GetDB(QStringLiteral("Ad_[M]\\Ad0031_")) : nullptr;
    QString number;
    if (numbers && numbers->getValue(QStringLiteral("ad31_SteuernummerOk.Beide")).toBool())
        number = numbers->getValue(QStringLiteral("ad31_Steuernummer.Beide")).toQString();
    if (numbers && owner == BesitzerFrau && numbers->getValue(QStringLiteral("ad31_hatAngabenGatte")).toBool()
        && numbers->getValue(QStringLiteral("ad31_SteuernummerOk.Frau")).toBool())
        number = numbers->getValue(QStringLiteral("ad31_Steuernummer.Frau")).toQString();
    if (number.trimmed().isEmpty())
        node->setDest(QStringLiteral("nicht vorhanden"));
    else
        node->addLiteral(number);
}

// $LASTPRINTTIMESTAMP (25): "selection,owner,DATE": when the case was last
// printed (1), sent (2) or either (3), in the return modes.
void lastPrintTimestamp(RepNode* node, const QString& args)
{
    node->clearDest();
    if (!KVO::Project::isModiActive(0x10035 | PROGRAM_MODE::GEWST | PROGRAM_MODE::UST))
        return;
    const QStringList values = args.split(QLatin1Char(','));
    const int selection = args.isEmpty() ? 3 : values.at(0).trimmed().toInt();
    if (selection == 0)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("sel"));
    const int owner = values.size() > 1 && values.at(1).trimmed().startsWith(QLatin1Char('F')) ? BesitzerFrau : BesitzerMann;
    const bool dateOnly = values.size() > 2 && values.at(2).trimmed() == QLatin1String("DATE");
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return;
    const kvoAbgabeDaten printed = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::Druck, owner);
    const kvoAbgabeDaten sent = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, owner);
    QDateTime when;
    switch (selection) {
    case 1:
        node->setDest(QStringLiteral("noch nicht gedruckt"));
        when = printed.getZeitpunkt();
        break;
    case 2:
        node->setDest(QStringLiteral("noch nicht gesendet"));
        when = sent.getZeitpunkt();
        break;
    case 3:
        node->setDest(QStringLiteral("noch nicht gedruckt oder gesendet"));
        for (const QDateTime& time : {printed.getZeitpunkt(), sent.getZeitpunkt()}) {
            if (time.date().isValid() && (!when.isValid() || time > when))
                when = time;
        }
        break;
    default: return;
    }
    const zTime time(when.time());
    if (!when.date().isValid() || time == zTime::badTime())
        return;
    const QString date = DateHelper::getString(when.date());
    node->setDest(dateOnly ? date : QStringLiteral("%1 %2").arg(date, time.getString()));
}

// $BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION (26): the description of the
// assessment check's start button for "Mann" or "Frau".
void assessmentButtonText(RepNode* node, const QString& args)
{
    const QStringList values = args.split(QLatin1Char(','));
    int owner = 0;
    if (values.size() == 1 && values.first() == QLatin1String("Mann"))
        owner = PN(repNodeProjektIndex(node), 0)->getBeideErklaerungenAbgabe() ? BesitzerMann : BesitzerBeide;
    else if (values.size() == 1 && values.first() == QLatin1String("Frau"))
        owner = BesitzerFrau;
    if (owner == 0) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Parameter wird nicht unterstützt."));
        node->clearDest();
        return;
    }
    const QString key = owner == BesitzerFrau ? QStringLiteral("AbgabeArtCodeEhegatte") : QStringLiteral("AbgabeArtCode");
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    const kvoAbgabeDaten sent = steuer ? steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, owner) : kvoAbgabeDaten();
    QString text = QStringLiteral("Daten ");
    if (!vnOptionsGlobal::isOptionData(DatenTyp(1), key, QStringLiteral("FileProperties"))
        || (sent.isFilled() && sent.getElsterBescheidRueck()))
        text += QStringLiteral("per ELSTER herunterladen oder ");
    node->setDest(text + QStringLiteral("eingeben, die Abweichungen prüfen und ggf. einen Einspruch mit Begründung erstellen."));
}

} // namespace

void RepStrFuncPerson(RepNode* node, const QString& args)
{
    const int id = node->getAction();
    if (const CaseForm* form = caseForm(id)) {
        caseFormOf(node, *form);
        return;
    }
    switch (id) {
    case 4:
    case 5: personName(node, args); return;
    case 3:
    case 6: letterDirectory(node); return;
    case 20: taxContext(node, args); return;
    case 21: carAllowance(node); return;
    case 22: taxNumber(node); return;
    case 23: identificationNumber(node); return;
    case 25: lastPrintTimestamp(node, args); return;
    case 26: assessmentButtonText(node, args); return;
    case 27: federalState(node, args); return;
    case 28: personIconName(node, args); return;
    case 78: etin(node, args); return;
    case 80: personIcon(node, args); return;
    case 100: ownerName(node, args); return;
    default: node->setNotHandled();
    }
}

bool musterbriefClientFolders(QString& baseDir, QString& templateDir)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    if (!(parameters && parameters->getEditionKind() == 11) && !HortelParameter::inMVMode())
        return false;
    const QString separator = QDir::separator();
    const MandantGlobal* client = GetMandantGlobal(1);
    const QString clients = client->GetMandantenDir();
    QString clientPart;
    const QString clientDir = client->GetMandantDir();
    // The client folder comes from the client-management program: only a
    // plain folder name is taken, never a path out of the clients directory.
    if (clientDir == QLatin1String(".") || clientDir == QLatin1String("..") || clientDir.contains(QLatin1Char('/'))
        || clientDir.contains(QLatin1Char('\\')))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Mandantenverzeichnis ist kein einfacher Ordnername: \"%1\"").arg(clientDir));
    else if (!clientDir.isEmpty())
        clientPart = separator + clientDir;
    baseDir = clients + clientPart;
    templateDir = clients + separator + QStringLiteral("Musterbriefvorlagen");
    return true;
}
