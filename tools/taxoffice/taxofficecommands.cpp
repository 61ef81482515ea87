#include "taxoffice/taxofficecommands.h"

#include "bank/console.h"
#include "base/files/userfile.h"
#include "elster/api/elsterservice.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/api/steuerbescheiddata.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "elster/taxoffice/taxofficeinbox.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "elster/taxoffice/taxofficeretrievalservice.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMultiMap>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

namespace {

// "--name value" options (repeatable) and the other arguments, in order.
struct Options
{
    QMultiMap<QString, QString> named;
    QStringList positional;
    QString error;

    QString value(const QString& name) const { return named.value(name); }
    QStringList values(const QString& name) const
    {
        QStringList all = named.values(name);
        std::reverse(all.begin(), all.end());
        return all;
    }
};

Options parse(const QStringList& arguments, const QStringList& known)
{
    Options options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            options.positional.append(argument);
            continue;
        }
        const QString name = argument.mid(2);
        if (!known.contains(name) || i + 1 >= arguments.size()) {
            options.error = QStringLiteral("Unbekannte oder unvollständige Option: %1").arg(argument);
            return options;
        }
        options.named.insert(name, arguments.at(++i));
    }
    return options;
}

QString plain(const KvoServices::MessageText& text)
{
    QString result = text.text();
    for (int i = 0; i < text.values().size(); ++i)
        result.replace(QStringLiteral("%%1").arg(i + 1), text.values().at(i));
    return result;
}

} // namespace

QString TaxOfficeCommands::usage()
{
    return QStringLiteral(
        "fenu-taxoffice: das lokale Finanzamt (Ordner FENU_TAXOFFICE, sonst <Datenordner>/taxoffice)\n"
        "\n"
        "  receipt --idnr NR --kind ART [--year JAHR] [--id KENNUNG] [--sender NAME] FELD=WERT...\n"
        "      legt einen Beleg in den Eingangsordner; FELD ist Datenpfad und Feld des\n"
        "      Formularkatalogs (\"N_[M]\\N0001_\\n1_Bruttoarbeitslohn\"), WERT in der\n"
        "      gespeicherten Form (\"42000.00\", \"2017-12-31\", \"1\")\n"
        "  receipt --file BELEG.json\n"
        "      prüft einen fertigen Beleg und legt ihn in den Eingangsordner\n"
        "  notice --out DATEI [--steuernummer NR] [--datum TT.MM.JJJJ] [--betrag BETRAG]\n"
        "         [--wert KENNZAHL=TYP:WERT]... [--erlaeuterung TEXT]... [--allgemein TEXT]...\n"
        "      schreibt einen Bescheiddatensatz (Typen B Betrag, G Zahl, D Datum,\n"
        "      Z Zeitpunkt, T Text; Betrag positiv: Nachzahlung, negativ: Erstattung)\n"
        "  fields [TEXT]\n"
        "      die Felder, die ein Beleg nennen kann (die TEXT enthalten)\n"
        "  list\n"
        "      die Dateien im Eingangs- und im Ausgangsordner\n"
        "  certificate --idnr NR --name NAME --out DATEI\n"
        "      stellt ein Zertifikat aus und trägt es beim Finanzamt ein; die PIN\n"
        "      wird zweimal am Terminal erfragt\n"
        "  certificate --test --out DATEI\n"
        "      das Testzertifikat (elster.test/test-vast-soft-pse.pfx): was es\n"
        "      signiert, nimmt das Finanzamt als Testversand und bearbeitet es nicht\n"
        "  serve [--interval SEKUNDEN]\n"
        "      bearbeitet die Abgaben laufend (Ende mit Strg+C)\n"
        "  process\n"
        "      eine Runde: neue Abgaben annehmen, fällige beantworten\n"
        "  status\n"
        "      der Stand jeder Abgabe\n"
        "  release\n"
        "      beendet jede Wartezeit und beantwortet alle Abgaben\n"
        "  amend --ticket TICKET\n"
        "      ändert den Bescheid zu einer Abgabe (Änderungszähler 4, 5, ...)\n"
        "  letter [--idnr NR]\n"
        "      druckt die Freischaltbriefe des Abrufservices (die einer Person)\n");
}

int TaxOfficeCommands::run(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("receipt"))
        return receipt(rest);
    if (command == QLatin1String("notice"))
        return notice(rest);
    if (command == QLatin1String("fields"))
        return fields(rest);
    if (command == QLatin1String("list") && rest.isEmpty())
        return list();
    if (command == QLatin1String("certificate"))
        return certificate(rest);
    if (command == QLatin1String("serve"))
        return serve(rest);
    if ((command == QLatin1String("process") || command == QLatin1String("release")) && rest.isEmpty())
        return processRound(command == QLatin1String("release"));
    if (command == QLatin1String("status") && rest.isEmpty())
        return status();
    if (command == QLatin1String("amend"))
        return amend(rest);
    if (command == QLatin1String("letter"))
        return letter(rest);
    return wrongUse(command.isEmpty() ? QString() : QStringLiteral("Unbekannter Befehl: %1").arg(command));
}

int TaxOfficeCommands::wrongUse(const QString& why)
{
    if (!why.isEmpty())
        m_err << why << "\n";
    m_err << usage();
    m_err.flush();
    return 2;
}

int TaxOfficeCommands::receipt(const QStringList& arguments)
{
    const Options options = parse(arguments, {QStringLiteral("idnr"), QStringLiteral("kind"), QStringLiteral("year"),
                                              QStringLiteral("id"), QStringLiteral("sender"), QStringLiteral("file")});
    if (!options.error.isEmpty())
        return wrongUse(options.error);

    QJsonObject object;
    if (!options.value(QStringLiteral("file")).isEmpty()) {
        if (options.named.size() != 1 || !options.positional.isEmpty())
            return wrongUse(QStringLiteral("--file steht allein."));
        QFile file(options.value(QStringLiteral("file")));
        if (!file.open(QIODevice::ReadOnly)) {
            m_err << QStringLiteral("Datei nicht lesbar: ") << file.fileName() << "\n";
            return 1;
        }
        object = QJsonDocument::fromJson(file.read(TaxOfficeReceipt::kMaxFileBytes + 1)).object();
    } else {
        if (options.value(QStringLiteral("idnr")).isEmpty() || options.value(QStringLiteral("kind")).isEmpty()
            || options.positional.isEmpty())
            return wrongUse(QStringLiteral("Ein Beleg braucht --idnr, --kind und mindestens einen Wert FELD=WERT."));
        TaxOfficeReceipt receipt;
        receipt.idnr = options.value(QStringLiteral("idnr"));
        receipt.kind = options.value(QStringLiteral("kind"));
        receipt.year = options.value(QStringLiteral("year")).isEmpty() ? 2017 : options.value(QStringLiteral("year")).toInt();
        receipt.sender = options.value(QStringLiteral("sender"));
        receipt.id = options.value(QStringLiteral("id"));
        if (receipt.id.isEmpty())
            receipt.id = QStringLiteral("%1-%2-%3")
                             .arg(receipt.year)
                             .arg(TaxOfficeReceipt::normalizedIdNr(receipt.idnr),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
        for (const QString& pair : options.positional) {
            const int equals = pair.indexOf(QLatin1Char('='));
            if (equals <= 0)
                return wrongUse(QStringLiteral("Kein Wert der Form FELD=WERT: %1").arg(pair));
            receipt.values.append({pair.left(equals), pair.mid(equals + 1)});
        }
        object = receipt.toJson();
    }

    TaxOfficeReceipt checked;
    KvoServices::MessageText problem;
    if (!TaxOfficeReceipt::fromJson(object, m_catalog, &checked, &problem)) {
        m_err << QStringLiteral("Kein gültiger Beleg: ") << plain(problem) << "\n";
        return 1;
    }
    QString why;
    const QString path = TaxOfficeFolder().putFile(TaxOfficeFolder::Inbox, checked.id, QStringLiteral(".json"),
                                                   checked.toFileContent(), &why);
    if (path.isEmpty()) {
        m_err << why << "\n";
        return 1;
    }
    m_out << path << "\n";
    return 0;
}

int TaxOfficeCommands::notice(const QStringList& arguments)
{
    const Options options = parse(arguments, {QStringLiteral("out"), QStringLiteral("steuernummer"),
                                              QStringLiteral("datum"), QStringLiteral("betrag"), QStringLiteral("wert"),
                                              QStringLiteral("erlaeuterung"), QStringLiteral("allgemein")});
    if (!options.error.isEmpty())
        return wrongUse(options.error);
    const QString out = options.value(QStringLiteral("out"));
    if (out.isEmpty() || !options.positional.isEmpty())
        return wrongUse(QStringLiteral("notice braucht --out DATEI."));

    using ElsterAPI::SteuerbescheidData;
    QStringList lines;
    const QString steuernummer = options.value(QStringLiteral("steuernummer"));
    if (!steuernummer.isEmpty())
        lines << QStringLiteral("%1|T|%2").arg(SteuerbescheidData::kSteuernummer, steuernummer);
    const QString datum = options.value(QStringLiteral("datum"));
    lines << QStringLiteral("%1|D|%2").arg(SteuerbescheidData::kBescheiddatum,
                                           datum.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) : datum);
    lines << QStringLiteral("%1|Z|%2").arg(SteuerbescheidData::kUebermittlungsZeitpunkt,
                                           QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    const QString betrag = options.value(QStringLiteral("betrag"));
    if (!betrag.isEmpty())
        lines << QStringLiteral("%1|B|%2").arg(SteuerbescheidData::kFestsetzungsbetrag, betrag);
    for (const QString& wert : options.values(QStringLiteral("wert"))) {
        const int equals = wert.indexOf(QLatin1Char('='));
        const int colon = wert.indexOf(QLatin1Char(':'), equals);
        if (equals <= 0 || colon != equals + 2)
            return wrongUse(QStringLiteral("Kein Wert der Form KENNZAHL=TYP:WERT: %1").arg(wert));
        lines << QStringLiteral("%1|%2|%3").arg(wert.left(equals), wert.mid(equals + 1, 1), wert.mid(colon + 1));
    }
    for (const QString& text : options.values(QStringLiteral("erlaeuterung")))
        lines << QStringLiteral("ES|") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const QString& text : options.values(QStringLiteral("allgemein")))
        lines << QStringLiteral("EA|") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));

    // Written only when the program would read it.
    ElsterAPI::Error error;
    const SteuerbescheidData data = SteuerbescheidData::fromString(lines.join(QLatin1Char('\n')), &error);
    if (!error.isEmpty()) {
        m_err << error.getText() << "\n";
        return 1;
    }
    QSaveFile file(out);
    const QByteArray content = data.toString().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        m_err << QStringLiteral("Datei nicht geschrieben: ") << out << "\n";
        return 1;
    }
    m_out << out << "\n";
    return 0;
}

int TaxOfficeCommands::fields(const QStringList& arguments)
{
    if (arguments.size() > 1)
        return wrongUse(QString());
    const QString filter = arguments.value(0);
    for (const auto& record : m_catalog.records()) {
        for (const FieldDef& field : record->fields) {
            const QString path = record->path + QLatin1Char('\\') + field.name;
            if (!TaxOfficeReceipt::fieldOf(m_catalog, path))
                continue;
            if (filter.isEmpty() || path.contains(filter, Qt::CaseInsensitive) || field.caption.contains(filter, Qt::CaseInsensitive))
                m_out << path << "  " << field.caption << "\n";
        }
    }
    return 0;
}

int TaxOfficeCommands::list()
{
    const TaxOfficeFolder folder;
    for (const auto box : {TaxOfficeFolder::Inbox, TaxOfficeFolder::Outbox}) {
        const QDir dir(folder.path(box));
        m_out << (box == TaxOfficeFolder::Inbox ? QStringLiteral("Eingang") : QStringLiteral("Ausgang")) << " (" << QDir::toNativeSeparators(dir.path())
              << "):\n";
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            m_out << "  " << name << "\n";
    }
    return 0;
}

int TaxOfficeCommands::certificate(const QStringList& arguments)
{
    QStringList rest = arguments;
    const bool test = rest.removeAll(QStringLiteral("--test")) > 0;
    const Options options = parse(rest, {QStringLiteral("idnr"), QStringLiteral("name"), QStringLiteral("out")});
    if (!options.error.isEmpty())
        return wrongUse(options.error);
    const QString out = options.value(QStringLiteral("out"));
    const QString idnr = test ? TaxOfficeCertificates::kTestIdNr : options.value(QStringLiteral("idnr"));
    const QString name = test ? QStringLiteral("Testzertifikat des Finanzamts") : options.value(QStringLiteral("name"));
    if (test && (!options.value(QStringLiteral("idnr")).isEmpty() || !options.value(QStringLiteral("name")).isEmpty()))
        return wrongUse(QStringLiteral("certificate --test braucht nur --out."));
    if (idnr.isEmpty() || name.isEmpty() || out.isEmpty() || !options.positional.isEmpty())
        return wrongUse(QStringLiteral("certificate braucht --idnr, --name und --out."));
    if (!m_console) {
        m_err << QStringLiteral("Die PIN kann nur am Terminal eingegeben werden.") << "\n";
        return 1;
    }
    if (QFileInfo::exists(out) || QFileInfo(out).isSymLink()) {
        m_err << QStringLiteral("Die Datei gibt es schon: ") << out << "\n";
        return 1;
    }
    QString pin = m_console->readSecret(QStringLiteral("PIN des Zertifikats: "));
    QString again = m_console->readSecret(QStringLiteral("PIN wiederholen: "));
    const bool same = pin == again;
    again.fill(QLatin1Char('\0'));
    if (!same) {
        pin.fill(QLatin1Char('\0'));
        m_err << QStringLiteral("Die beiden PINs stimmen nicht überein.") << "\n";
        return 1;
    }
    ElsterCertificate issued;
    QString problem;
    // The test certificate signs only tests: its PIN need not resist a guesser.
    const bool made = ElsterCertificate::create(TaxOfficeReceipt::normalizedIdNr(idnr), name, pin, &issued, &problem,
                                                test ? ElsterCertificate::KeyCost::Low : ElsterCertificate::KeyCost::Standard);
    pin.fill(QLatin1Char('\0'));
    if (!made) {
        m_err << problem << "\n";
        return 1;
    }
    // The test certificate's place is a folder of its own ("elster.test").
    if (test)
        QDir().mkpath(QFileInfo(out).absolutePath());
    if (!KvoPlatformApi::UserFile::write(out, issued.toFileContent())) {
        m_err << QStringLiteral("Datei nicht geschrieben: ") << out << "\n";
        return 1;
    }
    if (!TaxOfficeCertificates::registerCertificate(TaxOfficeFolder(), issued, &problem)) {
        QFile::remove(out);
        m_err << problem << "\n";
        return 1;
    }
    m_out << out << "\n"
          << (test ? QStringLiteral("Das Testzertifikat ist beim Finanzamt eingetragen: was es signiert, ist ein "
                                    "Testversand, der nicht bearbeitet wird.")
                   : QStringLiteral("Das Zertifikat für %1 ist beim Finanzamt eingetragen.").arg(issued.idnr))
          << "\n";
    return 0;
}

int TaxOfficeCommands::processRound(bool release)
{
    TaxOfficeProcessing office(TaxOfficeFolder(), m_catalog, m_clock);
    QString problem;
    const QStringList answered = release ? office.release(&problem) : office.process(&problem);
    if (!problem.isEmpty()) {
        m_err << problem << "\n";
        return 1;
    }
    for (const QString& ticket : answered)
        m_out << QStringLiteral("beantwortet: ") << ticket << "\n";
    m_out.flush();
    return 0;
}

int TaxOfficeCommands::serve(const QStringList& arguments)
{
    const Options options = parse(arguments, {QStringLiteral("interval")});
    if (!options.error.isEmpty() || !options.positional.isEmpty())
        return wrongUse(options.error);
    const int interval = qBound(1, options.value(QStringLiteral("interval")).isEmpty()
                                       ? 5
                                       : options.value(QStringLiteral("interval")).toInt(),
                                3600);
    m_out << QStringLiteral("Das Finanzamt arbeitet (Ordner %1). Ende mit Strg+C.").arg(TaxOfficeFolder().root()) << "\n";
    m_out.flush();
    for (;;) {
        if (processRound(false) != 0)
            return 1;
        QThread::sleep(unsigned(interval));
    }
}

int TaxOfficeCommands::status()
{
    const TaxOfficeProcessing office(TaxOfficeFolder(), m_catalog, m_clock);
    for (const TaxOfficeProcessing::Entry& entry : office.entries()) {
        m_out << entry.ticket << "  ";
        if (entry.isObjection()) {
            m_out << QStringLiteral("Einspruch zu %1: ").arg(entry.notice);
            if (entry.state == QLatin1String("test"))
                m_out << QStringLiteral("Testversand, nicht bearbeitet");
            else if (entry.state == QLatin1String("acknowledged"))
                m_out << QStringLiteral("Eingang bestätigt");
            else if (entry.state == QLatin1String("rejected"))
                m_out << QStringLiteral("abgelehnt: ") << entry.reasons.join(QStringLiteral("; "));
            else
                m_out << QStringLiteral("wartet bis %1").arg(entry.due.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
            m_out << "\n";
            continue;
        }
        if (entry.dataType != EPA_::Einkommensteuer)
            m_out << kvoElsterCoreHelper::toString(entry.dataType, false) << ": ";
        if (entry.state == QLatin1String("test"))
            m_out << QStringLiteral("Testversand, nicht bearbeitet");
        else if (entry.state == QLatin1String("filed"))
            m_out << QStringLiteral("eingegangen und abgelegt (kein Bescheid)");
        else if (entry.state == QLatin1String("waiting"))
            m_out << QStringLiteral("wartet bis %1").arg(entry.due.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        else if (entry.state == QLatin1String("rejected"))
            m_out << QStringLiteral("abgelehnt: ") << entry.reasons.join(QStringLiteral("; "));
        else
            m_out << (entry.state == QLatin1String("notice") ? QStringLiteral("Bescheid gesendet")
                                                             : QStringLiteral("veranlagt (Bescheid auf Papier)"))
                  << QStringLiteral(", Änderungszähler %1, festgesetzt %2 € (negativ: Erstattung)")
                         .arg(entry.changes)
                         .arg(entry.amount);
        m_out << "\n";
    }
    return 0;
}

int TaxOfficeCommands::amend(const QStringList& arguments)
{
    const Options options = parse(arguments, {QStringLiteral("ticket")});
    if (!options.error.isEmpty() || options.value(QStringLiteral("ticket")).isEmpty() || !options.positional.isEmpty())
        return wrongUse(options.error.isEmpty() ? QStringLiteral("amend braucht --ticket.") : options.error);
    TaxOfficeProcessing office(TaxOfficeFolder(), m_catalog, m_clock);
    QString problem;
    if (!office.amend(options.value(QStringLiteral("ticket")), &problem)) {
        m_err << problem << "\n";
        return 1;
    }
    m_out << QStringLiteral("geändert: ") << options.value(QStringLiteral("ticket")) << "\n";
    return 0;
}

int TaxOfficeCommands::letter(const QStringList& arguments)
{
    const Options options = parse(arguments, {QStringLiteral("idnr")});
    if (!options.error.isEmpty() || !options.positional.isEmpty())
        return wrongUse(options.error);
    const QString idnr = TaxOfficeReceipt::normalizedIdNr(options.value(QStringLiteral("idnr")));
    int printed = 0;
    for (const TaxOfficeRetrievalService::Letter& letter : TaxOfficeRetrievalService(TaxOfficeFolder()).letters()) {
        if (!idnr.isEmpty() && letter.idnr != idnr)
            continue;
        m_out << QStringLiteral("Freischaltbrief vom %1 (%2)\n").arg(letter.date.toString(QStringLiteral("dd.MM.yyyy")),
                                                                    letter.fileName)
              << QStringLiteral("  an:               %1 (Identifikationsnummer %2)\n").arg(letter.name, letter.idnr)
              << QStringLiteral("  Anmeldung:        %1\n").arg(letter.key)
              << QStringLiteral("  Freischaltcode:   %1\n\n").arg(letter.code);
        ++printed;
    }
    if (printed == 0) {
        m_err << QStringLiteral("Es liegt kein Freischaltbrief vor.") << "\n";
        return 1;
    }
    return 0;
}
