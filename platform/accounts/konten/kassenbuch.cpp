#include "accounts/konten/kassenbuch.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontomeldung.h"
#include "accounts/konten/kontotext.h"
#include "base/files/userfile.h"
#include "core/text/checkedreader.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagelist.h"
#include "taxcalc/money/cents.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr unsigned kStandardKasse = 1000;
const QString kFilter = QStringLiteral("Kassenbuch (*.kasse.xml *.xml)");
const QString kHerkunft = QStringLiteral("kasse");

// The change is the cash book's once it is committed.
bool committed(KontoDB::Transaction& transaction)
{
    if (!transaction.commit())
        return false;
    KontoGlobal::markKassenbuchRechnungsbuchChanged();
    return true;
}

QString plain(const EuroType& amount)
{
    return amount.getText(2, EuroType::Plain);
}

// The reader's state of one file: faults by line.
class DateiLeser
{
public:
    DateiLeser(const QByteArray& text, Kassenbuch::Datei* datei, QStringList* fehler)
        : m_xml(text), m_datei(datei), m_fehler(fehler)
    {
    }

    bool lesen()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("kassenbuch")) {
            fault(QStringLiteral("Die Datei ist kein Kassenbuch."));
            return false;
        }
        if (m_xml.attributes().value(QStringLiteral("format")) != QLatin1String("1"))
            fault(QStringLiteral("Das Format des Kassenbuchs ist unbekannt."));
        m_datei->jahr = number(QStringLiteral("jahr"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("stammdaten"))
                stammdaten();
            else if (m_xml.name() == QLatin1String("buchungen"))
                buchungen();
            else
                unbekannt();
        }
        if (m_xml.hasError())
            fault(m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                      ? QStringLiteral("Die Datei endet vorzeitig.")
                      : QStringLiteral("Die Datei ist beschädigt (%1).").arg(m_xml.errorString()));
        return m_fehler->isEmpty();
    }

private:
    void fault(const QString& text)
    {
        m_fehler->append(QStringLiteral("Zeile %1: %2").arg(m_xml.lineNumber()).arg(text));
    }

    void unbekannt()
    {
        fault(QStringLiteral("Das Element \"%1\" gehört nicht in ein Kassenbuch.").arg(m_xml.name().toString()));
        m_xml.skipCurrentElement();
    }

    QString text(const QString& name)
    {
        return m_xml.attributes().value(name).toString();
    }

    int number(const QString& name)
    {
        bool ok = false;
        const int value = text(name).toInt(&ok);
        if (!ok)
            fault(QStringLiteral("Die Angabe \"%1\" fehlt oder ist keine Zahl.").arg(name));
        return value;
    }

    EuroType amount(const QString& name)
    {
        bool ok = false;
        const EuroType value = EuroType::fromPlainText(text(name), &ok);
        if (!ok)
            fault(QStringLiteral("Die Angabe \"%1\" ist kein Betrag.").arg(name));
        else if (const QString beyond = TaxCalc::inputLimitProblem(text(name), value.toDouble()); !beyond.isEmpty())
            fault(beyond);
        return value;
    }

    void stammdaten()
    {
        m_datei->hatStammdaten = true;
        m_datei->kassenkonto = unsigned(number(QStringLiteral("kassenkonto")));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("konto")) {
                Kassenbuch::Datei::KontoDaten account;
                account.nummer = unsigned(number(QStringLiteral("nummer")));
                account.bezeichnung = text(QStringLiteral("bezeichnung"));
                account.art = number(QStringLiteral("art"));
                account.kategorie = unsigned(number(QStringLiteral("kategorie")));
                account.kennzahl = number(QStringLiteral("kennzahl"));
                account.steuerschluessel = number(QStringLiteral("steuerschluessel"));
                if (account.bezeichnung.trimmed().isEmpty() || account.art < 0 || account.art > 2)
                    fault(QStringLiteral("Das Konto %1 ist unvollständig.").arg(account.nummer));
                m_datei->konten.append(account);
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("vortrag")) {
                m_datei->hatVortrag = true;
                m_datei->vortrag = amount(QStringLiteral("betrag"));
                m_xml.skipCurrentElement();
            } else {
                unbekannt();
            }
        }
    }

    void buchungen()
    {
        m_datei->hatBuchungen = true;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("buchung")) {
                unbekannt();
                continue;
            }
            Kassenbuch::Datei::BuchungsDaten booking;
            booking.zeile = int(m_xml.lineNumber());
            booking.beleg = text(QStringLiteral("beleg")).trimmed();
            booking.datum = KontoText::fromIso(text(QStringLiteral("datum")));
            const QString direction = text(QStringLiteral("richtung"));
            booking.einnahme = direction == QLatin1String("einnahme");
            booking.konto = unsigned(number(QStringLiteral("konto")));
            booking.betrag = amount(QStringLiteral("betrag"));
            booking.steuerschluessel = number(QStringLiteral("steuerschluessel"));
            booking.text = text(QStringLiteral("text"));
            if (booking.beleg.isEmpty())
                fault(QStringLiteral("Die Buchung hat keine Belegnummer."));
            if (!booking.datum.isValid())
                fault(QStringLiteral("Die Buchung hat kein gültiges Datum."));
            if (!booking.einnahme && direction != QLatin1String("ausgabe"))
                fault(QStringLiteral("Die Richtung \"%1\" ist weder Einnahme noch Ausgabe.").arg(direction));
            m_datei->buchungen.append(booking);
            m_xml.skipCurrentElement();
        }
    }

    QXmlStreamReader m_xml;
    Kassenbuch::Datei* m_datei;
    QStringList* m_fehler;
};

QString askFile(KvoServices::AskKind kind, const QString& caption)
{
    return KvoServices::askFiles(kind, KvoServices::DialogHelper::getDialogParent(), caption, QString(), kFilter).value(0);
}

// The faults of a file name it (path), those of the case do not.
void zeigeFehler(const QString& was, const QStringList& fehler, const QString& path = QString())
{
    const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(fehler);
    lines.logUnshown(QStringLiteral("Kassenbuch"));
    KontoMeldung::fehler(lines.lines(was).withFileName(path));
}

} // namespace

QByteArray Kassenbuch::schreiben(bool mitStammdaten, const QDate& von, const QDate& bis) const
{
    QByteArray bytes;
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return bytes;
    const int year = m_accounts.getSteuerjahr();
    const unsigned cash = unsigned(m_accounts.getKassenkonto());
    const QDate from = von.isValid() ? von : QDate(year, 1, 1);
    const QDate to = bis.isValid() ? bis : QDate(year, 12, 31);
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kassenbuch"));
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("jahr"), QString::number(year));
    const Kontenplan plan(*db);
    if (mitStammdaten) {
        xml.writeStartElement(QStringLiteral("stammdaten"));
        xml.writeAttribute(QStringLiteral("kassenkonto"), QString::number(cash));
        for (const Kontenplan::KontoEintrag& account : plan.konten()) {
            if (!account.aktiv)
                continue;
            xml.writeEmptyElement(QStringLiteral("konto"));
            xml.writeAttribute(QStringLiteral("nummer"), QString::number(account.nummer));
            xml.writeAttribute(QStringLiteral("bezeichnung"), account.name);
            xml.writeAttribute(QStringLiteral("art"), QString::number(int(account.art)));
            xml.writeAttribute(QStringLiteral("kategorie"), QString::number(account.kategorie));
            xml.writeAttribute(QStringLiteral("kennzahl"), QString::number(account.kennzahl));
            xml.writeAttribute(QStringLiteral("steuerschluessel"), QString::number(account.steuerschluessel));
        }
        const QVariant opening = db->value(QStringLiteral("SELECT SUM(Betrag) FROM eurSaldovortrag WHERE Jahr = ? AND Konto = ?"),
                                           {year, cash});
        if (!opening.isNull()) {
            xml.writeEmptyElement(QStringLiteral("vortrag"));
            xml.writeAttribute(QStringLiteral("betrag"), plain(EuroType::fromCents(opening.toLongLong())));
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("buchungen"));
    xml.writeAttribute(QStringLiteral("von"), KontoText::iso(from));
    xml.writeAttribute(QStringLiteral("bis"), KontoText::iso(to));
    for (const Buchung& booking : Journal(m_accounts).buchungen()) {
        if (booking.datum < from || booking.datum > to)
            continue;
        const BuchungsEingabe entry = booking.eingabe();
        // Only simple bookings between the cash account and another one.
        if (entry.positionen.size() != 2)
            continue;
        const BuchungsPosition& debit = entry.positionen.at(0).haben ? entry.positionen.at(1) : entry.positionen.at(0);
        const BuchungsPosition& credit = entry.positionen.at(0).haben ? entry.positionen.at(0) : entry.positionen.at(1);
        if (debit.konto != cash && credit.konto != cash)
            continue;
        const BuchungsPosition& other = debit.konto == cash ? credit : debit;
        xml.writeEmptyElement(QStringLiteral("buchung"));
        xml.writeAttribute(QStringLiteral("beleg"), booking.belegnummer.isEmpty() ? QStringLiteral("B%1").arg(booking.nummer)
                                                                                : booking.belegnummer);
        xml.writeAttribute(QStringLiteral("datum"), KontoText::iso(booking.datum));
        xml.writeAttribute(QStringLiteral("richtung"), debit.konto == cash ? QStringLiteral("einnahme") : QStringLiteral("ausgabe"));
        xml.writeAttribute(QStringLiteral("konto"), QString::number(other.konto));
        xml.writeAttribute(QStringLiteral("betrag"), plain(other.betrag));
        xml.writeAttribute(QStringLiteral("steuerschluessel"), QString::number(debit.steuerschluessel + credit.steuerschluessel));
        xml.writeAttribute(QStringLiteral("text"), booking.text);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool Kassenbuch::lesen(const QByteArray& text, Datei* datei, QStringList* fehler)
{
    *datei = Datei();
    QString problem;
    if (!KvoPlatformApi::CheckedReader::checkXml(text, kMaxFileBytes, &problem, KvoPlatformApi::CheckedReader::Doctype::Bare)) {
        fehler->append(problem);
        return false;
    }
    return DateiLeser(text, datei, fehler).lesen();
}

bool Kassenbuch::stammdatenUebernehmen(const Datei& datei, QStringList* fehler)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return false;
    if (!datei.hatStammdaten) {
        fehler->append(QStringLiteral("Die Datei enthält keine Stammdaten einer Kasse."));
        return false;
    }
    if (datei.jahr != m_accounts.getSteuerjahr()) {
        fehler->append(QStringLiteral("Die Kasse gehört zum Jahr %1, die Buchhaltung zum Jahr %2.")
                           .arg(datei.jahr)
                           .arg(m_accounts.getSteuerjahr()));
        return false;
    }
    const Kontenplan plan(*db);
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    bool cashKnown = plan.konto(datei.kassenkonto) != nullptr;
    for (const Datei::KontoDaten& account : datei.konten) {
        if (plan.konto(account.nummer))
            continue;
        if (!db->exec(query, QStringLiteral("INSERT INTO eurKontenplan VALUES (?, ?, ?, ?, ?, ?, 1, 1)"),
                      {account.nummer, account.bezeichnung, account.art, account.kategorie, account.kennzahl,
                       account.steuerschluessel}))
            return false;
        cashKnown = cashKnown || account.nummer == datei.kassenkonto;
    }
    if (!cashKnown) {
        fehler->append(QStringLiteral("Das Kassenkonto %1 fehlt in der Datei.").arg(datei.kassenkonto));
        return false;
    }
    if (datei.hatVortrag
        && (!db->exec(query, QStringLiteral("DELETE FROM eurSaldovortrag WHERE Jahr = ? AND Konto = ?"),
                      {datei.jahr, datei.kassenkonto})
            || !db->exec(query, QStringLiteral("INSERT INTO eurSaldovortrag VALUES (NULL, ?, ?, ?)"),
                         {datei.jahr, datei.kassenkonto, datei.vortrag.cents()})))
        return false;
    db->setSetting(QStringLiteral("Kassenkonto"), QString::number(datei.kassenkonto));
    return committed(transaction);
}

bool Kassenbuch::buchungenUebernehmen(const Datei& datei, int* added, int* skipped, QStringList* fehler)
{
    *added = 0;
    *skipped = 0;
    KontoDB* db = m_accounts.bookkeeping();
    const unsigned cash = unsigned(m_accounts.getKassenkonto());
    if (!db || cash == 0) {
        fehler->append(QStringLiteral("Die Buchhaltung hat noch keine Kasse; übernehmen Sie erst ihre Stammdaten."));
        return false;
    }
    if (!datei.hatBuchungen) {
        fehler->append(QStringLiteral("Die Datei enthält keine Kassenbuchungen."));
        return false;
    }
    Journal journal(m_accounts);
    QVector<BuchungsEingabe> entries;
    for (const Datei::BuchungsDaten& booking : datei.buchungen) {
        const bool known = db->value(QStringLiteral("SELECT 1 FROM eurVerbucht WHERE Herkunft = ? AND Belegnummer = ?"),
                                     {kHerkunft, booking.beleg})
                               .isValid();
        if (known) {
            ++*skipped;
            continue;
        }
        BuchungsEingabe entry = BuchungsEingabe::einfach(booking.datum, booking.beleg, booking.text,
                                                         booking.einnahme ? cash : booking.konto,
                                                         booking.einnahme ? booking.konto : cash, booking.betrag,
                                                         booking.steuerschluessel);
        entry.herkunft = kHerkunft;
        // Bookings on the cash account come from the exported cash book itself.
        const FeldFehler reasons = journal.pruefen(entry);
        for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it) {
            if (!it.value().startsWith(QStringLiteral("Die Kasse ist exportiert")))
                fehler->append(QStringLiteral("Zeile %1 (Beleg %2): %3").arg(booking.zeile).arg(booking.beleg, it.value()));
        }
        entries.append(entry);
    }
    if (!fehler->isEmpty())
        return false;
    KontoDB::Transaction transaction(*db);
    for (const BuchungsEingabe& entry : entries) {
        if (journal.nachtragen(entry) == 0) {
            fehler->append(QStringLiteral("Der Beleg %1 konnte nicht gebucht werden.").arg(entry.belegnummer));
            return false;
        }
        ++*added;
    }
    return committed(transaction);
}

EuroType Kassenbuch::bestand(const QDate& tag, QDate* imMinus) const
{
    if (imMinus)
        *imMinus = QDate();
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return EuroType();
    const int year = m_accounts.getSteuerjahr();
    const unsigned cash = unsigned(m_accounts.getKassenkonto());
    EuroType balance = EuroType::fromCents(
        db->value(QStringLiteral("SELECT COALESCE(SUM(Betrag), 0) FROM eurSaldovortrag WHERE Jahr = ? AND Konto = ?"),
                  {year, cash})
            .toLongLong());
    QSqlQuery query = db->query();
    if (!db->exec(query,
                  QStringLiteral("SELECT b.Buchungsdatum, SUM(CASE WHEN z.Haben = 0 THEN z.Betrag ELSE -z.Betrag END) "
                                 "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = z.Buchungsnummer "
                                 "WHERE z.Konto = ? AND b.Buchungsdatum <= ? GROUP BY b.Buchungsdatum ORDER BY b.Buchungsdatum"),
                  {cash, KontoText::iso(tag)}))
        return balance;
    while (query.next()) {
        balance += EuroType::fromCents(query.value(1).toLongLong());
        if (imMinus && !imMinus->isValid() && balance.isNegative())
            *imMinus = KontoText::fromIso(query.value(0).toString());
    }
    return balance;
}

bool Kassenbuch::abschliessen(const QDate& tag, const EuroType& gezaehlt, QString* fehler)
{
    KontoDB* db = m_accounts.bookkeeping();
    QString reason;
    QDate negative;
    const EuroType book = bestand(tag, &negative);
    if (!db || m_accounts.getKassenkonto() == 0)
        reason = QStringLiteral("Die Buchhaltung hat keine Kasse.");
    else if (!m_accounts.isFestschreibungMoeglich(tag))
        reason = QStringLiteral("Der Tag %1 liegt nicht im Buchungsjahr nach dem letzten Abschluss.").arg(KontoText::datum(tag));
    else if (negative.isValid())
        reason = QStringLiteral("Die Kasse war am %1 im Minus. Bitte prüfen Sie die Kassenbuchungen.").arg(KontoText::datum(negative));
    else if (book != gezaehlt)
        reason = QStringLiteral("Der gezählte Bestand von %1 weicht vom Buchbestand von %2 ab.")
                     .arg(KontoText::betrag(gezaehlt), KontoText::betrag(book));
    if (!reason.isEmpty()) {
        if (fehler)
            *fehler = reason;
        return false;
    }
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    if (!db->exec(query, QStringLiteral("INSERT INTO eurKassenabschluss VALUES (NULL, ?, ?, ?)"),
                  {m_accounts.getKassenkonto(), KontoText::iso(tag), gezaehlt.cents()})
        || !committed(transaction))
        return false;
    m_accounts.setFestgeschriebenBis(tag);
    return true;
}

int Kassenbuch::exportieren(Umfang umfang)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    const bool withMasterData = umfang == MitStammdaten;
    if (m_accounts.getKassenkonto() == 0) {
        if (!withMasterData || !Kontenplan(*db).konto(kStandardKasse)) {
            KontoMeldung::hinweis(QStringLiteral("Die Buchhaltung hat noch keine Kasse."));
            return 0;
        }
        m_accounts.setKassenkonto(int(kStandardKasse));
    }
    QDate from;
    QDate to;
    if (umfang == Buchungen
        && !EurModule::current().choosePeriod(QStringLiteral("Export der Kassenbuchungen"), &from, &to))
        return 0;
    const QString path = askFile(KvoServices::AskKind::SaveFile,
                                 withMasterData ? QStringLiteral("Export von Kassen") : QStringLiteral("Export der Kassenbuchungen"));
    if (path.isEmpty() || KvoServices::refuseOpenCaseFile(KvoServices::DialogHelper::mainWidget(), path))
        return 0;
    KvoPlatformApi::WriteError error;
    if (!KvoPlatformApi::UserFile::write(path, schreiben(withMasterData, from, to), &error)) {
        KontoMeldung::fehler(KvoServices::MessageText(QStringLiteral("Das Kassenbuch konnte nicht geschrieben werden. %1"))
                                 .arg(KvoPlatformApi::WholeFileWriter::describe(error))
                                 .withFileName(path));
        return 0;
    }
    if (withMasterData) {
        db->setSetting(QStringLiteral("KasseExportiert"), QStringLiteral("1"));
        KontoGlobal::markKassenbuchRechnungsbuchChanged();
    }
    KontoMeldung::hinweis(KvoServices::MessageText(withMasterData
                                                       ? QStringLiteral("Die Kasse wurde exportiert. Bis Sie sie mit \"Kasse "
                                                                        "freigeben\" zurücknehmen, wird hier nicht auf sie "
                                                                        "gebucht.")
                                                       : QStringLiteral("Die Kassenbuchungen wurden exportiert."))
                              .withFileName(path));
    return 1;
}

int Kassenbuch::importieren(Umfang umfang)
{
    const QString path = askFile(KvoServices::AskKind::OpenFile, umfang == Stammdaten
                                                                     ? QStringLiteral("Kasse importieren")
                                                                     : QStringLiteral("Import der Kassenbuchungen"));
    if (path.isEmpty())
        return 0;
    QFile file(path);
    QStringList fehler;
    Datei datei;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        KontoMeldung::fehler(KvoServices::MessageText(QStringLiteral("Die Datei kann nicht gelesen werden.")).withFileName(path));
        return 0;
    }
    const QString nothing = QStringLiteral("Es wurde nichts übernommen:");
    if (!lesen(file.read(kMaxFileBytes), &datei, &fehler)) {
        zeigeFehler(nothing, fehler, path);
        return 0;
    }
    if (umfang == Stammdaten) {
        if (!stammdatenUebernehmen(datei, &fehler)) {
            zeigeFehler(nothing, fehler);
            return 0;
        }
        KontoMeldung::hinweis(QStringLiteral("Die Stammdaten der Kasse %1 wurden übernommen.").arg(datei.kassenkonto));
        return 1;
    }
    int added = 0;
    int skipped = 0;
    if (!buchungenUebernehmen(datei, &added, &skipped, &fehler)) {
        zeigeFehler(nothing, fehler);
        return 0;
    }
    KontoMeldung::hinweis(QStringLiteral("Es wurden %1 Kassenbuchungen übernommen; %2 lagen schon vor.").arg(added).arg(skipped));
    return added > 0 ? 1 : 0;
}

int Kassenbuch::abschluss()
{
    if (!m_accounts.bookkeeping() || m_accounts.getKassenkonto() == 0) {
        KontoMeldung::hinweis(QStringLiteral("Die Buchhaltung hat noch keine Kasse."));
        return 0;
    }
    QDate day;
    qint64 counted = 0;
    if (!EurModule::current().countCash(&day, &counted))
        return 0;
    QString reason;
    if (!abschliessen(day, EuroType::fromCents(counted), &reason)) {
        KontoMeldung::fehler(KvoServices::MessageText(QStringLiteral("Die Kasse wurde nicht abgeschlossen. %1")).arg(reason));
        return 0;
    }
    KontoMeldung::hinweis(QStringLiteral("Die Kasse ist zum %1 mit %2 abgeschlossen; die Buchungen bis zu diesem Tag sind "
                                         "festgeschrieben.")
                              .arg(KontoText::datum(day), KontoText::betrag(EuroType::fromCents(counted))));
    return 1;
}

int Kassenbuch::freigeben()
{
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db || db->settingInt(QStringLiteral("KasseExportiert")) == 0) {
        KontoMeldung::hinweis(QStringLiteral("Die Kasse ist nicht exportiert."));
        return 0;
    }
    db->setSetting(QStringLiteral("KasseExportiert"), QStringLiteral("0"));
    KontoGlobal::markKassenbuchRechnungsbuchChanged();
    KontoMeldung::hinweis(QStringLiteral("Die Kasse ist freigegeben; Sie können wieder auf sie buchen."));
    return 1;
}
