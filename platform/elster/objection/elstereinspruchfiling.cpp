#include "elster/objection/elstereinspruchfiling.h"

#include "core/case/steuer.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficeobjection.h"
#include "elster/taxoffice/taxofficereception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

TaxOfficeObjection ElsterEinspruchFiling::objection(const kvoElsterEinspruchData& data, const QString& idnr)
{
    TaxOfficeObjection objection;
    objection.notice = data.getBescheidTicket();
    objection.idnr = idnr;
    objection.owner = data.getBesitzer();
    objection.steuernummer = data.getSteuernummer();
    objection.bescheiddatum = data.getBescheiddatum().toString(Qt::ISODate);
    objection.aussetzung = data.isAussetzungDerVollziehung();
    objection.test = data.isTestversand();
    for (const ElsterAPI::BegruendungItem& item : data.getBegruendungen())
        objection.reasons.append(QJsonObject{{QStringLiteral("title"), item.titel}, {QStringLiteral("text"), item.text}});
    return objection;
}

bool ElsterEinspruchFiling::canFile(const kvoElsterEinspruchData& data, QString* problem)
{
    if (!data.getBescheidTicket().isEmpty())
        return true;
    *problem = QStringLiteral("Der Bescheid kam nicht über ELSTER: Ein Einspruch über ELSTER ist nicht möglich.");
    return false;
}

kvoAbgabeDaten ElsterEinspruchFiling::file(const kvoElsterEinspruchData& data, Steuer& steuer,
                                           const TaxOfficeFolder& folder, const ElsterCertificate& certificate,
                                           const QString& pin, QString* problem)
{
    if (!canFile(data, problem))
        return kvoAbgabeDaten();
    TaxOfficeObjection sent = objection(data, certificate.idnr);
    if (!certificate.sign(sent.digest().toLatin1(), pin, &sent.signature, problem))
        return kvoAbgabeDaten();
    sent.certificate = certificate.publicPart();
    const QString ticket = TaxOfficeReception::receiveObjection(folder, sent.toFileContent(), problem);
    if (ticket.isEmpty())
        return kvoAbgabeDaten();
    const QDateTime time = QDateTime::currentDateTime();
    kvoAbgabeDaten record(kvoAbgabeDaten::EinspruchElster, data.getBesitzer());
    record.setZeitpunkt(time);
    record.setDescription(title(time));
    record.setElsterTelenummer(ticket);
    record.setElsterSteuernummer(data.getSteuernummer());
    record.setAbgabeart(4);
    const QList<kvoElsterPDFPrintItem> items = data.getPreviewPDFItemList();
    for (int index = 0; index < items.size(); ++index) {
        if (!record.saveFile(kvoAbgabeDaten::EinspruchDokument, items.at(index).pdfDateiname, index,
                             items.at(index).titel)) {
            // The office forgets an objection the case cannot record.
            QFile::remove(QDir(folder.path(TaxOfficeFolder::Objections)).filePath(ticket + QStringLiteral(".json")));
            *problem = QStringLiteral("Die Vorschau des Einspruchs konnte nicht im Fall gespeichert werden.");
            return kvoAbgabeDaten();
        }
    }
    record.setStatus(2);
    steuer.Prt()->saveAbgabe(record);
    return record;
}

QString ElsterEinspruchFiling::title(const QDateTime& time)
{
    return QStringLiteral("Einspruch vom %1").arg(QLocale(QLocale::German).toString(time, QLocale::ShortFormat));
}
