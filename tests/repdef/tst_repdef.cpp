#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/script/parsestruct.h"
#include "core/project/project.h"
#include "core/unittest/scratchcaseunittest.h"
#include "core/unittest/vnunittestbase.h"
#include "gui/navigation/vnnavitree.h"
#include "inc/repdef/repdefsp.h"
#include "inc/repdef/repstrfuncs.h"

#include <QHash>

namespace {

const char* const kOrder =
    "$PERSONICONNAME $PERSON $MANNFRAU $OWNERNAME $GETKMPKWPAUSCHAL $STEUERKONTEXT $STEUERNUMMER "
    "$IDENTIFIKATIONSNUMMER $LASTPRINTTIMESTAMP $BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION $GETBUNDESLAND "
    "$STEUERPFLICHTIGER $Der_STEUERPFLICHTIGE $Den_STEUERPFLICHTIGEN $Dem_STEUERPFLICHTIGEN "
    "$Des_STEUERPFLICHTIGEN $Vom_STEUERPFLICHTIGEN $Beim_STEUERPFLICHTIGEN $Zum_STEUERPFLICHTIGEN "
    "$der_STEUERPFLICHTIGE $den_STEUERPFLICHTIGEN $dem_STEUERPFLICHTIGEN $des_STEUERPFLICHTIGEN "
    "$vom_STEUERPFLICHTIGEN $beim_STEUERPFLICHTIGEN $zum_STEUERPFLICHTIGEN $Der_EHEPARTNER $Den_EHEPARTNER "
    "$Dem_EHEPARTNER $Des_EHEPARTNERS $Vom_EHEPARTNER $Beim_EHEPARTNER $Zum_EHEPARTNER $der_EHEPARTNER "
    "$den_EHEPARTNER $dem_EHEPARTNER $des_EHEPARTNERS $vom_EHEPARTNER $beim_EHEPARTNER $zum_EHEPARTNER "
    "$Ihm_STEUERPFLICHTIGER $ihm_STEUERPFLICHTIGER $Ihn_STEUERPFLICHTIGER $ihn_STEUERPFLICHTIGER "
    "$Ihm_EHEPARTNER $ihm_EHEPARTNER $Ihn_EHEPARTNER $ihn_EHEPARTNER $Er_STEUERPFLICHTIGER "
    "$er_STEUERPFLICHTIGER $Er_EHEPARTNER $er_EHEPARTNER $Sein_STEUERPFLICHTIGER $sein_STEUERPFLICHTIGER "
    "$Sein_EHEPARTNER $sein_EHEPARTNER $EHEPARTNERS_UNBESTIMMT $EHEPARTNERN_UNBESTIMMT $EHEPARTNER_UNBESTIMMT "
    "$EHEPARTNER $GET_ANGEPASSTEVORLAGEN_DIRECTORY $GET_BRIEFE_DIRECTORY $GETGEMERKTESTEUER $GETNEUJAHRSTEUER "
    "$GETSTEUER $GETVORJAHR $GETVORVORJAHR $GETERSTATTUNG $RECHENBEREICH $GETFBSTEUER $GETBESCHEID $FORMATBESCHEIDSTR "
    "$GETBESCHEIDERLAEUTERUNGEN $BESCHEIDPRUEFERLINE $LASTDIALOG $DOPPELTEIDS $DBTITEL $NAVITITEL $DLGTITLE "
    "$GETKONT $KONTDBCONNECTIONID $GETFABU $ISPLHCONNECT $GETPLHMANDANT $GETNUVSMNAVIIMAGE $GETNAVIGATIONICON "
    "$HTMLAGBDIALOG $HTMLAUSBILDUNGSFREIBETRAGDIALOG $HTMLSCHULGELDDIALOG $HTMLKBKDIALOG "
    "$HTMLENTLASTUNGSBETRAGDIALOG $TRUNCATETEXT $TRUNCATEVAR $GETLASTPROJECTLISTFORMODI "
    "$GETDUEPROJECTLISTFORMODI $ISAFTERDUE $GETLASTFILESHTML $GETDUEFILESHTML $MBR $GETNOTIZENRTF $LHVKUERZEL "
    "$GENERATEETIN $PERSONICON $TOLMCLOUD_ACCOUNTNAME $GET_NEWSBLOCKWISE $GET_NEWS_LISTED "
    "$GET_ERICFELD_MAXLENGTH $GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG $LAST_ELSTERABGABE_PROPERTY";

struct Expected
{
    RepStrFunc callback;
    int id;
};

// Callback and id of every macro, grouped by callback as the table of the set gives them.
QHash<QString, Expected> expectedDefinitions()
{
    QHash<QString, Expected> e;
    const auto add = [&](RepStrFunc f, std::initializer_list<std::pair<const char*, int>> rows) {
        for (const auto& r : rows)
            e.insert(QString::fromLatin1(r.first), Expected{f, r.second});
    };
    add(RepStrFuncPerson, {{"$PERSON", 4}, {"$MANNFRAU", 5}, {"$PERSONICONNAME", 28}, {"$STEUERPFLICHTIGER", 29},
                           {"$PERSONICON", 80}, {"$OWNERNAME", 100}, {"$GET_ANGEPASSTEVORLAGEN_DIRECTORY", 3},
                           {"$GET_BRIEFE_DIRECTORY", 6}, {"$STEUERKONTEXT", 20}, {"$GETKMPKWPAUSCHAL", 21},
                           {"$STEUERNUMMER", 22}, {"$IDENTIFIKATIONSNUMMER", 23}, {"$LASTPRINTTIMESTAMP", 25},
                           {"$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION", 26}, {"$GETBUNDESLAND", 27},
                           {"$GENERATEETIN", 78}});
    // The case forms 30 to 77 in id order.
    const char* forms[] = {"$Der_STEUERPFLICHTIGE", "$Den_STEUERPFLICHTIGEN", "$Dem_STEUERPFLICHTIGEN",
        "$Des_STEUERPFLICHTIGEN", "$Vom_STEUERPFLICHTIGEN", "$Beim_STEUERPFLICHTIGEN", "$Zum_STEUERPFLICHTIGEN",
        "$der_STEUERPFLICHTIGE", "$den_STEUERPFLICHTIGEN", "$dem_STEUERPFLICHTIGEN", "$des_STEUERPFLICHTIGEN",
        "$vom_STEUERPFLICHTIGEN", "$beim_STEUERPFLICHTIGEN", "$zum_STEUERPFLICHTIGEN", "$EHEPARTNER",
        "$Der_EHEPARTNER", "$Den_EHEPARTNER", "$Dem_EHEPARTNER", "$Des_EHEPARTNERS", "$Vom_EHEPARTNER",
        "$Beim_EHEPARTNER", "$Zum_EHEPARTNER", "$der_EHEPARTNER", "$den_EHEPARTNER", "$dem_EHEPARTNER",
        "$des_EHEPARTNERS", "$vom_EHEPARTNER", "$beim_EHEPARTNER", "$zum_EHEPARTNER", "$Ihm_STEUERPFLICHTIGER",
        "$ihm_STEUERPFLICHTIGER", "$Ihn_STEUERPFLICHTIGER", "$ihn_STEUERPFLICHTIGER", "$Ihm_EHEPARTNER",
        "$ihm_EHEPARTNER", "$Ihn_EHEPARTNER", "$ihn_EHEPARTNER", "$Er_STEUERPFLICHTIGER", "$er_STEUERPFLICHTIGER",
        "$Er_EHEPARTNER", "$er_EHEPARTNER", "$Sein_STEUERPFLICHTIGER", "$sein_STEUERPFLICHTIGER",
        "$Sein_EHEPARTNER", "$sein_EHEPARTNER", "$EHEPARTNERS_UNBESTIMMT", "$EHEPARTNERN_UNBESTIMMT",
        "$EHEPARTNER_UNBESTIMMT"};
    for (int i = 0; i < 48; ++i)
        e.insert(QString::fromLatin1(forms[i]), Expected{RepStrFuncPerson, 30 + i});
    add(RepStrFuncDialog, {{"$LASTDIALOG", 1}, {"$DOPPELTEIDS", 2}, {"$DBTITEL", 21}, {"$NAVITITEL", 24}, {"$DLGTITLE", 30}});
    add(RepStrFuncNaviIcon, {{"$GETNUVSMNAVIIMAGE", 14}, {"$GETNAVIGATIONICON", 22}});
    add(RepStrFuncGetSteuer, {{"$GETNEUJAHRSTEUER", -1}, {"$GETSTEUER", 0}, {"$GETVORJAHR", 1}, {"$GETVORVORJAHR", 2},
                              {"$GETGEMERKTESTEUER", 3}});
    add(RepStrFuncErstattung, {{"$GETERSTATTUNG", 100}});
    add(RepStrFuncRechenbereich, {{"$RECHENBEREICH", 0}});
    add(RepStrFuncFbSteuer, {{"$GETFBSTEUER", 1}});
    add(RepStrFuncGetBescheid, {{"$GETBESCHEID", 0}, {"$FORMATBESCHEIDSTR", 1}, {"$GETBESCHEIDERLAEUTERUNGEN", 2}});
    add(RepStrFuncBescheidPruefer, {{"$BESCHEIDPRUEFERLINE", 0}});
    add(RepStrFuncElster, {{"$GET_ERICFELD_MAXLENGTH", 500}, {"$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG", 2000},
                           {"$LAST_ELSTERABGABE_PROPERTY", 5000}});
    add(RepStrFuncNotizen, {{"$GETNOTIZENRTF", 1}});
    add(RepStrFuncNews, {{"$GET_NEWSBLOCKWISE", 1}, {"$GET_NEWS_LISTED", 2}});
    add(RepStrFuncLastFiles, {{"$GETLASTPROJECTLISTFORMODI", 1}, {"$GETDUEPROJECTLISTFORMODI", 2}, {"$ISAFTERDUE", 3},
                              {"$GETLASTFILESHTML", 4}, {"$GETDUEFILESHTML", 5}});
    add(RepStrFuncHtmlDialog, {{"$HTMLAGBDIALOG", 6}, {"$HTMLAUSBILDUNGSFREIBETRAGDIALOG", 8}, {"$HTMLSCHULGELDDIALOG", 9},
                               {"$HTMLKBKDIALOG", 10}, {"$HTMLENTLASTUNGSBETRAGDIALOG", 11}, {"$TRUNCATETEXT", 12},
                               {"$TRUNCATEVAR", 13}});
    add(RepStrFuncMBriefe, {{"$MBR", 1}});
    add(RepStrFuncLhvKuerzel, {{"$LHVKUERZEL", 0}});
    add(RepStrFuncFabu, {{"$GETFABU", 1}});
    add(RepStrFuncKont, {{"$GETKONT", 1}, {"$KONTDBCONNECTIONID", 2}});
    add(RepStrFuncHelpAssociation, {{"$ISPLHCONNECT", 1}, {"$GETPLHMANDANT", 2}});
    add(RepStrFuncCloudAccount, {{"$TOLMCLOUD_ACCOUNTNAME", 1}});
    return e;
}

// A set with a callback whose body is not written.
void registerUnwrittenSet(ReplaceDefBase& set)
{
    set.add(QStringLiteral("$UNWRITTENTEST"), [](RepNode* node, const QString&) { node->setNotHandled(); }, 1, 255, false, false);
}
const vnReplaceRegFuncList s_unwritten("900_UnwrittenTest", registerUnwrittenSet);

} // namespace

class RepDefTest : public QObject
{
    Q_OBJECT

private slots:
    void registrationOrderAndIds()
    {
        ReplaceDefBase set(QStringLiteral("001_DefHortel"));
        registerRepStrFuncs(set);
        const QStringList order = QString::fromLatin1(kOrder).split(QLatin1Char(' '));
        QCOMPARE(order.size(), 109);
        const QHash<QString, Expected> expected = expectedDefinitions();
        QCOMPARE(expected.size(), 109);
        QCOMPARE(int(set.definitions().size()), 109);
        for (int i = 0; i < 109; ++i) {
            const ReplaceDef& d = set.definitions().at(i);
            QCOMPARE(d.getName(), order.at(i));
            QVERIFY2(d.getCallback() == expected.value(d.getName()).callback, qPrintable(d.getName()));
            QCOMPARE(d.getId(), expected.value(d.getName()).id);
            QCOMPARE(d.getDependencyType(), 255);
            QVERIFY(!d.getFirstFlag());
            QVERIFY(d.getSecondFlag());
        }
    }

    // The static registration reaches the engine, and every name expands
    // through its own definition, whatever names it shares a prefix with.
    void engineUsesTheSet()
    {
        const ReplaceDefBase* set = MacroRegistry::findSet(QStringLiteral("001_DefHortel"));
        QVERIFY(set);
        QCOMPARE(int(set->definitions().size()), 109);
        for (const ReplaceDef& d : set->definitions()) {
            QCOMPARE(MacroRegistry::findMacro(d.getName()), &d);
            QCOMPARE(MacroRegistry::longestMatch(d.getName() + QStringLiteral("(1) x"), 0), &d);
        }
        QCOMPARE(MacroRegistry::longestMatch(QStringLiteral("$PERSONICONNAME(1,x)"), 0)->getId(), 28);
        QCOMPARE(MacroRegistry::longestMatch(QStringLiteral("$PERSONICON(M)"), 0)->getId(), 80);
        QCOMPARE(MacroRegistry::longestMatch(QStringLiteral("$PERSON(0)"), 0)->getId(), 4);
    }

    void accountsConnectionIsFive()
    {
        int out = 0;
        QCOMPARE(kontDbConnectionId(QStringLiteral("$KONTDBCONNECTIONID"), 3, out), QStringLiteral("5"));
        QCOMPARE(out, 1);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("Verbindung $KONTDBCONNECTIONID")), QStringLiteral("Verbindung 5"));
        CaseFixture open;
        parseStruct ps(QStringLiteral("Kont_[M]\\Stamm001_"), nullptr, nullptr, parseStruct::DecoRtf);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$KONTDBCONNECTIONID"), &ps), QStringLiteral("5"));
    }

    // Until a callback is written its macros stay as written, with a log
    // line; "$GETKONT" answers from the accounts library (0 outside the
    // profit determination).
    void unwrittenCallbacksKeepTheirText()
    {
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$UNWRITTENTEST(0) und $GETKONT(X)")), QStringLiteral("$UNWRITTENTEST(0) und 0"));
        QVERIFY(log.contains(QStringLiteral("$UNWRITTENTEST wird nicht behandelt")));
        QVERIFY(!log.contains(QStringLiteral("$GETKONT wird nicht behandelt")));
    }

    // Every macro of the set expanded once, on an empty case: only the
    // macros whose callbacks are not written yet stay as written (none now).
    void walkOverTheSet()
    {
        const QStringList unwritten;
        CaseFixture fixture;
        for (const QString& name : QString::fromLatin1(kOrder).split(QLatin1Char(' '))) {
            KvoPlatformApi::LogCapture log;
            vn_replaceMacroText(name + QStringLiteral("(1,M)"));
            QCOMPARE(log.contains(name + QStringLiteral(" wird nicht behandelt")), unwritten.contains(name));
        }
    }

    void caseSlotOfANode()
    {
        CaseFixture active;
        QCOMPARE(repNodeProjektIndex(nullptr), ProjektIndex::defaultIndex());
        const ReplaceDef& def = MacroRegistry::findSet(QStringLiteral("001_DefHortel"))->definitions().front();

        const ProjektIndex side = vn_getNextFreeSteuerPtrIndex();
        Steuer* other = vn_neuesProjekt(side);
        parseStruct withData(QStringLiteral("Aa_[M]\\Aa0001_"), other->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), true));
        RepNode onData(def, &withData);
        QCOMPARE(repNodeProjektIndex(&onData), side);

        parseStruct withBase;
        withBase.setBasePtr(other);
        RepNode onBase(def, &withBase);
        QCOMPARE(repNodeProjektIndex(&onBase), side);

        DatenBase detached;
        parseStruct outside(QString(), &detached);
        RepNode onDetached(def, &outside);
        QCOMPARE(repNodeProjektIndex(&onDetached), ProjektIndex::defaultIndex());
        RepNode withoutContext(def, nullptr);
        QCOMPARE(repNodeProjektIndex(&withoutContext), ProjektIndex::defaultIndex());
        DeleteSteuerPtr(side);
    }

    void selfTestKeepsTheOpenCase()
    {
        vnUnitTestBase* test = vnUnitTestBase::findTest(QStringLiteral("ReplaceDefHortelTest"));
        QVERIFY(test);
        QCOMPARE(test->getKind(), QStringLiteral("UNITTEST"));
        QCOMPARE(test->getGroup(), QStringLiteral("T3000"));
        QVERIFY(test->getSource().endsWith(QStringLiteral("replacedefhorteltest.cpp")));

        CaseFixture user;
        const QString birth = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum");
        user.set(birth, DatenTyp(QDate(1980, 1, 2)));
        KvoPlatformApi::LogCapture log;
        test->execute();
        QVERIFY(log.contains(QStringLiteral("UNITTEST ReplaceDefHortelTest")));
        const QString set = QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,05.07.1967)");
        QCOMPARE(log.count(set), 1);
        QCOMPARE(user.value(birth).toDate(), QDate(1980, 1, 2));
        QCOMPARE(ProjektIndex::activeIndex(), ProjektIndex::defaultIndex());
    }

    // With the navigation of the income-tax mode the self-test's title
    // check passes: its context names the record by path alone.
    void selfTestPasses()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        auto* tree = new vnNaviTreeBase_;
        tree->rebuildForCurrentMode();
        vn_setNaviTree(tree);
        auto* test = dynamic_cast<ScratchCaseUnitTest*>(vnUnitTestBase::findTest(QStringLiteral("ReplaceDefHortelTest")));
        QVERIFY(test);
        CaseFixture user;
        test->execute();
        QCOMPARE(test->failureCount(), 0);
        vn_setNaviTree(nullptr);
        KVO::Project::reset();
    }

    void registryListsBothSelfTests()
    {
        QStringList names;
        for (const vnUnitTestBase* t : vnUnitTestBase::registeredTests())
            names << t->getName();
        QVERIFY(names.contains(QStringLiteral("parseTestEx")));
        QVERIFY(names.contains(QStringLiteral("ReplaceDefHortelTest")));
    }
};

FENU_TEST_MAIN(RepDefTest)
#include "tst_repdef.moc"
