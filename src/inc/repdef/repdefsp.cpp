#include "inc/repdef/repdefsp.h"

#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/script/casedata.h"
#include "core/script/parsestruct.h"
#include "inc/repdef/repstrfuncs.h"

namespace {

struct MacroRow
{
    const char* name;
    RepStrFunc callback;
    int id;
};

// In the order of registration.
const MacroRow kMacros[] = {
    {"$PERSONICONNAME", RepStrFuncPerson, 28},
    {"$PERSON", RepStrFuncPerson, 4},
    {"$MANNFRAU", RepStrFuncPerson, 5},
    {"$OWNERNAME", RepStrFuncPerson, 100},
    {"$GETKMPKWPAUSCHAL", RepStrFuncPerson, 21},
    {"$STEUERKONTEXT", RepStrFuncPerson, 20},
    {"$STEUERNUMMER", RepStrFuncPerson, 22},
    {"$IDENTIFIKATIONSNUMMER", RepStrFuncPerson, 23},
    {"$LASTPRINTTIMESTAMP", RepStrFuncPerson, 25},
    {"$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION", RepStrFuncPerson, 26},
    {"$GETBUNDESLAND", RepStrFuncPerson, 27},
    {"$STEUERPFLICHTIGER", RepStrFuncPerson, 29},
    {"$Der_STEUERPFLICHTIGE", RepStrFuncPerson, 30},
    {"$Den_STEUERPFLICHTIGEN", RepStrFuncPerson, 31},
    {"$Dem_STEUERPFLICHTIGEN", RepStrFuncPerson, 32},
    {"$Des_STEUERPFLICHTIGEN", RepStrFuncPerson, 33},
    {"$Vom_STEUERPFLICHTIGEN", RepStrFuncPerson, 34},
    {"$Beim_STEUERPFLICHTIGEN", RepStrFuncPerson, 35},
    {"$Zum_STEUERPFLICHTIGEN", RepStrFuncPerson, 36},
    {"$der_STEUERPFLICHTIGE", RepStrFuncPerson, 37},
    {"$den_STEUERPFLICHTIGEN", RepStrFuncPerson, 38},
    {"$dem_STEUERPFLICHTIGEN", RepStrFuncPerson, 39},
    {"$des_STEUERPFLICHTIGEN", RepStrFuncPerson, 40},
    {"$vom_STEUERPFLICHTIGEN", RepStrFuncPerson, 41},
    {"$beim_STEUERPFLICHTIGEN", RepStrFuncPerson, 42},
    {"$zum_STEUERPFLICHTIGEN", RepStrFuncPerson, 43},
    {"$Der_EHEPARTNER", RepStrFuncPerson, 45},
    {"$Den_EHEPARTNER", RepStrFuncPerson, 46},
    {"$Dem_EHEPARTNER", RepStrFuncPerson, 47},
    {"$Des_EHEPARTNERS", RepStrFuncPerson, 48},
    {"$Vom_EHEPARTNER", RepStrFuncPerson, 49},
    {"$Beim_EHEPARTNER", RepStrFuncPerson, 50},
    {"$Zum_EHEPARTNER", RepStrFuncPerson, 51},
    {"$der_EHEPARTNER", RepStrFuncPerson, 52},
    {"$den_EHEPARTNER", RepStrFuncPerson, 53},
    {"$dem_EHEPARTNER", RepStrFuncPerson, 54},
    {"$des_EHEPARTNERS", RepStrFuncPerson, 55},
    {"$vom_EHEPARTNER", RepStrFuncPerson, 56},
    {"$beim_EHEPARTNER", RepStrFuncPerson, 57},
    {"$zum_EHEPARTNER", RepStrFuncPerson, 58},
    {"$Ihm_STEUERPFLICHTIGER", RepStrFuncPerson, 59},
    {"$ihm_STEUERPFLICHTIGER", RepStrFuncPerson, 60},
    {"$Ihn_STEUERPFLICHTIGER", RepStrFuncPerson, 61},
    {"$ihn_STEUERPFLICHTIGER", RepStrFuncPerson, 62},
    {"$Ihm_EHEPARTNER", RepStrFuncPerson, 63},
    {"$ihm_EHEPARTNER", RepStrFuncPerson, 64},
    {"$Ihn_EHEPARTNER", RepStrFuncPerson, 65},
    {"$ihn_EHEPARTNER", RepStrFuncPerson, 66},
    {"$Er_STEUERPFLICHTIGER", RepStrFuncPerson, 67},
    {"$er_STEUERPFLICHTIGER", RepStrFuncPerson, 68},
    {"$Er_EHEPARTNER", RepStrFuncPerson, 69},
    {"$er_EHEPARTNER", RepStrFuncPerson, 70},
    {"$Sein_STEUERPFLICHTIGER", RepStrFuncPerson, 71},
    {"$sein_STEUERPFLICHTIGER", RepStrFuncPerson, 72},
    {"$Sein_EHEPARTNER", RepStrFuncPerson, 73},
    {"$sein_EHEPARTNER", RepStrFuncPerson, 74},
    {"$EHEPARTNERS_UNBESTIMMT", RepStrFuncPerson, 75},
    {"$EHEPARTNERN_UNBESTIMMT", RepStrFuncPerson, 76},
    {"$EHEPARTNER_UNBESTIMMT", RepStrFuncPerson, 77},
    {"$EHEPARTNER", RepStrFuncPerson, 44},
    {"$GET_ANGEPASSTEVORLAGEN_DIRECTORY", RepStrFuncPerson, 3},
    {"$GET_BRIEFE_DIRECTORY", RepStrFuncPerson, 6},
    {"$GETGEMERKTESTEUER", RepStrFuncGetSteuer, 3},
    {"$GETNEUJAHRSTEUER", RepStrFuncGetSteuer, -1},
    {"$GETSTEUER", RepStrFuncGetSteuer, 0},
    {"$GETVORJAHR", RepStrFuncGetSteuer, 1},
    {"$GETVORVORJAHR", RepStrFuncGetSteuer, 2},
    {"$GETERSTATTUNG", RepStrFuncErstattung, 100},
    {"$RECHENBEREICH", RepStrFuncRechenbereich, 0},
    {"$GETFBSTEUER", RepStrFuncFbSteuer, 1},
    {"$GETBESCHEID", RepStrFuncGetBescheid, 0},
    {"$FORMATBESCHEIDSTR", RepStrFuncGetBescheid, 1},
    {"$GETBESCHEIDERLAEUTERUNGEN", RepStrFuncGetBescheid, 2},
    {"$BESCHEIDPRUEFERLINE", RepStrFuncBescheidPruefer, 0},
    {"$LASTDIALOG", RepStrFuncDialog, 1},
    {"$DOPPELTEIDS", RepStrFuncDialog, 2},
    {"$DBTITEL", RepStrFuncDialog, 21},
    {"$NAVITITEL", RepStrFuncDialog, 24},
    {"$DLGTITLE", RepStrFuncDialog, 30},
    {"$GETKONT", RepStrFuncKont, 1},
    {"$KONTDBCONNECTIONID", RepStrFuncKont, 2},
    {"$GETFABU", RepStrFuncFabu, 1},
    {"$ISPLHCONNECT", RepStrFuncHelpAssociation, 1},
    {"$GETPLHMANDANT", RepStrFuncHelpAssociation, 2},
    {"$GETNUVSMNAVIIMAGE", RepStrFuncNaviIcon, 14},
    {"$GETNAVIGATIONICON", RepStrFuncNaviIcon, 22},
    {"$HTMLAGBDIALOG", RepStrFuncHtmlDialog, 6},
    {"$HTMLAUSBILDUNGSFREIBETRAGDIALOG", RepStrFuncHtmlDialog, 8},
    {"$HTMLSCHULGELDDIALOG", RepStrFuncHtmlDialog, 9},
    {"$HTMLKBKDIALOG", RepStrFuncHtmlDialog, 10},
    {"$HTMLENTLASTUNGSBETRAGDIALOG", RepStrFuncHtmlDialog, 11},
    {"$TRUNCATETEXT", RepStrFuncHtmlDialog, 12},
    {"$TRUNCATEVAR", RepStrFuncHtmlDialog, 13},
    {"$GETLASTPROJECTLISTFORMODI", RepStrFuncLastFiles, 1},
    {"$GETDUEPROJECTLISTFORMODI", RepStrFuncLastFiles, 2},
    {"$ISAFTERDUE", RepStrFuncLastFiles, 3},
    {"$GETLASTFILESHTML", RepStrFuncLastFiles, 4},
    {"$GETDUEFILESHTML", RepStrFuncLastFiles, 5},
    {"$MBR", RepStrFuncMBriefe, 1},
    {"$GETNOTIZENRTF", RepStrFuncNotizen, 1},
    {"$LHVKUERZEL", RepStrFuncLhvKuerzel, 0},
    {"$GENERATEETIN", RepStrFuncPerson, 78},
    {"$PERSONICON", RepStrFuncPerson, 80},
    {"$TOLMCLOUD_ACCOUNTNAME", RepStrFuncCloudAccount, 1},
    {"$GET_NEWSBLOCKWISE", RepStrFuncNews, 1},
    {"$GET_NEWS_LISTED", RepStrFuncNews, 2},
    {"$GET_ERICFELD_MAXLENGTH", RepStrFuncElster, 500},
    {"$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG", RepStrFuncElster, 2000},
    {"$LAST_ELSTERABGABE_PROPERTY", RepStrFuncElster, 5000},
};

const vnReplaceRegFuncList s_defHortel("001_DefHortel", registerRepStrFuncs);

} // namespace

void initReplaceDefFunctions() {}

void registerRepStrFuncs(ReplaceDefBase& def)
{
    for (const MacroRow& row : kMacros)
        def.add(QString::fromLatin1(row.name), row.callback, row.id, 255, false, true);
}

ProjektIndex repNodeProjektIndex(RepNode* node)
{
    if (!node)
        return ProjektIndex::activeIndex();
    ProjektIndex slot = CaseData::caseSlotOf(node->getDBPtr());
    if (!slot.isValid() && node->getPS())
        slot = CaseData::caseSlotOf(node->getPS()->getBasePtr());
    return slot.isValid() ? slot : ProjektIndex::activeIndex();
}

QString kontDbConnectionId(const QString& /*macroText*/, int /*kind*/, int& out)
{
    out = 1;
    return QStringLiteral("5");
}
