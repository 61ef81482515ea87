#include "elster/filing/elsterfiling.h"

#include "core/case/steuer.h"
#include "elster/history/prt.h"
#include "gui/print/formdocumentpdf.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

FormDocument sendReport(const kvoElsterJahressteuerData& data, const QString& ticket, const QDateTime& time,
                          const QString& fileName)
{
    FormDocument report;
    report.title = QStringLiteral("ELSTER Sendebericht");
    report.headLines = QStringList{
        QStringLiteral("Übergeben an das lokale Finanzamt am %1 um %2 Uhr")
            .arg(time.toString(QStringLiteral("dd.MM.yyyy")), time.toString(QStringLiteral("hh:mm"))),
        QStringLiteral("Transferticket: %1").arg(ticket),
    };
    report.remark = QStringLiteral("Das lokale Finanzamt ist ein Ordner auf diesem Computer; die Erklärung liegt dort "
                                   "in seinem Ausgangsordner.");
    FormDocumentForm form;
    form.title = data.document().title;
    for (const QString& line : data.document().headLines)
        form.rows.append({false, line, QString()});
    form.rows.append({false, QStringLiteral("Formulare"), QString::number(data.document().forms.size())});
    form.rows.append({false, QStringLiteral("Datei im Ausgangsordner"), fileName});
    report.forms.append(form);
    return report;
}


QJsonObject returnObject(const kvoElsterJahressteuerData& data)
{
    QJsonArray forms;
    for (const FormDocumentForm& form : data.document().forms) {
        QJsonArray rows;
        for (const FormDocumentRow& row : form.rows) {
            rows.append(row.isSection ? QJsonObject{{QStringLiteral("section"), row.label}}
                                      : QJsonObject{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
        }
        forms.append(QJsonObject{{QStringLiteral("title"), form.title}, {QStringLiteral("rows"), rows}});
    }
    return QJsonObject{
        {QStringLiteral("format"), QStringLiteral("fenu-abgabe")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("year"), data.taxYear()},
        {QStringLiteral("owner"), data.getBesitzer()},
        {QStringLiteral("title"), data.document().title},
        {QStringLiteral("persons"), QJsonArray::fromStringList(data.document().headLines)},
        {QStringLiteral("noticeReturn"), data.getSteuerbescheidRequest().isBescheidRueck()},
        {QStringLiteral("noticeEmail"), data.getSteuerbescheidRequest().getEmail()},
        {QStringLiteral("forms"), forms},
    };
}

} // namespace

QByteArray ElsterFiling::outboxContent(const kvoElsterJahressteuerData& data, const QString& ticket, const QDateTime& time)
{
    QJsonObject root = returnObject(data);
    root.insert(QStringLiteral("transferTicket"), ticket);
    root.insert(QStringLiteral("submitted"), time.toString(Qt::ISODate));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray ElsterFiling::returnJson(const kvoElsterJahressteuerData& data)
{
    return QJsonDocument(returnObject(data)).toJson(QJsonDocument::Indented);
}

kvoAbgabeDaten ElsterFiling::file(const kvoElsterJahressteuerData& data, const TaxOfficeFolder& folder, QString* problem)
{
    Steuer* steuer = GetSteuerPtr(data.slot());
    if (!steuer || data.isEmpty()) {
        *problem = QStringLiteral("Die Erklärung enthält kein Formular mit Angaben.");
        return kvoAbgabeDaten();
    }
    const QDateTime time = QDateTime::currentDateTime();
    const QString ticket = QStringLiteral("FA-%1").arg(time.toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand, data.getBesitzer());
    filing.setZeitpunkt(time);
    filing.setDescription(data.document().title);
    filing.setElsterTelenummer(ticket);
    filing.setElsterBescheidRueck(data.getSteuerbescheidRequest().isBescheidRueck());
    filing.setSteuerBescheidEmail(data.getSteuerbescheidRequest().getEmail());
    const QByteArray returnPdf = FormDocumentPdf::render(data.document());
    if (!filing.saveFileData(kvoAbgabeDaten::ElsterDokument, 0, returnPdf, data.document().title)) {
        *problem = QStringLiteral("Die Erklärung konnte nicht als PDF erstellt werden.");
        return kvoAbgabeDaten();
    }
    const QString path = folder.putFile(TaxOfficeFolder::Outbox, ticket, QStringLiteral(".json"),
                                        outboxContent(data, ticket, time), problem);
    if (path.isEmpty())
        return kvoAbgabeDaten();
    const FormDocument report = sendReport(data, ticket, time, QFileInfo(path).fileName());
    if (!filing.saveFileData(kvoAbgabeDaten::Sendebericht, 0, FormDocumentPdf::render(report), report.title)) {
        QFile::remove(path);
        *problem = QStringLiteral("Der Sendebericht konnte nicht erstellt werden.");
        return kvoAbgabeDaten();
    }
    steuer->Prt()->saveAbgabe(filing);
    return filing;
}
