#include "mandverw/mvdlgdb.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/database/vndatasource.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "mandverw/mvmsg.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace {

const char* const kSource = "mandverw/mvdlg";

constexpr int clientDatabaseSlot = 12;

// The processing data: key of the case properties, column of FallAngaben.
struct ProcessingField
{
    const char* key;
    const char* column;
    bool date;
};

const ProcessingField kProcessingFields[] = {
    {"BearbeitungUnterlagenErhaltenAm", "DatumUnterlagen", true},
    {"BearbeitungAbgabefrist", "DatumFrist", true},
    {"BearbeitungErklaerungErstelltAm", "DatumErstellt", true},
    {"BearbeitungErklaerungAnMandant", "DatumErklaerungAnMandant", true},
    {"BearbeitungErklaerungAnFinanzamt", "DatumEingereicht", true},
    {"BearbeitungBescheidErhaltenAm", "DatumBescheidErhalten", true},
    {"BearbeitungBescheidDatum", "DatumBescheid", true},
    {"BearbeitungFristablauf", "DatumFristablauf", true},
    {"BearbeitungBescheidGeprueftAm", "DatumBescheidGeprueft", true},
    {"BearbeitungBescheidEinspruchAm", "DatumEinspruchEingelegt", true},
    {"BearbeitungFolgebescheidErhaltenAm", "DatumFolgebescheid", true},
    {"BearbeitungFolgeeinspruchAm", "DatumFolgeeinspruch", true},
    {"BearbeitungFallAbgeschlossenAm", "DatumFallAbgeschlossen", true},
    {"BearbeitungErklaerungBearbeiter", "BearbeiterkuerzelErstellt", false},
    {"BearbeitungBescheidBearbeiter", "BearbeiterkuerzelGeprueft", false},
    {"BearbeitungBescheidEinspruchBearbeiter", "BearbeiterkuerzelEinspruchEingelegt", false},
    {"FallNotiz", "Notizen", false},
};

// The client's folder counts only as one plain name inside the clients'
// folder: never a path of its own, never "." or "..".
QString plainFolderName(const QString& dir)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\:]"));
    if (dir.isEmpty())
        return QString();
    if (dir == QLatin1String(".") || dir == QLatin1String("..") || dir.contains(separators)
        || dir.contains(QChar(0))) {
        vn_logWarning(QStringLiteral("Mandantenordner \"%1\" ist kein einfacher Ordnername und wird nicht verwendet.")
                          .arg(dir));
        return QString();
    }
    return dir;
}

// A date of the properties as the database keeps it: ISO text, NULL when
// there is none.
QVariant storedDate(const DatenTyp& value)
{
    const QDate date = value.toDate();
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QVariant::String);
}

vnOptionsDict* propertiesOrGlobal(vnOptionsDict* properties)
{
    return properties ? properties : vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties);
}

void writeProcessingData(const QSqlDatabase& db, const MandantGlobal& client, const vnOptionsDict& properties)
{
    QStringList assignments;
    QVariantList values;
    for (const ProcessingField& field : kProcessingFields) {
        assignments << QStringLiteral("%1 = ?").arg(QLatin1String(field.column));
        const DatenTyp value = properties.getData(QLatin1String(field.key));
        values << (field.date ? storedDate(value) : QVariant(value.toQString()));
    }
    values << client.GetMandantNr() << client.GetFallNr();
    ExecSQL(db, QStringLiteral("UPDATE FallAngaben SET %1 WHERE MandantNr = ? AND FallNr = ?").arg(assignments.join(QStringLiteral(", "))),
            values);
}

void readProcessingData(const QSqlDatabase& db, const MandantGlobal& client, vnOptionsDict* properties)
{
    if (const std::unique_ptr<vnDataSource> clientRow = client.GetDataSource(1))
        properties->setData(QStringLiteral("SteuerpflichtigerMandantennummer"),
                            DatenTyp(clientRow->fields()[QStringLiteral("Nummer")].text()));
    vnDataSource row(db, QStringLiteral("SELECT * FROM FallAngaben WHERE MandantNr = ? AND FallNr = ?"),
                     {client.GetMandantNr(), client.GetFallNr()});
    if (!row.fetch())
        return;
    for (const ProcessingField& field : kProcessingFields) {
        const vnField value = row.fields()[QLatin1String(field.column)];
        properties->setData(QLatin1String(field.key),
                            field.date ? DatenTyp(value.toDate()) : DatenTyp(value.text()));
    }
}

} // namespace

QSqlDatabase* vn_mvConnectMandantDb()
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::MANDVERW))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("!KVO::Project::isModiActive( PROGRAM_MODE::MANDVERW )"));
    if (!HortelParameter::inMVMode())
        kvo_logAssert(kSource, __LINE__, QStringLiteral("vn_getConstHortelParameterPtr()->isMVMode()"));
    MandantGlobal* client = GetMandantGlobal(1);
    const int number = int(vn_mvGetMandantNr());
    if (number != client->GetMandantNr())
        client->SetDBConnectMandant_Ptr(nullptr);
    if (client->GetDataSource(0))
        return nullptr;
    client->setMandantNr(number);
    client->setFallNr(int(vn_mvGetFallNr()));
    client->setFallJahr(vn_mvGetFallJahr());
    client->setFallName(QFileInfo(vn_mvGetCaseFilePath()).fileName());
    const QFileInfo database(vn_mvGetMandantDbPath());
    client->setMandantenDir(database.fileName().isEmpty() ? QString() : QDir::toNativeSeparators(database.absolutePath()));
    GetGlobal()->SetDB_Name(database.fileName(), clientDatabaseSlot);
    QSqlDatabase* connection = client->GetDBConnectMandant_Ptr();
    // Another client's folder never stays.
    client->setMandantDir(QString());
    if (number != 0) {
        if (const std::unique_ptr<vnDataSource> row = client->GetDataSource(1))
            client->setMandantDir(plainFolderName(row->fields()[QStringLiteral("Dir")].text()));
    }
    return connection;
}

QString vn_mvGetFallPath()
{
    const MandantGlobal* client = GetMandantGlobal(1);
    if (client->GetFallNr() == 0)
        return QString();
    return client->GetMandantenDir() + QLatin1Char('/') + client->GetMandantDir() + QLatin1Char('/')
           + client->GetFallName();
}

int vn_mvTransferFallAngaben(vnOptionsDict* properties, bool toDatabase)
{
    vnOptionsDict* target = propertiesOrGlobal(properties);
    MandantGlobal* client = GetMandantGlobal(1);
    QSqlDatabase* db = client->isConnected() ? client->GetDBConnectMandant_Ptr() : nullptr;
    if (!target || !db)
        return 0;
    if (toDatabase)
        writeProcessingData(*db, *client, *target);
    else
        readProcessingData(*db, *client, target);
    return 1;
}
