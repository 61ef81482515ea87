#pragma once

#include "casefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "core/global/globalinst.h"
#include "elster/api/steuerbescheid.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

// A fresh case in the active slot with a taxpayer (and, on request, a
// spouse), the product database of the build in slot 8, and notices added
// from the notice record format.
class BescheidFixture
{
public:
    BescheidFixture()
    {
        FenuTest::resetGlobalState();
        useProductDatabase(QStringLiteral(FENU_PRODUCT_DATABASE));
        m_case = std::make_unique<CaseFixture>();
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), QStringLiteral("Max"));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), QStringLiteral("Muster"));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Strasse"), QStringLiteral("Hauptstraße"));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Hausnummer"), QStringLiteral("5"));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Postleitzahl"), QStringLiteral("80331"));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Wohnort"), QStringLiteral("München"));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(9));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString"), QStringLiteral("41673011925"));
        set(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide"), QStringLiteral("146/218/40573"));
    }

    // Points database slot 8 at the file.
    static void useProductDatabase(const QString& path)
    {
        GetGlobal()->SetDB_Dir(QFileInfo(path).absolutePath(), 8);
        GetGlobal()->SetDB_Name(QFileInfo(path).fileName(), 8);
    }

    // The case in the slot (a load puts another there).
    Steuer* steuer() const { return GetSteuerPtr(ProjektIndex::defaultIndex()); }
    void set(const QString& path, const QString& text) { steuer()->setValue(path, DatenTyp(text)); }
    void set(const QString& path, const DatenTyp& value) { steuer()->setValue(path, value); }

    // A married couple filing jointly; the spouse's surname when it differs.
    void addSpouse(const QString& firstName, const QString& surname)
    {
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2010, 5, 1)));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true));
        set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(2));
        set(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), firstName);
        set(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Geburtsdatum"), DatenTyp(QDate(1980, 3, 3)));
        set(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString"), QStringLiteral("57549285017"));
        if (!surname.isEmpty())
            set(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_abweichenderFName"), surname);
    }

    // Adds a notice of the owner (1 or 2) from the record format.
    void addNotice(const QString& records, int owner = 1,
                   const ElsterAPI::SteuerbescheidInfo& info = ElsterAPI::SteuerbescheidInfo())
    {
        ElsterAPI::Error error;
        const ElsterAPI::SteuerbescheidData data = ElsterAPI::SteuerbescheidData::fromString(records, &error);
        QVERIFY2(error.isEmpty(), qPrintable(records));
        const ElsterAPI::Steuerbescheid notice(data, info, ElsterAPI::MetaData(), error);
        QVERIFY(steuer()->Losst()->createElsterBDSListe(owner - 1)->append(new ElsterBDS(notice)));
    }

    // A notice of 17.05.2018 with these further records.
    static QString notice(const QString& more = QString())
    {
        return QStringLiteral("0100000001|T|9146021840573\n0100000002|D|17.05.2018\n"
                              "0100000003|Z|18.05.2018 06:10:00\n")
               + more;
    }

private:
    std::unique_ptr<CaseFixture> m_case;
};

// A product database of the test's own (slot 8), for rows the program does
// not ship.
class OwnProductDatabase
{
public:
    OwnProductDatabase(const QString& path, const QStringList& statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("own"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const QString& statement : statements)
                QVERIFY2(query.exec(statement), qPrintable(statement));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("own"));
        BescheidFixture::useProductDatabase(path);
    }
};
