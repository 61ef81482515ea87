#include "mainapp/clientcaption.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/mandantglobal.h"
#include "core/case/projektindex.h"
#include "core/model/datenbase.h"
#include "core/params/hortelparameter.h"
#include "imports/plh/vnplhimport.h"
#include "mandverw/mvdlgdb.h"
#include "mandverw/mvmsg.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A telephone or tax number written as this counts as none.
const QString kEmptyMark = QStringLiteral("<leer>");

QString field(const DatenBase* record, const char* name)
{
    return record->getValue(QLatin1String(name)).toQString();
}

// The two parts joined by a blank; one part alone without it.
QString joined(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char(' ') + second;
}

bool shown(const QString& value)
{
    return !value.isEmpty() && value != kEmptyMark;
}

QString paragraph(const char* label, const QString& value)
{
    return QStringLiteral("<p><b>%1</b><br>%2</p>").arg(QLatin1String(label), value.toHtmlEscaped());
}

} // namespace

QString ClientCaption::text()
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    const bool plh = parameters && parameters->isPLHMode() != 0;
    if (HortelParameter::inMVMode() && !plh) {
        Fields fields = fromCase(GetSteuerPtr(ProjektIndex::activeIndex()));
        if (const unsigned client = vn_mvGetMandantNr()) {
            vn_mvConnectMandantDb();
            if (QSqlDatabase* database = GetMandantGlobal(1)->GetDBConnectMandant_Ptr())
                addClientRow(fields, *database, client);
        }
        return block(fields);
    }
    vnPlhImport* connector = vnPlhImport::instance();
    return connector->isConnected() ? connector->getMandantInfo(0) : QString();
}

ClientCaption::Fields ClientCaption::fromCase(Steuer* steuer)
{
    Fields fields;
    if (!steuer)
        return fields;
    if (const DatenBase* person = steuer->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))) {
        fields.clientNumber = field(person, "aa1_Mandantennummer");
        fields.name = field(person, "aa1_Vorname") + QLatin1Char(' ') + field(person, "aa1_Name");
        fields.telephone = field(person, "aa1_Telefon");
        if (const DatenBase* numbers = steuer->GetDB(QStringLiteral("Ad_[M]\\Ad0031_")))
            fields.taxNumber = field(numbers, "ad31_Steuernummer.Beide");
    } else if (const DatenBase* master = steuer->GetDB(QStringLiteral("Kont_[M]\\Stamm001_[0]"))) {
        fields.name = field(master, "st1_Firma");
        if (fields.name.isEmpty())
            fields.name = joined(field(master, "st1_VornameUnternehmer"), field(master, "st1_NachnameUnternehmer"));
        fields.telephone = field(master, "st1_Telefon");
    }
    return fields;
}

bool ClientCaption::addClientRow(Fields& fields, QSqlDatabase& database, unsigned clientNumber)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT * FROM PersData WHERE MandantNr = ?"));
    query.addBindValue(clientNumber);
    if (!query.exec() || !query.next()) {
        if (query.lastError().isValid())
            vn_logWarning(QStringLiteral("PersData: %1").arg(query.lastError().text()));
        return false;
    }
    const auto column = [&query](const char* name) { return query.value(QLatin1String(name)).toString(); };
    if (fields.name.isEmpty())
        fields.name = joined(column("VornameMG"), column("NameMG"));
    fields.clientNumber = column("aa1_Mandantennummer");
    if (fields.telephone.isEmpty())
        fields.telephone = column("TelefonMG");
    if (fields.taxNumber.isEmpty())
        fields.taxNumber = column("SteuernummerMG");
    return true;
}

QString ClientCaption::block(const Fields& fields)
{
    QString html = paragraph("Name:", fields.name) + paragraph("Mandanten-Nr.:", fields.clientNumber);
    if (shown(fields.telephone))
        html += paragraph("Telefon-Nr.:", fields.telephone);
    if (shown(fields.taxNumber))
        html += paragraph("Steuer-Nr.:", fields.taxNumber);
    return html;
}
