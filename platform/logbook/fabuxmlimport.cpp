#include "logbook/fabuxmlimport.h"

#include "core/text/checkedreader.h"
#include "logbook/fabuarten.h"
#include "logbook/fabudb.h"
#include "logbook/fabulisten.h"
#include "taxcalc/money/cents.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QXmlStreamReader>

namespace {

const QString kRoot = QStringLiteral("MobilesFahrtenbuch");

// A kind outside its table is its entry 0.
int art(const QXmlStreamAttributes& attributes, const QStringList& tabelle)
{
    const int wert = attributes.value(QStringLiteral("art")).toInt();
    return wert >= 0 && wert < tabelle.size() ? wert : 0;
}

QString text(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString().trimmed();
}

QString iso(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

FabuXmlImport FabuXmlImport::read(const QString& path, int jahr, const FabuDB& db)
{
    FabuXmlImport result;
    QByteArray bytes;
    QString problem;
    if (!KvoPlatformApi::CheckedReader::readFile(path, kMaxFileBytes, &bytes, &problem)
        || !KvoPlatformApi::CheckedReader::checkXml(bytes, kMaxFileBytes, &problem,
                                                    KvoPlatformApi::CheckedReader::Doctype::Bare)) {
        result.fehler << problem;
        return result;
    }
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != kRoot) {
        result.fehler << QStringLiteral("Die Datei ist kein Export eines mobilen Fahrtenbuchs (erwartet: <%1>).").arg(kRoot);
        return result;
    }
    const int version = xml.attributes().value(QStringLiteral("version")).toInt();
    if (version != 1) {
        result.fehler << (version > 1 ? QStringLiteral("Die Datei hat das Format %1, das diese Programmversion noch nicht kennt.").arg(version)
                                      : QStringLiteral("Die Datei nennt keine gültige Formatversion."));
        return result;
    }
    const auto fehler = [&result](qint64 line, const QString& text) {
        result.fehler << QStringLiteral("Zeile %1: %2").arg(line).arg(text);
    };
    while (xml.readNextStartElement()) {
        const qint64 line = xml.lineNumber();
        const QXmlStreamAttributes a = xml.attributes();
        const QStringRef name = xml.name();
        if (name == QLatin1String("Fahrzeug")) {
            Fahrzeug fahrzeug{text(a, "kennzeichen"), text(a, "marke"), art(a, FabuArten::fahrzeuge()),
                              a.value(QStringLiteral("kilometerstand")).toLongLong(), false};
            if (fahrzeug.kennzeichen.isEmpty())
                fehler(line, QStringLiteral("Ein Fahrzeug ohne Kennzeichen."));
            fahrzeug.vorhanden = db.value(QStringLiteral("SELECT COUNT(*) FROM fabuFahrzeuge WHERE Kennzeichen = ?"),
                                          {fahrzeug.kennzeichen})
                                     .toInt()
                > 0;
            result.fahrzeuge.append(fahrzeug);
        } else if (name == QLatin1String("Fahrer")) {
            Fahrer fahrer{text(a, "vorname"), text(a, "name"), false};
            if (fahrer.text().isEmpty())
                fehler(line, QStringLiteral("Ein Fahrer ohne Namen."));
            fahrer.vorhanden = db.value(QStringLiteral("SELECT COUNT(*) FROM fabuFahrer WHERE TRIM(Vorname || ' ' || Name) = ?"),
                                        {fahrer.text()})
                                   .toInt()
                > 0;
            result.fahrer.append(fahrer);
        } else if (name == QLatin1String("Fahrt")) {
            const QDateTime ab = QDateTime::fromString(text(a, "abfahrt"), Qt::ISODate);
            const QDateTime an = QDateTime::fromString(text(a, "ankunft"), Qt::ISODate);
            Fahrt fahrt;
            fahrt.line = int(line);
            fahrt.kennzeichen = text(a, "kennzeichen");
            fahrt.fahrer = text(a, "fahrer");
            fahrt.start = text(a, "start");
            fahrt.ziel = text(a, "ziel");
            fahrt.ueber = text(a, "ueber");
            fahrt.partner = text(a, "partner");
            fahrt.zweck = text(a, "zweck");
            fahrt.art = art(a, FabuArten::fahrten());
            fahrt.datumAb = ab.date();
            fahrt.datumAn = an.date();
            fahrt.zeitAb = ab.time().toString(QStringLiteral("hh:mm"));
            fahrt.zeitAn = an.time().toString(QStringLiteral("hh:mm"));
            bool okAb = false, okAn = false;
            fahrt.kmAb = a.value(QStringLiteral("kmAbfahrt")).toLongLong(&okAb);
            fahrt.kmAn = a.value(QStringLiteral("kmAnkunft")).toLongLong(&okAn);
            if (!ab.isValid() || !an.isValid())
                fehler(line, QStringLiteral("Abfahrt und Ankunft müssen als JJJJ-MM-TTThh:mm angegeben werden."));
            else if (ab.date().year() != jahr)
                fehler(line, QStringLiteral("Die Fahrt am %1 liegt nicht im Jahr %2.").arg(ab.date().toString(QStringLiteral("dd.MM.yyyy"))).arg(jahr));
            else if (an < ab)
                fehler(line, QStringLiteral("Die Ankunft liegt vor der Abfahrt."));
            else if (!okAb || !okAn || fahrt.kmAn < fahrt.kmAb)
                fehler(line, QStringLiteral("Der Kilometerstand bei Ankunft liegt unter dem bei Abfahrt."));
            result.fahrten.append(fahrt);
        } else if (name == QLatin1String("Beleg")) {
            Beleg beleg{text(a, "kennzeichen"), text(a, "kostenart"), text(a, "belegnummer"), text(a, "text"),
                        QDate::fromString(text(a, "datum"), Qt::ISODate), 0,
                        a.value(QStringLiteral("steuersatz")).toInt()};
            bool ok = false;
            const double euros = text(a, "betrag").toDouble(&ok);
            const QString beyond = TaxCalc::inputLimitProblem(text(a, "betrag"), euros);
            if (ok && beyond.isEmpty())
                beleg.cent = qRound64(euros * 100);
            if (!beleg.datum.isValid() || beleg.datum.year() != jahr)
                fehler(line, QStringLiteral("Der Beleg hat kein Datum im Jahr %1.").arg(jahr));
            else if (!ok)
                fehler(line, QStringLiteral("Der Betrag \"%1\" ist keine Zahl.").arg(text(a, "betrag")));
            else if (!beyond.isEmpty())
                fehler(line, beyond + QLatin1Char('.'));
            result.belege.append(beleg);
        } else {
            fehler(line, QStringLiteral("Unbekanntes Element <%1>.").arg(name.toString()));
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        result.fehler = QStringList{QStringLiteral("Die Datei ist beschädigt oder unvollständig (Zeile %1: %2).")
                                        .arg(xml.lineNumber())
                                        .arg(xml.errorString())};
        return result;
    }
    // Every trip and receipt names a vehicle of the file or of the logbook.
    const auto bekannt = [&](const QString& kennzeichen) {
        for (const Fahrzeug& fahrzeug : result.fahrzeuge)
            if (fahrzeug.kennzeichen == kennzeichen)
                return true;
        return db.value(QStringLiteral("SELECT COUNT(*) FROM fabuFahrzeuge WHERE Kennzeichen = ?"), {kennzeichen}).toInt() > 0;
    };
    for (Fahrt& fahrt : result.fahrten) {
        if (!bekannt(fahrt.kennzeichen))
            fehler(fahrt.line, QStringLiteral("Das Fahrzeug \"%1\" ist unbekannt.").arg(fahrt.kennzeichen));
        fahrt.vorhandeneId = db.value(QStringLiteral("SELECT t.FahrtID FROM fabuFahrten t JOIN fabuFahrzeuge v ON "
                                                     "v.FahrzeugID = t.FahrzeugID WHERE v.Kennzeichen = ? AND "
                                                     "t.DatumAbfahrt = ? AND t.ZeitAbfahrt = ? AND t.geloescht = 0"),
                                      {fahrt.kennzeichen, iso(fahrt.datumAb), fahrt.zeitAb})
                                 .toLongLong();
    }
    for (const Beleg& beleg : result.belege) {
        if (!bekannt(beleg.kennzeichen))
            result.fehler << QStringLiteral("Beleg %1: Das Fahrzeug \"%2\" ist unbekannt.").arg(beleg.belegnummer, beleg.kennzeichen);
    }
    if (result.fehler.isEmpty() && result.fahrzeuge.isEmpty() && result.fahrten.isEmpty() && result.belege.isEmpty())
        result.fehler << QStringLiteral("Die Datei enthält keine Fahrzeuge, Fahrten oder Belege.");
    return result;
}

int FabuXmlImport::konflikte() const
{
    return int(std::count_if(fahrten.begin(), fahrten.end(), [](const Fahrt& fahrt) { return fahrt.vorhandeneId != 0; }));
}

bool FabuXmlImport::schreiben(FabuDB& db, bool ersetzen, bool mitBelegen, QString* meldung) const
{
    if (!fehler.isEmpty())
        return false;
    FabuDB::Transaction transaction(db);
    QSqlQuery write = db.query();
    const QString heute = iso(QDate::currentDate());
    int neueFahrzeuge = 0, neueFahrer = 0, neueFahrten = 0, ersetzt = 0, uebersprungen = 0, kosten = 0;
    for (const Fahrzeug& fahrzeug : fahrzeuge) {
        if (fahrzeug.vorhanden)
            continue;
        if (!db.exec(write,
                     QStringLiteral("INSERT INTO fabuFahrzeuge VALUES (?, ?, ?, ?, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, ?, 0, 0, '', "
                                    "'', '', '')"),
                     {db.maxKey(QStringLiteral("fabuFahrzeuge"), QStringLiteral("FahrzeugID")) + 1, fahrzeug.kennzeichen,
                      fahrzeug.art, fahrzeug.marke, fahrzeug.kilometerstand}))
            return false;
        ++neueFahrzeuge;
    }
    for (const Fahrer& person : fahrer) {
        if (person.vorhanden)
            continue;
        if (!db.exec(write, QStringLiteral("INSERT INTO fabuFahrer VALUES (?, ?, ?, '', '', '')"),
                     {db.maxKey(QStringLiteral("fabuFahrer"), QStringLiteral("FahrerID")) + 1, person.name, person.vorname}))
            return false;
        ++neueFahrer;
    }
    const auto fahrzeugId = [&db](const QString& kennzeichen) {
        return db.value(QStringLiteral("SELECT FahrzeugID FROM fabuFahrzeuge WHERE Kennzeichen = ?"), {kennzeichen}).toLongLong();
    };
    FabuListen listen(db);
    for (const Fahrt& fahrt : fahrten) {
        if (fahrt.vorhandeneId != 0 && !ersetzen) {
            ++uebersprungen;
            continue;
        }
        const qint64 fahrerId = db.value(QStringLiteral("SELECT FahrerID FROM fabuFahrer WHERE TRIM(Vorname || ' ' || Name) = ?"),
                                         {fahrt.fahrer})
                                    .toLongLong();
        const QVariantList werte{fahrzeugId(fahrt.kennzeichen), fahrerId, fahrt.art, fahrt.start, fahrt.ziel, fahrt.ueber,
                                 fahrt.partner, fahrt.zweck, iso(fahrt.datumAb), fahrt.zeitAb, fahrt.kmAb, iso(fahrt.datumAn),
                                 fahrt.zeitAn, fahrt.kmAn};
        if (fahrt.vorhandeneId != 0) {
            if (!db.exec(write,
                         QStringLiteral("UPDATE fabuFahrten SET FahrzeugID = ?, FahrerID = ?, Art = ?, Start = ?, Ziel = ?, "
                                        "Ueber = ?, Geschaeftspartner = ?, Zweck = ?, DatumAbfahrt = ?, ZeitAbfahrt = ?, "
                                        "KilometerstandAbfahrt = ?, DatumAnkunft = ?, ZeitAnkunft = ?, "
                                        "KilometerstandAnkunft = ?, LetzteAenderung = ? WHERE FahrtID = ?"),
                         werte + QVariantList{heute, fahrt.vorhandeneId}))
                return false;
            ++ersetzt;
        } else {
            if (!db.exec(write, QStringLiteral("INSERT INTO fabuFahrten VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                         QVariantList{db.maxKey(QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID")) + 1} + werte
                             + QVariantList{heute, heute}))
                return false;
            ++neueFahrten;
        }
        listen.ausFahrt(fahrt.start, fahrt.ziel, fahrt.ueber, fahrt.partner, fahrt.zweck, fahrt.kmAn - fahrt.kmAb);
    }
    if (mitBelegen) {
        for (const Beleg& beleg : belege) {
            qint64 art = db.value(QStringLiteral("SELECT KostenartID FROM fabuKostenarten WHERE Bezeichnung = ?"),
                                  {beleg.kostenart})
                             .toLongLong();
            if (art == 0 && !beleg.kostenart.isEmpty()) {
                art = db.maxKey(QStringLiteral("fabuKostenarten"), QStringLiteral("KostenartID")) + 1;
                if (!db.exec(write, QStringLiteral("INSERT INTO fabuKostenarten VALUES (?, ?, ?, 0)"),
                             {art, beleg.kostenart, beleg.steuersatz}))
                    return false;
            }
            if (!db.exec(write, QStringLiteral("INSERT INTO fabuKosten VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '')"),
                         {db.maxKey(QStringLiteral("fabuKosten"), QStringLiteral("KostenID")) + 1, fahrzeugId(beleg.kennzeichen),
                          iso(beleg.datum), art, beleg.belegnummer, beleg.text, beleg.cent, beleg.steuersatz}))
                return false;
            ++kosten;
        }
    }
    if (!transaction.commit())
        return false;
    *meldung = QStringLiteral("Übernommen: %1 neue Fahrzeuge, %2 neue Fahrer, %3 neue Fahrten, %4 ersetzte Fahrten, "
                              "%5 Kosten. Übersprungen: %6 Fahrten, die das Fahrtenbuch schon enthält.")
                   .arg(neueFahrzeuge)
                   .arg(neueFahrer)
                   .arg(neueFahrten)
                   .arg(ersetzt)
                   .arg(kosten)
                   .arg(uebersprungen);
    return true;
}
