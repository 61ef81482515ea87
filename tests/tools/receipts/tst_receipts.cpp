// The stand-in receipt collector: the receipts file, the check that the
// program does not run, and the hand-over in the option file.
#include "core/options/vnoption.h"
#include "fenutest.h"

#include "receiptdump.h"

#include "core/options/vnoptionsglobal.h"
#include "peerlink/peerlinkserver.h"
#include "peerlink/peersocketfolder.h"

#include <QLockFile>
#include <QTemporaryDir>

using KvoPlatformApi::PeerLink::PeerSocketFolder;

namespace {

const QByteArray kHeader = "Kategorie;Datum;Text;Betrag\n";

const vnOption* dump()
{
    return vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"));
}

} // namespace

class ReceiptsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void parsesReceipts()
    {
        const ReceiptDump::Receipts receipts = ReceiptDump::parse(
            kHeader + "Haushalt:Handwerker;14.03.2017;Malerarbeiten Flur;-1.480,50\n;1.12.2017;Spende;-50\n");
        QVERIFY(receipts.errors.isEmpty());
        QCOMPARE(receipts.rows.size(), 2);
        const Zeile first = receipts.rows.first();
        QCOMPARE(first.data(0).toQString(), QStringLiteral("Haushalt:Handwerker"));
        QCOMPARE(first.data(1).toDate(), QDate(2017, 3, 14));
        QCOMPARE(first.data(2).toQString(), QStringLiteral("Malerarbeiten Flur"));
        QCOMPARE(first.data(3).toDouble(), -1480.5);
        QCOMPARE(receipts.rows.at(1).data(0).toQString(), QString());
    }

    void readsTheSample()
    {
        const ReceiptDump::Receipts sample = ReceiptDump::read(QFINDTESTDATA("../../../resources/samples/belege.csv"));
        QVERIFY(sample.errors.isEmpty());
        QCOMPARE(sample.rows.size(), 3);
    }

    // One bad line refuses the file; every bad line is named.
    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("other header") << QByteArray("Datum;Betrag;Text;Kategorie\n14.03.2017;1;a;b\n") << QList<int>{1};
        QTest::newRow("invalid date") << kHeader + "a;31.02.2017;b;1\n" << QList<int>{2};
        QTest::newRow("no amount") << kHeader + "a;01.02.2017;b;zehn\nc;02.02.2017;d;3\ne;x;f;1\n"
                                   << QList<int>{2, 4};
        QTest::newRow("missing field") << kHeader + "a;01.02.2017;b\n" << QList<int>{2};
        QTest::newRow("header only") << kHeader << QList<int>{1};
    }
    void refusesBadFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, lines);
        const ReceiptDump::Receipts receipts = ReceiptDump::parse(content);
        QList<int> found;
        for (const TextLineError& error : receipts.errors)
            found << error.line;
        QCOMPARE(found, lines);
    }

    // The hand-over survives the program's next start (a fresh option store)
    // with its count, and receipts not taken yet stay before the new ones.
    void appendsToTheStoredHandOver()
    {
        const ReceiptDump::Receipts first = ReceiptDump::parse(kHeader + "a;01.02.2017;eins;-1\nb;02.02.2017;zwei;-2\n");
        const ReceiptDump::Receipts second = ReceiptDump::parse(kHeader + "c;03.02.2017;drei;-3\n");
        QCOMPARE(ReceiptDump::append(first.rows), 2);
        vnOptionsGlobal::releaseStore();
        QCOMPARE(ReceiptDump::append(second.rows), 3);
        vnOptionsGlobal::releaseStore();
        QVERIFY(dump());
        QCOMPARE(dump()->property(QStringLiteral("IMPORT_DUMP_COUNT")).toInt(), 3);
        const TabListeSum table = dump()->data().toTable();
        QCOMPARE(table.getNumRows(), 3);
        QCOMPARE(table.zeile(0).data(2).toQString(), QStringLiteral("eins"));
        QCOMPARE(table.zeile(2).data(2).toQString(), QStringLiteral("drei"));
    }

    // The running program holds its lock, or serves its socket.
    void seesTheRunningProgram()
    {
        QTemporaryDir folder;
        QVERIFY(!ReceiptDump::programRunningIn(folder.path()));
        {
            QLockFile lock(PeerSocketFolder::lockPathIn(folder.path()));
            QVERIFY(lock.tryLock(0));
            QVERIFY(ReceiptDump::programRunningIn(folder.path()));
        }
        QVERIFY(!ReceiptDump::programRunningIn(folder.path()));
        KvoPlatformApi::PeerLink::PeerLinkServer server;
        QVERIFY(server.listen(PeerSocketFolder::socketPathIn(folder.path())));
        QVERIFY(ReceiptDump::programRunningIn(folder.path()));
    }
};

FENU_TEST_MAIN(ReceiptsTest)
#include "tst_receipts.moc"
