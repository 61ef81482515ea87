/*
 * Builds small source trees in temporary folders, gives LayerCheck a tab-separated table of
 * libraries and links, and compares the problems it reports word for word and in order. problems()
 * lays a row's changes over kTree and uses the table made by layersOf(), while
 * buildTableGuardsTheLayers() takes the build's own table and points it at a scratch tree of two
 * files. Both first require that the table parsed without complaint, since a dropped record could
 * turn the later result either way. malformedRecordIsNamed() tests the parser alone.
 */
#include "fenutest.h"

#include "layercheck.h"

#include <QTemporaryDir>

namespace {

using Files = QMap<QString, QString>;

// A tree of four libraries: base below core, the leaf vnevent that core links,
// and the system's code above them all.
const Files kTree{
    {QStringLiteral("platform/base/log.h"), QStringLiteral("#pragma once\n")},
    {QStringLiteral("platform/core/case.h"), QStringLiteral("#pragma once\n#include \"base/log.h\"\n")},
    {QStringLiteral("platform/core/case.cpp"),
     QStringLiteral("#include \"core/case.h\"\n#include \"ztools/zapph/vnevent.h\"\n#include <QString>\n")},
    {QStringLiteral("src/ztools/zapph/vnevent.h"), QStringLiteral("#pragma once\n")},
    {QStringLiteral("src/mainapp/fenu.h"), QStringLiteral("#pragma once\n#include \"core/case.h\"\n")},
    {QStringLiteral("src/mainapp/fenu.cpp"), QStringLiteral("#include \"fenu.h\"\n#include \"moc_fenu.cpp\"\n")},
};

// The folders in the table are absolute, so it can be made only once the temporary root is known.
// extraLinks is appended as it stands and may hold library records too; each record in it brings
// its own newline.
QString layersOf(const QString& root, const QString& extraLinks)
{
    const auto library = [&root](const char* name, const char* kind, const char* folder, const char* includeRoot) {
        // With root /t, the call for core gives the fields library, core, platform,
        // /t/platform/core and /t/platform.
        return QStringLiteral("library\t%1\t%2\t%3/%4\t%3/%5\n")
            .arg(QLatin1String(name), QLatin1String(kind), root, QLatin1String(folder), QLatin1String(includeRoot));
    };
    // The folder of vnevent lies inside src, the folder of fenu_src. The clean row passes only if
    // a header there counts for vnevent, which core links, and not for the system's code around
    // it.
    return QStringLiteral("# test layers\n") + library("base", "platform", "platform/base", "platform")
        + library("core", "platform", "platform/core", "platform")
        + library("vnevent", "leaf", "src/ztools/zapph", "src") + library("fenu_src", "system", "src", "src")
        + QStringLiteral("link\tcore\tbase\nlink\tcore\tvnevent\nlink\tfenu_src\tcore\n") + extraLinks;
}

void write(const QString& root, const Files& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(it.value().toUtf8());
    }
}

} // namespace

class LayerCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void problems_data()
    {
        QTest::addColumn<Files>("changes");
        QTest::addColumn<QString>("extraLinks");
        QTest::addColumn<QStringList>("expected");

        // The unchanged tree also includes QString and "moc_fenu.cpp", which no file in it
        // provides, and "fenu.h" by its bare name from the same folder. None of these may be
        // reported.
        QTest::newRow("layers hold") << Files() << QString() << QStringList();
        QTest::newRow("platform includes the system's code")
            << Files{{QStringLiteral("platform/core/case.cpp"),
                      QStringLiteral("#include \"core/case.h\"\n\n#include \"mainapp/fenu.h\"\n")}}
            << QString()
            << QStringList{QStringLiteral("platform/core/case.cpp:3: core includes \"mainapp/fenu.h\": the platform "
                                          "may include no header of the system's code (fenu_src) but the command "
                                          "events"),
                           QStringLiteral("platform/core/case.cpp:3: core includes \"mainapp/fenu.h\" of fenu_src, "
                                          "closing the circle core -> fenu_src -> core"),
                           QStringLiteral("src/mainapp/fenu.h:2: fenu_src includes \"core/case.h\" of core, closing "
                                          "the circle core -> fenu_src -> core")};
        // The include in case.h was fine until base pointed back up; now it is listed too, and
        // both reports spell the circle from base.
        QTest::newRow("lower includes higher")
            << Files{{QStringLiteral("platform/base/log.cpp"), QStringLiteral("#include \"core/case.h\"\n")}}
            << QString()
            << QStringList{QStringLiteral("platform/base/log.cpp:1: base includes \"core/case.h\": core lies above "
                                          "base, which may include only what lies below it"),
                           QStringLiteral("platform/base/log.cpp:1: base includes \"core/case.h\" of core, closing the "
                                          "circle base -> core -> base"),
                           QStringLiteral("platform/core/case.h:2: core includes \"base/log.h\" of base, closing the "
                                          "circle base -> core -> base")};
        // core links vnevent, but that gives base below it no right to the leaf. vnevent includes
        // nothing, so no circle follows and one problem is left.
        QTest::newRow("leaf not linked")
            << Files{{QStringLiteral("platform/base/log.cpp"), QStringLiteral("#include \"ztools/zapph/vnevent.h\"\n")}}
            << QString()
            << QStringList{QStringLiteral("platform/base/log.cpp:1: base includes \"ztools/zapph/vnevent.h\": base "
                                          "does not link vnevent")};
        // layersOf() already links core to base, so this one record closes the circle. It is found
        // in the table alone, hence the prefix "layers" without a file and line.
        QTest::newRow("circle of links") << Files() << QStringLiteral("link\tbase\tcore\n")
                                         << QStringList{QStringLiteral("layers: the libraries base -> core -> base "
                                                                       "link each other in a circle")};
        // Both platform and src are include roots and each holds services/message.h, so the
        // spelling cannot tell which header is meant. The missing link from fenu_src to services
        // is not reported on top. ROOT stands for the temporary folder, which does not exist yet
        // when the rows are built.
        QTest::newRow("one spelling, two libraries")
            << Files{{QStringLiteral("platform/services/message.h"), QStringLiteral("#pragma once\n")},
                     {QStringLiteral("src/services/message.h"), QStringLiteral("#pragma once\n")},
                     {QStringLiteral("src/mainapp/fenu.cpp"), QStringLiteral("#include \"services/message.h\"\n")}}
            << QStringLiteral("library\tservices\tplatform\tROOT/platform/services\tROOT/platform\n")
            << QStringList{QStringLiteral("src/mainapp/fenu.cpp:1: \"services/message.h\" names a header of services "
                                          "and one of fenu_src")};
    }

    void problems()
    {
        QFETCH(Files, changes);
        QFETCH(QString, extraLinks);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        Files tree = kTree;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            tree.insert(it.key(), it.value());
        write(dir.path(), tree);
        QStringList parseProblems;
        const LayerCheck::Layers layers = LayerCheck::parseLayers(
            layersOf(dir.path(), QString(extraLinks).replace(QStringLiteral("ROOT"), dir.path())),
            QStringLiteral("layers.txt"), &parseProblems);
        QCOMPARE(parseProblems, QStringList());
        int files = 0;
        QCOMPARE(LayerCheck::check(layers, dir.path(), &files), expected);
        // vnevent.h lies in the folders of two libraries but must count once: the unchanged tree
        // gives 6, and a row that adds one file gives 7.
        QCOMPARE(files, tree.size());
    }

    // The build's own table: each area of the system's code may include only
    // the platform and the areas it links, and no area includes mainapp; the
    // core reaches the bank through its interface alone.
    void buildTableGuardsTheLayers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("headerRoot");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mainapp includes an area") << "src/mainapp/a.cpp" << "steuer/assfunc.h" << "src" << QString();
        QTest::newRow("an area includes one it links") << "src/services/finance/a.cpp"
                                                       << "ztools/kvoservices/a.h" << "src" << QString();
        QTest::newRow("an area includes mainapp")
            << "src/steuer/a.cpp" << "mainapp/fenu.h" << "src"
            << "src/steuer/a.cpp:1: steuer includes \"mainapp/fenu.h\": mainapp lies above steuer, which may "
               "include only what lies below it";
        // Neither of these two lies above the other in the table, so the wording is "does not
        // link" and not "lies above".
        QTest::newRow("an area includes one beside it")
            << "src/services/finance/a.cpp" << "services/tacho/core/tachodata.h" << "src"
            << "src/services/finance/a.cpp:1: finance includes \"services/tacho/core/tachodata.h\": finance does "
               "not link tacho";
        QTest::newRow("the platform includes an area")
            << "platform/core/a.cpp" << "inc/repdef/repdefsp.h" << "src"
            << "platform/core/a.cpp:1: core includes \"inc/repdef/repdefsp.h\": the platform may include no "
               "header of the system's code (repdef) but the command events";
        QTest::newRow("the bookings include the bank")
            << "platform/accounts/a.cpp" << "banking/bookingjson.h" << "platform" << QString();
        QTest::newRow("the core includes the bank")
            << "platform/core/a.cpp" << "banking/folderbankingservice.h" << "platform"
            << "platform/core/a.cpp:1: core includes \"banking/folderbankingservice.h\": banking lies above core, "
               "which may include only what lies below it";
    }

    void buildTableGuardsTheLayers()
    {
        QFETCH(QString, file);
        QFETCH(QString, header);
        QFETCH(QString, headerRoot);
        QFETCH(QString, expected);
        QFile table(QStringLiteral(FENU_LAYERS_FILE));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        QTemporaryDir dir;
        // The table names the real tree; the check reads a scratch tree in its place.
        const QString text =
            QString::fromUtf8(table.readAll()).replace(QStringLiteral(FENU_SOURCE_DIR), dir.path());
        write(dir.path(), {{file, QStringLiteral("#include \"%1\"\n").arg(header)},
                           {headerRoot + QLatin1Char('/') + header, QStringLiteral("#pragma once\n")}});
        QStringList parseProblems;
        const LayerCheck::Layers layers =
            LayerCheck::parseLayers(text, QStringLiteral("layers.txt"), &parseProblems);
        QCOMPARE(parseProblems, QStringList());
        // An empty text must become an empty list, because a list holding one empty string would
        // not equal a result without problems.
        QCOMPARE(LayerCheck::check(layers, dir.path()), expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    void malformedRecordIsNamed()
    {
        QStringList problems;
        // The first line has too few fields, the third an unknown first word and no tabs. The
        // empty second line is passed over but still counted, so the numbers are 1 and 3.
        LayerCheck::parseLayers(QStringLiteral("library\tbase\n\nuses a b\n"), QStringLiteral("layers.txt"), &problems);
        QCOMPARE(problems, (QStringList{QStringLiteral("layers.txt:1: not a \"library\" or \"link\" record"),
                                        QStringLiteral("layers.txt:3: not a \"library\" or \"link\" record")}));
    }
};

FENU_TEST_MAIN(LayerCheckTest)
#include "tst_layercheck.moc"
