#include "fenutest.h"

#include "kvoservices/files/temporarilyfilestrash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using KvoServices::TemporarilyFilesTrash;

namespace {

QString writeFile(const QDir& dir, const QString& name)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return file.fileName();
}

} // namespace

class TrashTest : public QObject
{
    Q_OBJECT

private slots:
    // Only registered files of the type go; a link goes without its target,
    // a folder never.
    void removesOnlyRegisteredFiles()
    {
        QTemporaryDir temp;
        const QDir dir(temp.path());
        const QString preview = writeFile(dir, QStringLiteral("preview.pdf"));
        const QString other = writeFile(dir, QStringLiteral("other.pdf"));
        const QString kept = writeFile(dir, QStringLiteral("case.stfl"));
        const QString link = dir.filePath(QStringLiteral("link.pdf"));
        QVERIFY(QFile::link(kept, link));
        QVERIFY(dir.mkdir(QStringLiteral("folder")));

        TemporarilyFilesTrash* trash = TemporarilyFilesTrash::instance();
        trash->addFile(1, preview);
        trash->addFile(1, link);
        trash->addFile(1, dir.filePath(QStringLiteral("folder")));
        trash->addFile(1, dir.filePath(QStringLiteral("gone.pdf")));
        trash->addFile(2, other);
        trash->cleanup(1, false);

        QVERIFY(!QFile::exists(preview));
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFile::exists(kept));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        QVERIFY(QFile::exists(other));
        QVERIFY(trash->files(1).isEmpty());
        QCOMPARE(trash->files(2), QStringList(QFileInfo(other).absoluteFilePath()));

        // A file that cannot go stays registered only when asked to.
        trash->addFile(3, dir.filePath(QStringLiteral("folder")));
        trash->cleanup(3, true);
        QCOMPARE(trash->files(3).size(), 1);
        trash->cleanup(3, false);
        QVERIFY(trash->files(3).isEmpty());
        trash->cleanup(2, false);
        QVERIFY(!QFile::exists(other));
    }
};

FENU_TEST_MAIN(TrashTest)
#include "tst_temporarilyfilestrash.moc"
