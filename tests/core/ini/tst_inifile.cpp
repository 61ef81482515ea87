// The settings files as IniFile writes them: QSettings reads back every value
// as written, and IniFile reads what QSettings wrote.
#include "fenutest.h"

#include "core/ini/inifile.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>

Q_DECLARE_METATYPE(QVariant)

class IniFileTest : public QObject
{
    Q_OBJECT

    QString path(const QString& name) const { return QDir(FenuTest::homeDir()).filePath(name); }

private slots:
    void init() { IniFile::forgetAll(); }

    // Values that QSettings would quote, escape or read as a list or a byte
    // array, in keys and sections that need escaping, both ways.
    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("type letter and amount") << "Printer/Betrag" << QVariant(QStringLiteral("W:1234.56"));
        QTest::newRow("commas, semicolon, equals") << "Default/Text" << QVariant(QStringLiteral("a, b; c = d"));
        QTest::newRow("quotes and backslash") << "Default/Pfad" << QVariant(QStringLiteral("S:\"C:\\Daten\\x\""));
        QTest::newRow("blanks at both ends") << "Default/Leer" << QVariant(QStringLiteral("  zwei  "));
        QTest::newRow("line breaks and tab") << "Default/Zeilen" << QVariant(QStringLiteral("Zeile 1\nZeile 2\r\tEnde"));
        QTest::newRow("umlauts then hex digits") << "Default/Name" << QVariant(QStringLiteral("Müller äb12 €f"));
        QTest::newRow("control character then digit") << "Default/Steuer" << QVariant(QString(QChar(1)) + "7");
        QTest::newRow("leading at sign") << "Default/Mail" << QVariant(QStringLiteral("@ByteArray(nein)"));
        QTest::newRow("empty text") << "Default/Nichts" << QVariant(QString());
        QTest::newRow("key with blanks, umlaut, percent")
            << "Private/Größe in % (neu)" << QVariant(QStringLiteral("S:1"));
        QTest::newRow("section named General") << "General/x" << QVariant(QStringLiteral("1"));
        QTest::newRow("top-level key") << "edition" << QVariant(QStringLiteral("17"));
        QTest::newRow("array entry") << "Default/Liste/2/Pfad" << QVariant(QStringLiteral("S:/tmp/a b"));
        QTest::newRow("window geometry bytes")
            << "MainWindow/geometry" << QVariant(QByteArray("\x01\xd9\xd0\xcb\x00\x03\x00\x00\x00\x00\x00\x00,\"\\", 15));
        QTest::newRow("number") << "fenu%202018/TestFlags" << QVariant(4);
        QTest::newRow("list") << "Start/Liste" << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b c")});
        QTest::newRow("rectangle") << "Fenster/Rahmen" << QVariant(QRect(1, 2, 3, 4));
    }

    void valuesReadBackAsWritten()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // A number comes back as its text, as from any INI file.
        const QVariant expected = value.type() == QVariant::Int ? QVariant(value.toString()) : value;

        const QString written = path(QStringLiteral("geschrieben.ini"));
        QFile::remove(written);
        const std::shared_ptr<IniFile> ini = IniFile::of(written);
        ini->setValue(QStringLiteral("Default/Nachbar"), QStringLiteral("S:da"));
        ini->setValue(key, value);
        QVERIFY(ini->save());
        {
            const QSettings read(written, QSettings::IniFormat);
            QCOMPARE(read.status(), QSettings::NoError);
            QCOMPARE(read.value(key), expected);
            QCOMPARE(read.value(QStringLiteral("Default/Nachbar")).toString(), QStringLiteral("S:da"));
            QCOMPARE(read.allKeys().size(), 2);
        }

        const QString fromQt = path(QStringLiteral("qt.ini"));
        QFile::remove(fromQt);
        {
            QSettings write(fromQt, QSettings::IniFormat);
            write.setValue(key, value);
        }
        QCOMPARE(IniFile::of(fromQt)->value(key), expected);
        QVERIFY(IniFile::of(fromQt)->readCleanly());
    }

    // A change made elsewhere (another program, the user) stays beside this
    // file's own changes; a removed key takes its array entries along.
    void saveKeepsWhatChangedOnDisk()
    {
        const QString file = path(QStringLiteral("geteilt.ini"));
        QFile::remove(file);
        const std::shared_ptr<IniFile> ini = IniFile::of(file);
        ini->setValue(QStringLiteral("Default/Liste/size"), 2);
        ini->setValue(QStringLiteral("Default/Liste/1/a"), QStringLiteral("x"));
        ini->setValue(QStringLiteral("Default/Liste/2/a"), QStringLiteral("y"));
        QVERIFY(ini->save());
        {
            QSettings other(file, QSettings::IniFormat);
            other.setValue(QStringLiteral("Fremd/Wert"), QStringLiteral("von außen"));
        }
        ini->remove(QStringLiteral("Default/Liste"));
        ini->setValue(QStringLiteral("Default/Eigen"), QStringLiteral("S:1"));
        QVERIFY(ini->save());

        const QSettings read(file, QSettings::IniFormat);
        QCOMPARE(read.allKeys(), (QStringList{QStringLiteral("Default/Eigen"), QStringLiteral("Fremd/Wert")}));
        QCOMPARE(ini->childGroups(QString()), (QStringList{QStringLiteral("Default"), QStringLiteral("Fremd")}));
        QCOMPARE(ini->childKeys(QStringLiteral("Default")), QStringList{QStringLiteral("Eigen")});
    }
};

FENU_TEST_MAIN(IniFileTest)
#include "tst_inifile.moc"
