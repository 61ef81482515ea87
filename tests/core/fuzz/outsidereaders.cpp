#include "outsidereaders.h"

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"
#include "accounts/booking/bookinghelper.h"
#include "accounts/konten/kassenbuch.h"
#include "banking/bankstatement.h"
#include "banking/bookingjson.h"
#include "core/cloud/abrufstatus.h"
#include "core/data/tabliste.h"
#include "core/text/checkedreader.h"
#include "core/text/stringhelper.h"
#include "core/xml/xmldocument.h"
#include "elster/api/elsterjsonrecords.h"
#include "elster/api/steuerbescheid.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/taxoffice/taxofficeanswer.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "gui/news/newsmanager.h"
#include "gui/xml/vndomdocumenttreebase.h"
#include "imports/forms/dido.h"
#include "imports/forms/formvalues.h"
#include "imports/tree/vnimporttree.h"
#include "imports/xml/importxml.h"
#include "interview/calendar/vntermin.h"
#include "interview/formcatalog.h"
#include "logbook/fabudb.h"
#include "logbook/fabuxmlimport.h"
#include "office/docxbasedocument.h"
#include "office/docxpackage.h"
#include "steuer/qlhwebportal/qlhwebportal.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"
#include "taxobjects/computationtree.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

using Outcome = OutsideReader::Outcome;

namespace {

// Readers of files get the input as a file of this folder.
QString fileWith(const QString& name, const QByteArray& content)
{
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("outsidereaders: no input file");
    return path;
}

Outcome outcome(bool taken, const QString& reason = QString())
{
    return {taken, taken ? QString() : reason};
}

QByteArray notice()
{
    ElsterAPI::Error error;
    return ElsterAPI::Steuerbescheid(
               ElsterAPI::SteuerbescheidData::fromString(
                   QStringLiteral("0100000001|T|9198012345678\n0100000004|B|-1234,56\n"), &error),
               ElsterAPI::SteuerbescheidInfo(), ElsterAPI::MetaData(), error)
        .toJson();
}

QByteArray certificate()
{
    ElsterCertificate made;
    QString problem;
    ElsterCertificate::create(QStringLiteral("86095742719"), QStringLiteral("Erika Muster"), QStringLiteral("123456"),
                              &made, &problem);
    return made.toFileContent();
}

QByteArray bookingList()
{
    KVO::Booking booking;
    booking.setID(QStringLiteral("B-1"));
    booking.setSource(QStringLiteral("Giro"));
    booking.setDate(QDate(2017, 3, 1));
    booking.setAmount(EuroType::fromCents(-35000));
    booking.setPurpose({QStringLiteral("Miete März")});
    return KVO::Booking::toJSON({booking, booking}).toUtf8();
}

QVector<OutsideReader> makeReaders()
{
    using Xml = QByteArray;
    QVector<OutsideReader> readers;
    readers.append(
        {"XML-Buchungen", OutsideReader::Xml, ImportXml::kMaxFileBytes, OutsideReader::NamesLimit,
         Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FenuBuchungen version=\"1\"><Import quelle=\"Bank\">"
             "<Buchung datum=\"2017-02-01\" betrag=\"-20.00\"><Name>UNICEF</Name><Zweck>Spende</Zweck></Buchung>"
             "</Import></FenuBuchungen>\n"),
         [](const QByteArray& input) {
             vnImportTree tree(QStringLiteral("t"));
             int state = 0;
             int flag = 1;
             QStringList errors;
             const int read = readImportFileXML(ImportXml::kXmlImportId, state, fileWith(QStringLiteral("b.xml"), input),
                                                HbsQifBuchung::kEuro, flag, tree, &errors);
             return outcome(read > 0, errors.join(QLatin1Char('\n')));
         }});
    readers.append(
        {"CAMT.053", OutsideReader::Xml, BankStatementReader::kMaxFileBytes, OutsideReader::NamesLimit,
         Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
             "<BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId></GrpHdr><Stmt><Id>S1</Id><Acct><Id><IBAN>DE03600501011234567890"
             "</IBAN></Id><Ccy>EUR</Ccy></Acct><Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK"
             "</Sts><BookgDt><Dt>2017-03-01</Dt></BookgDt><NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Kiosk</Nm></Cdtr>"
             "</RltdPties><RmtInf><Ustrd>Zeitung</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry></Stmt></BkToCstmrStmt>"
             "</Document>"),
         [](const QByteArray& input) {
             const StatementParseResult read = BankStatementReader::parseCamt053(input);
             return outcome(read.error.isEmpty(), read.error);
         }});
    readers.append({"Formularwerte", OutsideReader::Xml, FormValues::kMaxFileBytes, OutsideReader::NamesLimit,
                    Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FenuFormularwerte version=\"1\" jahr=\"2017\">\n"
                        "<Wert pfad=\"G_[M]\\G0001_\" feld=\"g1_Gewinn\">12.345,67</Wert>\n</FenuFormularwerte>\n"),
                    [](const QByteArray& input) {
                        const FormValues read = FormValues::read(fileWith(QStringLiteral("w.xml"), input),
                                                                 FormValues::Kind::Office, 2017, FormCatalog::instance());
                        return outcome(read.error.isEmpty(), read.error);
                    }});
    readers.append({"Mobiles Fahrtenbuch", OutsideReader::Xml, FabuXmlImport::kMaxFileBytes, OutsideReader::NamesLimit,
                    Xml("<?xml version=\"1.0\"?>\n<MobilesFahrtenbuch version=\"1\">\n<Fahrzeug kennzeichen=\"B-X 1\" "
                        "marke=\"VW\" kilometerstand=\"1000\"/>\n</MobilesFahrtenbuch>\n"),
                    [](const QByteArray& input) {
                        static const FabuDB db;
                        const FabuXmlImport read = FabuXmlImport::read(fileWith(QStringLiteral("f.xml"), input), 2017, db);
                        return outcome(read.fehler.isEmpty(), read.fehler.join(QLatin1Char('\n')));
                    }});
    readers.append({"Kassenbuch", OutsideReader::Xml, Kassenbuch::kMaxFileBytes, OutsideReader::NamesLimit,
                    Xml("<kassenbuch format=\"1\" jahr=\"2017\">\n<buchungen von=\"2017-01-01\" bis=\"2017-03-31\">\n"
                        "<buchung beleg=\"K-1\" datum=\"2017-01-05\" richtung=\"einnahme\" konto=\"8120\" "
                        "betrag=\"500.00\" steuerschluessel=\"0\" text=\"Barverkauf\"/>\n</buchungen>\n</kassenbuch>\n"),
                    [](const QByteArray& input) {
                        Kassenbuch::Datei datei;
                        QStringList fehler;
                        const bool read = Kassenbuch::lesen(input, &datei, &fehler);
                        return outcome(read, fehler.join(QLatin1Char('\n')));
                    }});
    readers.append({"Briefbogen (DOCX)", OutsideReader::Xml, DocxBaseDocument::kMaxDocumentBytes, OutsideReader::NamesLimit,
                    Xml("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\""
                        "http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>"
                        "[MusterBriefText]</w:t></w:r></w:p><w:sectPr/></w:body></w:document>"),
                    [](const QByteArray& input) {
                        // The text alone, so that the package's size is the text's.
                        DocxPackage package;
                        package.setPart(QStringLiteral("word/document.xml"), input);
                        const QString path = fileWith(QStringLiteral("Briefbogen.docx"), QByteArray());
                        QString error;
                        if (!package.save(path, &error))
                            return outcome(false, error);
                        DocxBaseDocument document;
                        const bool read = document.read(path, QStringLiteral("[MusterBriefText]"), &error);
                        return outcome(read, error);
                    }});
    readers.append({"Antwort des Portals", OutsideReader::Xml, KVO_QlhWebPortal::kMaxAnswerBytes, OutsideReader::Silent,
                    Xml("<MGListe><MG><MGNr>100001</MGNr><NName>Mueller</NName><VName>Hans</VName></MG></MGListe>"),
                    [](const QByteArray& input) {
                        return outcome(!vn_qlhReadMitgliedListe(StringHelper::fromUtf8(input)).isEmpty());
                    }});
    readers.append({"Nachrichten", OutsideReader::Xml, KVO::NewsManager::kMaxFeedBytes, OutsideReader::Silent,
                    Xml("<steuernews><item><title>Neu</title><link>https://example.org/1</link></item></steuernews>"),
                    [](const QByteArray& input) { return outcome(KVO::NewsManager::parse(input, nullptr)); }});
    readers.append({"Berechnungsbaum", OutsideReader::Xml, ComputationTree::kMaxXmlBytes, OutsideReader::NamesLimit,
                    Xml("<Steuerberechnung form=\"kompakt\"><Wert name=\"Einkommen\">1000</Wert></Steuerberechnung>"),
                    [](const QByteArray& input) {
                        ComputationTree::Values values;
                        ComputationTreeShape shape;
                        QString error;
                        const bool read = ComputationTree::fromXml(input, &values, &shape, &error);
                        return outcome(read, error);
                    }});
    readers.append({"Index der Datenträgerüberlassung", OutsideReader::Xml, vnDomDocumentTreeBase::kMaxTreeFileBytes, OutsideReader::NamesLimit,
                    Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DataSet><Version>1.0</Version></DataSet>"),
                    [](const QByteArray& input) {
                        vnDomDocumentTreeBase tree(QStringLiteral("DataSet"));
                        const bool read = tree.readTreeFile(fileWith(QStringLiteral("index.xml"), input), 0);
                        return outcome(read, tree.errorString());
                    }});
    readers.append({"XML-Definition", OutsideReader::Xml, 4 * 1024 * 1024, OutsideReader::Silent,
                    Xml("<tacho><zeile name=\"a\"/></tacho>"), [](const QByteArray& input) {
                        static QTemporaryDir folder;
                        KvoPlatformApi::setXmlDocumentFolder(folder.path());
                        QFile file(QDir(folder.path()).filePath(QStringLiteral("fuzzdefinition.xml")));
                        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                            qFatal("outsidereaders: no definition file");
                        file.write(input);
                        file.close();
                        QDomDocument dom;
                        const bool read = readXmlDocument(QStringLiteral("FUZZDEFINITION"), dom);
                        KvoPlatformApi::setXmlDocumentFolder(QString());
                        return outcome(read);
                    }});

    readers.append({"Steuerbescheid-JSON", OutsideReader::Json, ElsterAPI::Steuerbescheid::kMaxJsonBytes, OutsideReader::NamesLimit, notice(),
                    [](const QByteArray& input) {
                        QJsonParseError error;
                        const ElsterAPI::Steuerbescheid read = ElsterAPI::Steuerbescheid::fromJson(input, &error);
                        const QString reason = error.error == QJsonParseError::DeepNesting
                                                   ? KvoPlatformApi::CheckedReader::tooDeep()
                                                   : error.errorString();
                        return outcome(error.error == QJsonParseError::NoError && !read.isEmpty(), reason);
                    }});
    readers.append({"Antwort des Finanzamts", OutsideReader::Json, ElsterAPI::Steuerbescheid::kMaxJsonBytes, OutsideReader::Silent,
                    TaxOfficeAnswer::rejectionContent(QStringLiteral("T-1"), QStringLiteral("86095742719"),
                                                      QDate(2018, 5, 1), {QStringLiteral("Unterschrift fehlt")}),
                    [](const QByteArray& input) {
                        return outcome(TaxOfficeAnswer::fromContent(input, QStringLiteral("a.json")).valid);
                    }});
    readers.append(
        {"Beleg", OutsideReader::Json, TaxOfficeReceipt::kMaxFileBytes, OutsideReader::NamesLimit,
         QByteArray("{\"format\": \"fenu-beleg\", \"version\": 1, \"id\": \"B1\", \"idnr\": \"86095742719\", \"year\": 2017, "
                    "\"kind\": \"Lohnsteuerbescheinigung\", \"values\": {\"N_[M]\\\\N0001_\\\\n1_Bruttoarbeitslohn\": "
                    "30000}}"),
         [](const QByteArray& input) {
             TaxOfficeReceipt receipt;
             KvoServices::MessageText problem;
             const bool read = TaxOfficeReceipt::read(input, FormCatalog::instance(), &receipt, &problem);
             return outcome(read, problem.text());
         }});
    readers.append({"Zertifikat", OutsideReader::Json, ElsterCertificate::kMaxFileBytes, OutsideReader::OwnWords, certificate(),
                    [](const QByteArray& input) {
                        ElsterCertificate read;
                        QString problem;
                        return outcome(ElsterCertificate::fromFileContent(input, &read, &problem), problem);
                    }});
    readers.append({"ELSTER-Erklärung (JSON)", OutsideReader::Json, ElsterAPI::JahressteuerData::kMaxJsonBytes, OutsideReader::NamesLimit,
                    QByteArray("{\"jahr\": 2017, \"steuernummer\": \"9198012345678\", \"idnr\": \"86095742719\", "
                               "\"werte\": {\"a\": \"b\"}}"),
                    [](const QByteArray& input) {
                        QString error;
                        ElsterAPI::JahressteuerData::fromJson(StringHelper::fromUtf8(input), error);
                        return outcome(error.isEmpty(), error);
                    }});
    readers.append({"Formular-Testdaten", OutsideReader::Json, KvoImport::Dido::kMaxJsonBytes, OutsideReader::OwnWords,
                    QByteArray("{\"Kopf\": {\"VZ\": 2017, \"Typ\": 1}, \"Felder\": {\"a\": \"b\"}}"),
                    [](const QByteArray& input) {
                        KvoImport::DidoImportHeader header;
                        QMap<QString, QString> fields;
                        const int error = KvoImport::Dido::import(StringHelper::fromUtf8(input), 0, header, fields);
                        return outcome(error == 0, KvoImport::DidoImportInterface::mapErrorCode(error));
                    }});
    readers.append({"Buchungsliste", OutsideReader::Json, BookingJson::kMaxJsonBytes, OutsideReader::OwnWords, bookingList(),
                    [](const QByteArray& input) {
                        QList<KVO::Booking> bookings;
                        QString error;
                        return outcome(KVO::Booking::fromJSON(StringHelper::fromUtf8(input), bookings, &error), error);
                    }});
    readers.append({"Antwort des Bankdienstes", OutsideReader::Json, BookingJson::kMaxJsonBytes, OutsideReader::Silent,
                    "{\"format\": 1, \"taxYear\": 2017, \"accounts\": [], \"bookings\": " + bookingList() + "}",
                    [](const QByteArray& input) {
                        KVO::BookingAccounts accounts;
                        QList<KVO::Booking> bookings;
                        return outcome(KVO::BookingHelper::retriveGetBookingsResult(StringHelper::fromUtf8(input), accounts,
                                                                                   bookings));
                    }});
    readers.append({"Abrufstatus", OutsideReader::Json, 1 << 20, OutsideReader::Silent,
                    QByteArray("{\"format\": 1, \"key\": \"AST-1\", \"account\": \"a\", \"status\": 2, \"entries\": []}"),
                    [](const QByteArray& input) {
                        vnAbrufStatus status;
                        return outcome(vnAbrufStatus::fromJson(input, status));
                    }});
    readers.append({"Termin", OutsideReader::Json, 1 << 20, OutsideReader::Silent,
                    QByteArray("{\"date\": \"2017-05-31\", \"time\": \"\", \"title\": \"Abgabe\", \"note\": \"\"}"),
                    [](const QByteArray& input) {
                        vnTermin termin;
                        return outcome(vnTermin::fromJson(input, BesitzerMann, &termin));
                    }});
    return readers;
}

} // namespace

QByteArray OutsideReader::nested(int levels) const
{
    const int below = levels - 1;
    QByteArray input = seed.trimmed();
    if (format == Xml) {
        const int end = input.lastIndexOf("</");
        return input.insert(end, QByteArray("<x>").repeated(below) + QByteArray("</x>").repeated(below));
    }
    const int end = input.lastIndexOf(input.startsWith('[') ? ']' : '}');
    const QByteArray key = input.startsWith('[') ? QByteArray(", ") : QByteArray(", \"x\": ");
    return input.insert(end, key + QByteArray("[").repeated(below) + QByteArray("]").repeated(below));
}

const QVector<OutsideReader>& outsideReaders()
{
    static const QVector<OutsideReader> readers = makeReaders();
    return readers;
}
