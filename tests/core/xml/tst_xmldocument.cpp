#include "fenutest.h"

#include "core/params/testmode.h"
#include "core/xml/xmldocument.h"

#include <QDomDocument>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QString rootName(const QDomDocument& dom)
{
    return dom.documentElement().attribute(QStringLiteral("from"));
}

} // namespace

// XML definitions by name: the fixture folder, then (test flag 0x400000)
// the working directory, then the resources.
class XmlDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        KvoPlatformApi::setXmlDocumentFolder(QString());
        vn_setTestFlags(0);
    }

    void searchOrder()
    {
        QTemporaryDir fixtures;
        QTemporaryDir working;
        writeFile(fixtures.filePath(QStringLiteral("tachoustdata.xml")), "<tachodata from=\"fixture\"/>");
        writeFile(working.filePath(QStringLiteral("tachoustdata.xml")), "<tachodata from=\"working\"/>");
        writeFile(working.filePath(QStringLiteral("tachogstdata.xml")), "<tachodata from=\"working\"/>");
        const QString before = QDir::currentPath();
        QDir::setCurrent(working.path());
        QDomDocument dom;

        // Without anything set: the program's own definition.
        QVERIFY(readXmlDocument(QStringLiteral("TACHOUSTDATA"), dom));
        QCOMPARE(dom.documentElement().tagName(), QStringLiteral("tachodata"));
        QVERIFY(rootName(dom).isEmpty());

        vn_setTestFlags(0x400000);
        QVERIFY(readXmlDocument(QStringLiteral("TACHOUSTDATA"), dom));
        QCOMPARE(rootName(dom), QStringLiteral("working"));

        KvoPlatformApi::setXmlDocumentFolder(fixtures.path());
        QVERIFY(readXmlDocument(QStringLiteral("TACHOUSTDATA"), dom));
        QCOMPARE(rootName(dom), QStringLiteral("fixture"));
        // A name the fixture folder lacks is looked up further on.
        QVERIFY(readXmlDocument(QStringLiteral("TACHOGSTDATA"), dom));
        QCOMPARE(rootName(dom), QStringLiteral("working"));
        QDir::setCurrent(before);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no such definition") << QStringLiteral("GIBTESNICHT") << QByteArray();
        QTest::newRow("a path, not a name") << QStringLiteral("../tachoustdata") << QByteArray();
        QTest::newRow("empty name") << QString() << QByteArray();
        QTest::newRow("not well-formed") << QStringLiteral("KAPUTT") << QByteArray("<tachodata><tachoblock></tachodata>");
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir fixtures;
        KvoPlatformApi::setXmlDocumentFolder(fixtures.path());
        writeFile(fixtures.filePath(QStringLiteral("tachoustdata.xml")), "<tachodata/>");
        if (!content.isEmpty())
            writeFile(fixtures.filePath(name.toLower() + QStringLiteral(".xml")), content);
        QDomDocument dom;
        dom.setContent(QStringLiteral("<alt/>"));
        QVERIFY(!readXmlDocument(name, dom));
        QVERIFY(dom.documentElement().isNull());
    }
};

FENU_TEST_MAIN(XmlDocumentTest)
#include "tst_xmldocument.moc"
