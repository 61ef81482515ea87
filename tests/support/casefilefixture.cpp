#include "casefilefixture.h"

#include "core/data/datentyp.h"
#include "fenutest.h"

#include "core/case/casefileerror.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace CaseFileFixture {

const QString kFirstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
const QString kLastName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");

void startAfresh()
{
    FenuTest::removeSettingsFiles();
    FenuTest::resetGlobalState();
    DeleteSteuerPtr(ProjektIndex::activeIndex());
    vn_neuesProjekt(ProjektIndex::activeIndex());
}

void answerInOrder(KvoServices::ScriptedUserInteraction& script, const QStringList& texts)
{
    for (const QString& text : texts) {
        if (text.isNull())
            script.answerNothing();
        else
            script.answerText(text);
    }
}

void writeCase(const QString& path, const CaseContents& contents)
{
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(work);
    steuer->setProgramMode(contents.mode);
    steuer->setTaxYear(contents.year);
    steuer->setValue(kFirstName, DatenTyp(contents.first));
    steuer->setValue(kLastName, DatenTyp(contents.last));
    if (!contents.digest.isEmpty()) {
        steuer->setProperty(CasePassword::kDigestProperty, DatenTyp(contents.digest));
        steuer->setProperty(CasePassword::kProtectionProperty, DatenTyp(CasePassword::kProtectionOn));
    }
    const int saved = CaseStore::save(path, work);
    DeleteSteuerPtr(work);
    QCOMPARE(saved, int(CaseFileOk));
}

QString lastNameIn(const QString& path)
{
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    vn_neuesProjekt(work);
    QString name;
    if (CaseStore::load(path, work, 0, nullptr, 0) == CaseFileOk)
        name = GetSteuerPtr(work)->getValue(kLastName).toQString();
    DeleteSteuerPtr(work);
    return name;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void runSql(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(statement));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

QString headerUpdate(const QString& key, const QString& value)
{
    return QStringLiteral("UPDATE header SET value = '%1' WHERE key = '%2'").arg(value, key);
}

} // namespace CaseFileFixture
