#include "fenutest.h"

#include "core/case/projektindex.h"
#include "core/global/coreglobals.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnplainformpage.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnaviformlist.h"
#include "gui/navigation/vnnavimodel.h"
#include "gui/navigation/vnnavithemebarview.h"
#include "gui/navigation/vnnavithemeview.h"
#include "gui/navigation/vnnavitoolboxview.h"
#include "interview/formcatalog.h"
#include "interview/formeditor.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QToolBox>
#include <QTreeView>

#include <functional>

namespace {

// A small catalogue: two forms and a form of a list entry.
const char* smallCatalog = R"(
record Aa_[M]\Aa0001_ class=Aa0001_
record Aa_[M]\Aa0001_\Gatte_ class=Gatte_
record Aa_[M]\Aa0001_\Kind_{n} class=Kind_
form AA[M]\AA0001 record=Aa_[M]\Aa0001_ title=Person id=11 child=1 video=7
form AA[M]\AA0006 record=Aa_[M]\Aa0001_\Gatte_ title=Ehegatte id=12 child=2
form AA[M]\KIND{n} record=Aa_[M]\Aa0001_\Kind_{n} title=Kind id=13 child=3
form A[M]\A1 title=A id=5 child=4
)";

const FormCatalog& testCatalog()
{
    static const FormCatalog catalog = [] {
        QStringList errors;
        FormCatalog read = FormCatalog::read({{QStringLiteral("test.forms"), QByteArray(smallCatalog)}}, &errors);
        if (!errors.isEmpty())
            qWarning() << errors;
        return read;
    }();
    return catalog;
}

// A small definition: two topics, the second with two forms, for mode 1.
const char* smallDefinition = R"({
  "trees": [
    {"name": "Test", "modes": ["0x1"], "default": "AA[M]\\AA0001",
     "topics": [
       {"id": 1, "key": "UEBER[M]", "title": "Überblick"},
       {"id": 2, "key": "AA[B]", "title": "Personen", "datapath": "Aa_[M]", "forms": ["AA[M]\\AA0001", "AA[M]\\AA0006"]}
     ]}
  ]
})";

vnNaviDefinition readDefinition(const QByteArray& json)
{
    QStringList errors;
    vnNaviDefinition definition = vnNaviDefinition::fromJson(json, testCatalog(), &errors);
    if (!errors.isEmpty())
        qWarning() << errors;
    return definition;
}

// The framework's tree, filled for the current mode.
vnNaviTreeBase_* currentTree()
{
    auto* tree = new vnNaviTreeBase_;
    tree->rebuildForCurrentMode();
    vn_setNaviTree(tree);
    return tree;
}

enum ViewKind { ThemeView, ToolBoxView, ThemeBarView };

vnNaviView* makeView(ViewKind kind, QWidget* parent, const vnNaviNodeFilter& filter)
{
    switch (kind) {
    case ThemeView: return new vnNaviThemeView(parent, filter);
    case ToolBoxView: return new vnNaviToolBoxView(parent, filter);
    case ThemeBarView: return new vnNaviThemeBarView(parent, filter);
    }
    return nullptr;
}

// The topic titles a view shows.
QStringList shownTopics(vnNaviView* view)
{
    QStringList titles;
    if (auto* tree = view->findChild<QTreeView*>()) {
        for (int row = 0; row < tree->model()->rowCount(); ++row)
            titles << tree->model()->index(row, 0).data().toString();
    } else if (auto* toolBox = view->findChild<QToolBox*>()) {
        for (int i = 0; i < toolBox->count(); ++i)
            titles << toolBox->itemText(i);
    } else {
        for (QAbstractButton* button : view->findChildren<QAbstractButton*>())
            titles << button->text();
    }
    return titles;
}

// The first index below the root that shows the title; invalid when none.
QModelIndex indexOfTitle(const QAbstractItemModel* model, const QModelIndex& root, const QString& title, bool recursive)
{
    const QModelIndexList found = model->rowCount(root) > 0 ? model->match(
                                      model->index(0, 0, root), Qt::DisplayRole, title, 1,
                                      Qt::MatchExactly | (recursive ? Qt::MatchRecursive : Qt::MatchFlags()))
                                                            : QModelIndexList();
    return found.value(0);
}

// Chooses a node in a view the way a user does: a click on the item, the
// tool-box page or the theme button.
void choose(vnNaviView* view, const QString& title)
{
    if (auto* tree = view->findChild<QTreeView*>()) {
        const QModelIndex node = indexOfTitle(tree->model(), QModelIndex(), title, true);
        QVERIFY(node.isValid());
        emit tree->clicked(node);
        return;
    }
    for (vnNaviFormList* list : view->findChildren<vnNaviFormList*>()) {
        const QModelIndex form = indexOfTitle(list->model(), list->rootIndex(), title, false);
        if (form.isValid()) {
            emit list->clicked(form);
            return;
        }
    }
    if (auto* toolBox = view->findChild<QToolBox*>()) {
        for (int i = 0; i < toolBox->count(); ++i) {
            if (toolBox->itemText(i) == title)
                toolBox->setCurrentIndex(i);
        }
        return;
    }
    for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
        if (button->text() == title)
            button->click();
    }
}

zWinDialog* topDialog()
{
    return GetFensterStack(1)->GetTop();
}

// A dialog that keeps its input and refuses to close.
class RefusingDialog : public zWinDialog
{
public:
    RefusingDialog() : zWinDialog(QStringLiteral("XX[M]\\XX0001"), 0) {}
    bool saveInput() override { return false; }
};

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FenuTest::resetGlobalState();
        KVO::Project::reset();
        vn_neuesProjekt(ProjektIndex::activeIndex());
    }

    void cleanup()
    {
        GetFensterStack(-1);
        vn_setNaviTree(nullptr);
    }

    void shippedDefinitionReadsCleanly()
    {
        QFile file(QStringLiteral(":/navigation/navigation.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList errors;
        const vnNaviDefinition definition = vnNaviDefinition::fromJson(file.readAll(), &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(!definition.isEmpty());
    }

    // Every program mode has a tree whose root holds the mode's default
    // dialog and the dialogs the program opens by path in that mode.
    void treePerMode_data()
    {
        QTest::addColumn<unsigned long>("mode");
        QTest::addColumn<QString>("defaultDialog");
        QTest::addColumn<QStringList>("paths");
        const QStringList income{"UEBER[M]", "UEBER[M]\\Y70", "VORB[M]", "PILOT[M]", "AA[B]", "AA[M]\\AA0001",
                                 "AA[M]\\AA0006", "TIPPS[B]", "TRICKS[B]", "CHECK[B]", "STEUER[M]",
                                 "STEUER[M]\\Y400", "STEUER[M]\\Y401", "STEUER[M]\\Y402",
                                 "STEUER[M]\\Y500", "STEUER[M]\\Y501", "STEUER[M]\\Y502", "STEUER[M]\\y800",
                                 "STEUER[M]\\y801", "STEUER[M]\\y802", "NB[B]", "NB[M]\\STLBDIALOG[0](1)",
                                 "NB[M]\\STLBDIALOG[1](2)", "VERW[B]"};
        const QString person = QStringLiteral("AA[M]\\AA0001");
        const QString company = QStringLiteral("KONT[M]\\STAMM001");
        // The income-tax family starts on its overview.
        const QString overview = QStringLiteral("UEBER[M]");
        QTest::newRow("income tax") << ulong(PROGRAM_MODE::EST) << overview << income;
        QTest::newRow("Korvenna") << ulong(PROGRAM_MODE::EST_KORVENNA) << overview << income;
        QTest::newRow("forecast") << ulong(PROGRAM_MODE::EST_VORSCHAU) << overview << income;
        QTest::newRow("wage-tax reduction") << ulong(PROGRAM_MODE::FREIBETRAG) << overview
                                            << QStringList{"UEBER[M]", "AA[B]", "AA[M]\\AA0001", "CHECK[B]",
                                                           "LSTE[M]\\Y410", "VERW[B]"};
        QTest::newRow("determination") << ulong(PROGRAM_MODE::GEF_ONLY) << "GEF_AA[M]\\GEF0001"
                                       << QStringList{"GEF_AA[M]\\GEF0001"};
        QTest::newRow("VAT") << ulong(PROGRAM_MODE::UST) << company << QStringList{company};
        QTest::newRow("trade tax") << ulong(PROGRAM_MODE::GEWST) << company << QStringList{company};
        QTest::newRow("VAT advance") << ulong(PROGRAM_MODE::UST_VA) << company << QStringList{company, "VA[M]\\VA0050"};
        QTest::newRow("cash accounting") << ulong(PROGRAM_MODE::EUE) << "KONT[M]\\STAMM001[0]"
                                         << QStringList{person, "KONT_PL[M]\\BUCH010"};
        QTest::newRow("mini-jobs") << ulong(PROGRAM_MODE::MINIJOB) << "ZMM_PRIVAT[M]\\ZMM0001(16)" << QStringList();
        QTest::newRow("co-payment") << ulong(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG) << "ZMZ[M]\\ZMZ0001[0]"
                                    << QStringList();
        QTest::newRow("planning") << ulong(PROGRAM_MODE::STEUERPLANUNG) << person << QStringList();
        QTest::newRow("client list") << ulong(PROGRAM_MODE::MANDANTEN) << person << QStringList();
        QTest::newRow("gross-net") << ulong(PROGRAM_MODE::BRUTTO_NETTO) << "WERKZEUG[M]\\R9440" << QStringList{person};
        QTest::newRow("client management") << ulong(PROGRAM_MODE::MANDVERW) << person << QStringList();
        QTest::newRow("logbook") << ulong(PROGRAM_MODE::FAHRTENBUCH) << "FABU[M]\\FABU0001" << QStringList{person};
    }

    void treePerMode()
    {
        QFETCH(unsigned long, mode);
        QFETCH(QString, defaultDialog);
        QFETCH(QStringList, paths);
        KVO::Project::setCurrentModi(mode);
        const vnNaviBaseNode* root = vnNaviBaseNode::getTree();
        QVERIFY(root);
        QCOMPARE(root, vnNaviDefinition::instance().treeForMode(mode));
        QCOMPARE(root->getId(), 0);
        QVERIFY(root->childCount() > 0);
        QCOMPARE(vnNaviDefinition::instance().defaultDialog(mode), defaultDialog);
        vnNaviTreeBase_* tree = currentTree();
        for (const QString& path : paths + QStringList(defaultDialog))
            QVERIFY2(tree->getNode(path), qPrintable(path));
    }

    void noTreeForOtherModes_data()
    {
        QTest::addColumn<unsigned long>("mode");
        QTest::newRow("none") << ulong(PROGRAM_MODE::KEIN_MODUS);
        QTest::newRow("from the file") << ulong(PROGRAM_MODE::MODUS_AUS_DATEI);
        QTest::newRow("two bits") << ulong(PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG);
        QTest::newRow("unknown bit") << ulong(PROGRAM_MODE::UNNAMED_800);
    }

    void noTreeForOtherModes()
    {
        QFETCH(unsigned long, mode);
        QVERIFY(!vnNaviDefinition::instance().treeForMode(mode));
        QVERIFY(vnNaviDefinition::instance().defaultDialog(mode).isEmpty());
    }

    // The wage-tax reduction application offers what its allowance is made
    // of and its own computation; the income-tax return's other income,
    // provision expenses, computation, filing and notice are not its own.
    void modeOffers_data()
    {
        QTest::addColumn<unsigned long>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("offered");
        const struct
        {
            const char* path;
            bool income;
            bool reduction;
        } rows[] = {{"AA[M]\\AA0002", true, true},    {"N[M]\\N0001", true, true},     {"N[M]\\N0002", true, true},
                    {"AA[M]\\KI0000", true, true},    {"SA[M]\\SA0001", true, true},   {"AGB[M]\\AGB0001", true, true},
                    {"HH[M]\\HH0001", true, true},    {"KAP[M]\\KAP0001", true, false}, {"G[M]\\G0001", true, false},
                    {"V[M]\\V0000", true, false},     {"VOR[M]\\VOR0001", true, false}, {"STEUER[M]\\Y400", true, false},
                    {"STEUER[M]\\Y401", true, false}, {"STEUER[M]\\Y500", true, false}, {"NB[B]", true, false},
                    {"LSTE[M]\\Y410", false, true}};
        for (const auto& row : rows) {
            QTest::addRow("income tax, %s", row.path) << ulong(PROGRAM_MODE::EST) << row.path << row.income;
            QTest::addRow("reduction, %s", row.path) << ulong(PROGRAM_MODE::FREIBETRAG) << row.path << row.reduction;
        }
    }

    void modeOffers()
    {
        QFETCH(unsigned long, mode);
        QFETCH(QString, path);
        QFETCH(bool, offered);
        KVO::Project::setCurrentModi(mode);
        QCOMPARE(currentTree()->getNode(path) != nullptr, offered);
    }

    // Income-kind topics carry the node ids the main filter decides on.
    void incomeTopicsCarryFilterIds()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        vnNaviTreeBase_* tree = currentTree();
        const QList<QPair<QString, int>> topics{{"EA[B]", 4768}, {"KV[B]", 6144}, {"VV[B]", 5632},
                                                {"G[B]", 5376}, {"RE[B]", 8448},  {"KIND[B]", 7600}};
        for (const auto& topic : topics) {
            QVERIFY2(tree->getNode(topic.first), qPrintable(topic.first));
            QCOMPARE(tree->getNode(topic.first)->getId(), topic.second);
            QCOMPARE(tree->getNode(topic.first)->getLevel(), 0);
        }
    }

    void brokenDefinition_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // The form "A[M]\A1" (id 5) comes from the test catalogue.
        const QByteArray form = R"("name": "forms from the catalogue")";
        auto tree = [](const char* body) { return QByteArray(R"({"name": "T", "modes": ["0x1"], )") + body + "}"; };
        const QByteArray good = tree(R"("default": "A[M]\\A1", "topics": [{"id": 1, "key": "A[B]", "title": "T", "forms": ["A[M]\\A1"]}])");
        QTest::newRow("not JSON") << QByteArray("{\"trees\": ") << "kein JSON-Objekt";
        QTest::newRow("forms outside the catalogue")
            << "{" + QByteArray(R"("forms": {}, "trees": [)") + good + "]}" << "\"forms\" gehört in den Formularkatalog";
        QTest::newRow("form of a list entry")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T", "forms": ["AA[M]\\KIND{n}"]}])") + "]}"
            << "Formular \"AA[M]\\KIND{n}\" fehlt im Formularkatalog";
        QTest::newRow("no trees") << QByteArray("{\"trees\": []}") << "\"trees\" fehlt";
        QTest::newRow("unknown form")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T", "forms": ["B[M]\\B1"]}])") + "]}"
            << "Formular \"B[M]\\B1\" fehlt im Formularkatalog";
        QTest::newRow("default outside the tree")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "Z[M]\\Z1", "topics": [{"id": 1, "key": "A[B]", "title": "T"}])") + "]}"
            << "Standarddialog \"Z[M]\\Z1\" fehlt";
        QTest::newRow("mode served twice") << "{" + form + R"(, "trees": [)" + good + "," + good + "]}"
                                           << "hat schon einen Baum";
        QTest::newRow("id used twice")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 5, "key": "A[B]", "title": "T", "forms": ["A[M]\\A1"]}])") + "]}"
            << "Id 5 gehört schon zu";
        QTest::newRow("path twice in a tree")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T"}, {"id": 1, "key": "a[b]", "title": "T"}])") + "]}"
            << "doppelt im Baum";
        QTest::newRow("other title in another tree")
            << QByteArray(R"({"trees": [{"name": "T", "modes": [1], "default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T"}]},
                                      {"name": "U", "modes": [2], "default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "U"}]}]})")
            << "weichen von einem anderen Baum ab";
        QTest::newRow("no id")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"key": "A[B]", "title": "T"}])") + "]}"
            << "Id fehlt";
        QTest::newRow("no title")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 1, "key": "A[B]"}])") + "]}"
            << "Titel fehlt";
        QTest::newRow("bad data path")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T", "datapath": "Aa_[X]"}])") + "]}"
            << "data path";
        QTest::newRow("bad mode")
            << QByteArray(R"({"trees": [{"name": "T", "modes": ["zwei"], "default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T"}]}]})")
            << "ungültiger Modus zwei";
        QTest::newRow("entries outside the tree")
            << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [{"id": 1, "key": "A[B]", "title": "T", "forms": [{"id": 2, "key": "A[M]\\T1", "title": "T", "entries": "B[M]\\B1"}]}])") + "]}"
            << "\"entries\" \"B[M]\\B1\" ist kein Formular des Baums";
        QTest::newRow("no topics") << "{" + form + R"(, "trees": [)" + tree(R"("default": "A[B]", "topics": [])") + "]}"
                                   << "keine Themen";
    }

    void brokenDefinition()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QStringList errors;
        const vnNaviDefinition definition = vnNaviDefinition::fromJson(json, testCatalog(), &errors);
        QVERIFY(definition.isEmpty());
        QVERIFY(!definition.treeForMode(1));
        QVERIFY2(errors.join(QLatin1Char('\n')).contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void treeLookupAndWalk()
    {
        const vnNaviDefinition definition = readDefinition(smallDefinition);
        vnNaviTreeBase_ tree;
        tree.rebuild(definition.treeForMode(1));
        QVERIFY(tree.getRoot());

        QCOMPARE(tree.getNode(QStringLiteral("aa[m]\\aa0001"))->getTitle(), QStringLiteral("Person"));
        QVERIFY(!tree.getNode(QStringLiteral("AA[M]\\AA0002")));
        QCOMPARE(tree.getNode(QStringLiteral("AA[M]\\AA0001"))->getVideoId(), 7);
        QCOMPARE(tree.getNode(QStringLiteral("UEBER[M]"))->getVideoId(), 0);

        // The node whose data path begins the asked path with most segments.
        auto byData = [&](const char* path) {
            const vnNaviNode* node = tree.getNodeByDataPath(vnPath(QString::fromUtf8(path)));
            return node ? node->getDlgPath() : QString();
        };
        QCOMPARE(byData("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), QStringLiteral("AA[M]\\AA0001"));
        QCOMPARE(byData("Aa_[M]\\Aa0001_\\Gatte_\\x"), QStringLiteral("AA[M]\\AA0006"));
        QCOMPARE(byData("Aa_[M]\\Bb_"), QStringLiteral("AA[B]"));
        QCOMPARE(byData("Zz_"), QString());
        const vnNaviNode* forms = tree.getNode(QStringLiteral("AA[M]\\AA0001"));
        QVERIFY(!tree.getNodeByDataPath(vnPath(QStringLiteral("Aa_[M]\\Aa0001_\\x")), forms));

        // Walking: topics in the order of the file, forms below their topic.
        const vnNaviNode* first = tree.getRoot()->getFirstChild();
        QCOMPARE(first->getDlgPath(), QStringLiteral("UEBER[M]"));
        const vnNaviNode* second = tree.getRoot()->getNextChild(first);
        QCOMPARE(second->getDlgPath(), QStringLiteral("AA[B]"));
        QVERIFY(!tree.getRoot()->getNextChild(second));
        QCOMPARE(second->childCount(), 2);
        QCOMPARE(second->getFirstChild()->getParent(), second);
        QCOMPARE(second->getFirstChild()->getLevel(), 1);
        QCOMPARE(tree.nodes().size(), 4);

        tree.clear();
        QVERIFY(tree.isEmpty());
        QVERIFY(!tree.getNode(QStringLiteral("AA[B]")));
    }

    // A node is visible when the filter admits it and its parent is visible.
    void filterHidesNodesAndTheirForms()
    {
        const vnNaviDefinition definition = readDefinition(smallDefinition);
        vnNaviTreeBase_ tree;
        tree.rebuild(definition.treeForMode(1));
        tree.applyFilter([](const vnNaviBaseNode& node) { return node.getId() != 2; });
        QVERIFY(tree.getRoot()->isVisible());
        QVERIFY(tree.getNode(QStringLiteral("UEBER[M]"))->isVisible());
        QVERIFY(!tree.getNode(QStringLiteral("AA[B]"))->isVisible());
        QVERIFY(!tree.getNode(QStringLiteral("AA[M]\\AA0001"))->isVisible());
        tree.applyFilter([](const vnNaviBaseNode& node) { return node.getId() != 12; });
        QVERIFY(tree.getNode(QStringLiteral("AA[M]\\AA0001"))->isVisible());
        QVERIFY(!tree.getNode(QStringLiteral("AA[M]\\AA0006"))->isVisible());
        tree.applyFilter(nullptr);
        QVERIFY(tree.getNode(QStringLiteral("AA[M]\\AA0006"))->isVisible());
    }

    // The model shows the tree as it was when it was set, one column; the
    // filter model only the nodes the case's filter leaves, found by path
    // without regard to case.
    void modelShowsTheTreeUnderTheFilter()
    {
        const vnNaviDefinition definition = readDefinition(smallDefinition);
        vnNaviTreeBase_ tree;
        tree.rebuild(definition.treeForMode(1));
        tree.applyFilter([](const vnNaviBaseNode& node) { return node.getId() != 12; });
        vnNaviModel model;
        vnNaviFilterModel shown;
        shown.setSourceModel(&model);
        model.setTree(&tree);
        tree.clear();

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 1);
        const QModelIndex persons = model.index(1, 0);
        QCOMPARE(persons.data().toString(), QStringLiteral("Personen"));
        QCOMPARE(persons.data(vnNaviModel::DlgPathRole).toString(), QStringLiteral("AA[B]"));
        QCOMPARE(model.rowCount(persons), 2);
        QCOMPARE(model.parent(model.index(1, 0, persons)), persons);
        QVERIFY(!model.parent(persons).isValid());
        QVERIFY(!model.index(2, 0).isValid());

        QCOMPARE(shown.rowCount(shown.index(1, 0)), 1);
        const QModelIndex form = shown.indexOfDlgPath(QStringLiteral("aa[m]\\aa0001"));
        QCOMPARE(form.data(vnNaviModel::DlgPathRole).toString(), QStringLiteral("AA[M]\\AA0001"));
        QCOMPARE(form.parent().data().toString(), QStringLiteral("Personen"));
        QVERIFY(!shown.indexOfDlgPath(QStringLiteral("AA[M]\\AA0006")).isValid());

        model.setTree(nullptr);
        QCOMPARE(shown.rowCount(), 0);
    }

    void views_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("theme view") << int(ThemeView);
        QTest::newRow("tool box") << int(ToolBoxView);
        QTest::newRow("theme bar") << int(ThemeBarView);
    }

    // Each view shows the visible topics, selects nodes, and a chosen node
    // opens its page in the work area.
    void views()
    {
        QFETCH(int, kind);
        KVO::Project::setCurrentModi(PROGRAM_MODE::UST);
        currentTree();
        vnCommonMainWindow window(nullptr, {});
        vnNaviView* view = makeView(ViewKind(kind), &window,
                                    [](const vnNaviBaseNode& node) { return node.getDlgPath() != "UST[B]"; });
        window.setMainNaviView(view);
        QCOMPARE(shownTopics(view), QStringList{"Stammdaten"});

        QVERIFY(view->selectNode(QStringLiteral("kont[m]\\stamm001")));
        QCOMPARE(view->selectedDlgPath(), QStringLiteral("KONT[M]\\STAMM001"));
        QVERIFY(!view->selectNode(QStringLiteral("UST[M]\\UST0001")));

        QSignalSpy opened(view, &vnNaviView::nodeOpened);
        choose(view, QStringLiteral("Unternehmensdaten"));
        QCOMPARE(opened.count(), 1);
        // A form of the catalogue opens as its form dialog.
        zWinDialog* page = topDialog();
        QVERIFY(page && page->editor());
        QCOMPARE(page->getDlgPath(), QStringLiteral("KONT[M]\\STAMM001"));
        QCOMPARE(page->editor()->form().title, QStringLiteral("Unternehmensdaten"));
        QCOMPARE(window.mainWidgetFactory()->getLastDlgPath(), QStringLiteral("KONT[M]\\STAMM001"));
        // The same node again keeps the open page.
        choose(view, QStringLiteral("Unternehmensdaten"));
        QCOMPARE(topDialog(), page);
        // A dialog opened elsewhere is marked in the view.
        view->selectNode(QStringLiteral("KONT[B]"));
        window.mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("DEFAULTDLG"));
        QCOMPARE(view->selectedDlgPath(), QStringLiteral("KONT[M]\\STAMM001"));

        // The mode's tree follows a switch; the filter still applies.
        KVO::Project::setCurrentModi(PROGRAM_MODE::GEWST);
        window.rebuildNaviView();
        QCOMPARE(shownTopics(view), (QStringList{"Stammdaten", "Gewerbesteuer"}));
        view->updateTree();
        QCOMPARE(shownTopics(view), (QStringList{"Stammdaten", "Gewerbesteuer"}));
    }

    // Steps through the shown forms from the selected one: form by form, or
    // to the first form of the neighbouring topic (a topic without forms is
    // a step of its own); nothing beyond either end.
    void steps_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("opened"); // empty: nothing opens
        enum { Next, Prev, NextIssue, PrevIssue, NextTheme, PrevTheme };
        const QString personal = QStringLiteral("AA[M]\\AA0001");
        const QString second = QStringLiteral("AA[M]\\AA0006");
        QTest::newRow("next form") << personal << int(Next) << second;
        QTest::newRow("previous form") << second << int(Prev) << personal;
        QTest::newRow("openNextIssue") << second << int(NextIssue) << "N[M]\\N0001";
        QTest::newRow("openPrevIssue: a topic without forms") << second << int(PrevIssue) << "PILOT[M]";
        QTest::newRow("openNextTheme") << second << int(NextTheme) << "N[M]\\N0001";
        QTest::newRow("openPrevTheme") << "N[M]\\N0002" << int(PrevTheme) << personal;
        QTest::newRow("before the first") << "UEBER[M]\\Y70" << int(Prev) << QString();
        QTest::newRow("nothing selected") << QString() << int(Next) << "UEBER[M]\\Y70";
    }

    void steps()
    {
        QFETCH(QString, from);
        QFETCH(int, step);
        QFETCH(QString, opened);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        currentTree();
        vnCommonMainWindow window(nullptr, {});
        vnNaviView* view = makeView(ThemeView, &window, nullptr);
        window.setMainNaviView(view);
        if (!from.isEmpty())
            QVERIFY(view->selectNode(from));
        QSignalSpy spy(view, &vnNaviView::nodeOpened);
        const std::function<void()> steps[] = {[view] { view->openNext(); },      [view] { view->openPrev(); },
                                               [view] { view->openNextIssue(); }, [view] { view->openPrevIssue(); },
                                               [view] { view->openNextTheme(); }, [view] { view->openPrevTheme(); }};
        steps[step]();
        QCOMPARE(spy.count(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QVERIFY(vn_isSameDlgPath(spy.first().first().toString(), opened));
    }

    // The other product's order is taken for the tree; ids other than 1
    // and 2 change nothing.
    void orderMode()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        currentTree();
        vnCommonMainWindow window(nullptr, {});
        vnNaviView* view = makeView(ThemeView, &window, nullptr);
        view->setOrderModeById(2);
        QCOMPARE(vn_getOrderMode(), QStringLiteral("sp"));
        QCOMPARE(vnNaviBaseNode::getOrderMode(), QStringLiteral("sp"));
        view->setOrderModeById(3);
        QCOMPARE(vn_getOrderMode(), QStringLiteral("sp"));
        view->setOrderModeById(1);
        QCOMPARE(vn_getOrderMode(), QString());
        QCOMPARE(vnNaviBaseNode::getOrderMode(), QString());
    }

    // A chosen node replaces the open page once that page let go of its input.
    void chosenNodeReplacesThePage()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        currentTree();
        vnCommonMainWindow window(nullptr, {});
        vnNaviView* view = makeView(ThemeView, &window, nullptr);
        window.setMainNaviView(view);
        choose(view, QStringLiteral("Steuertipps"));
        QPointer<zWinDialog> tips = topDialog();
        QCOMPARE(tips->getDlgPath(), QStringLiteral("TIPPS[B]"));
        choose(view, QStringLiteral("Abgabe per ELSTER"));
        QVERIFY(tips.isNull());
        QCOMPARE(GetFensterStack(1)->count(), 1);
        QCOMPARE(topDialog()->getDlgPath(), QStringLiteral("STEUER[M]\\Y500"));

        auto* refusing = new RefusingDialog;
        GetFensterStack(1)->push(refusing);
        choose(view, QStringLiteral("Steuertipps"));
        QCOMPARE(topDialog(), refusing);
        delete refusing;
    }

    void defaultAndLastDialog()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::GEF_ONLY);
        vnCommonMainWindow window(nullptr, {});
        vnMainWidgetFactory* factory = window.mainWidgetFactory();
        QCOMPARE(factory->openDialogByDlgPath(QStringLiteral("LASTDLG"))->getDlgPath(),
                 QStringLiteral("GEF_AA[M]\\GEF0001"));
        QCOMPARE(factory->openDialogByDlgPath(QStringLiteral("GEF_BET[M]\\GEF0101"))->getDlgPath(),
                 QStringLiteral("GEF_BET[M]\\GEF0101"));
        QCOMPARE(factory->openDialogByDlgPath(QStringLiteral("LASTDLG"))->getDlgPath(),
                 QStringLiteral("GEF_BET[M]\\GEF0101"));
        QCOMPARE(factory->openDialogByDlgPath(QStringLiteral("DEFAULTDLG"))->getDlgPath(),
                 QStringLiteral("GEF_AA[M]\\GEF0001"));
        // The last dialog belongs to the case: a new case starts at the default.
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QVERIFY(factory->getLastDlgPath().isEmpty());
        KVO::Project::setCurrentModi(PROGRAM_MODE::MINIJOB);
        QCOMPARE(factory->openDialogByDlgPath(QStringLiteral("LASTDLG"))->getDlgPath(),
                 QStringLiteral("ZMM_PRIVAT[M]\\ZMM0001(16)"));
    }

    // Hidden on purpose, the navigation stays away until dialogs show again;
    // the start page always covers the whole work area.
    void navigationShowsWithTheDialogs()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        currentTree();
        vnCommonMainWindow window(nullptr, {});
        window.show();
        auto* view = makeView(ThemeView, &window, nullptr);
        window.setMainNaviView(view);
        vnMainWidgetFactory* factory = window.mainWidgetFactory();
        factory->showBackStage();
        QVERIFY(!view->isVisible());
        factory->closeBackStage();
        QVERIFY(view->isVisible());
        view->hide();
        QVERIFY(!view->parentWidget()->isVisible());
        factory->openDialogByDlgPath(QStringLiteral("DEFAULTDLG"));
        QVERIFY(view->isVisible());
    }
};

FENU_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
