#include "banking/bankstatement.h"

#include "core/text/checkedreader.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

// CAMT.053 (ISO 20022 bank-to-customer statement) of any version: elements
// are found by their local names, so the namespace of the version does not
// matter. Document/BkToCstmrStmt/Stmt holds Id, Acct/Id/IBAN and the entries
// Ntry with Amt (attribute Ccy), CdtDbtInd, RvslInd, Sts, BookgDt, ValDt,
// AcctSvcrRef, AddtlNtryInf and NtryDtls/TxDtls (references, parties,
// agents, RmtInf/Ustrd and RmtInf/Strd/CdtrRefInf/Ref).

namespace {

// The texts of one entry by their path below Ntry ("Amt", "NtryDtls/TxDtls/Refs/EndToEndId").
class EntryTexts
{
public:
    void add(const QString& path, const QString& text) { m_values[path].append(text.trimmed()); }
    QString first(const QString& path) const { return m_values.value(path).value(0); }
    QString firstOf(std::initializer_list<QString> paths) const
    {
        for (const QString& path : paths) {
            if (m_values.contains(path))
                return first(path);
        }
        return QString();
    }
    QStringList all(const QString& path) const { return m_values.value(path); }
    // The first of the paths the schema allows once that the entry holds twice.
    QString twice(std::initializer_list<QString> paths) const
    {
        for (const QString& path : paths) {
            if (m_values.value(path).size() > 1)
                return path;
        }
        return QString();
    }

private:
    QHash<QString, QStringList> m_values;
};

QDate dateOrDateTime(const EntryTexts& texts, const QString& path, QTime* time = nullptr)
{
    const QString date = texts.first(path + QStringLiteral("/Dt"));
    if (!date.isEmpty())
        return QDate::fromString(date, Qt::ISODate);
    const QDateTime dateTime = QDateTime::fromString(texts.first(path + QStringLiteral("/DtTm")), Qt::ISODate);
    if (time && dateTime.isValid())
        *time = dateTime.time();
    return dateTime.date();
}

// Builds the entry; an empty text when it is fine, else why it is left out.
QString makeEntry(const EntryTexts& texts, StatementEntry& entry)
{
    // A picked one of two would be a guess at which the bank meant.
    const QString doubled = texts.twice({QStringLiteral("Amt"), QStringLiteral("CdtDbtInd"), QStringLiteral("RvslInd"),
                                         QStringLiteral("Sts"), QStringLiteral("Sts/Cd"), QStringLiteral("BookgDt/Dt"),
                                         QStringLiteral("BookgDt/DtTm"), QStringLiteral("ValDt/Dt"),
                                         QStringLiteral("ValDt/DtTm"), QStringLiteral("AcctSvcrRef")});
    if (!doubled.isEmpty())
        return QStringLiteral("\"%1\" steht zweimal in der Buchung").arg(doubled);
    const QString status = texts.firstOf({QStringLiteral("Sts"), QStringLiteral("Sts/Cd")});
    if (!status.isEmpty() && status != QLatin1String("BOOK"))
        return QStringLiteral("nicht gebucht (%1)").arg(status);
    // An XML decimal with "." as its point, up to five decimals.
    const QString amountProblem = BankStatementReader::readAmount(texts.first(QStringLiteral("Amt")), QLatin1Char('.'), entry.amount);
    if (!amountProblem.isEmpty())
        return amountProblem;
    const QString indicator = texts.first(QStringLiteral("CdtDbtInd"));
    entry.bookingDate = dateOrDateTime(texts, QStringLiteral("BookgDt"), &entry.bookingTime);
    entry.valueDate = dateOrDateTime(texts, QStringLiteral("ValDt"));
    if (!entry.valueDate.isValid())
        entry.valueDate = entry.bookingDate;
    if ((indicator != QLatin1String("CRDT") && indicator != QLatin1String("DBIT")) || !entry.bookingDate.isValid())
        return QStringLiteral("Richtung oder Datum unlesbar");
    const QString currency = texts.first(QStringLiteral("Amt@Ccy"));
    if (currency.isEmpty())
        return QStringLiteral("der Betrag nennt keine Währung (\"Ccy\")");
    if (currency != QLatin1String("EUR"))
        return QStringLiteral("in %1").arg(currency);

    // The indicator tells which way the money went, reversal or not.
    const bool credit = indicator == QLatin1String("CRDT");
    if (!credit)
        entry.amount = -entry.amount;
    entry.reversal = texts.first(QStringLiteral("RvslInd")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const QString tx = QStringLiteral("NtryDtls/TxDtls/");
    entry.bankReference = texts.firstOf({QStringLiteral("AcctSvcrRef"), tx + QStringLiteral("Refs/AcctSvcrRef")});
    entry.bookingText = texts.first(QStringLiteral("AddtlNtryInf"));
    entry.endToEndId = texts.first(tx + QStringLiteral("Refs/EndToEndId"));
    if (entry.endToEndId == QLatin1String("NOTPROVIDED"))
        entry.endToEndId.clear();
    entry.mandateId = texts.first(tx + QStringLiteral("Refs/MndtId"));
    entry.creditorId = texts.first(tx + QStringLiteral("RltdPties/Cdtr/Id/PrvtId/Othr/Id"));
    const QString party = credit ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
    entry.person = texts.first(tx + QStringLiteral("RltdPties/") + party + QStringLiteral("/Nm"));
    entry.iban = texts.first(tx + QStringLiteral("RltdPties/") + party + QStringLiteral("Acct/Id/IBAN"));
    const QString agent = tx + QStringLiteral("RltdAgts/") + party + QStringLiteral("Agt/FinInstnId/");
    entry.bic = texts.firstOf({agent + QStringLiteral("BIC"), agent + QStringLiteral("BICFI")});
    entry.purpose = texts.all(tx + QStringLiteral("RmtInf/Ustrd"));
    entry.purpose += texts.all(tx + QStringLiteral("RmtInf/Strd/CdtrRefInf/Ref"));
    if (entry.purpose.isEmpty())
        entry.purpose = texts.all(tx + QStringLiteral("AddtlTxInf"));
    return QString();
}

QString declaredEncoding(const QByteArray& content)
{
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    return declaration.match(QString::fromLatin1(content.left(200))).captured(1);
}

} // namespace

StatementParseResult BankStatementReader::parseCamt053(const QByteArray& content)
{
    StatementParseResult result;
    result.format = QStringLiteral("CAMT.053");
    if (content.size() > kMaxFileBytes) {
        result.error = QStringLiteral("Die Datei ist größer als %1 MB.").arg(kMaxFileBytes / (1024 * 1024));
        return result;
    }
    // Without a declaration (a byte-order mark hides one from this look) the
    // text is decoded as the bank wrote it.
    const bool declared = !declaredEncoding(content).isEmpty();
    const QString text = declared ? QString() : decode(content, result.warnings);
    using KvoPlatformApi::CheckedReader;
    if (declared ? !CheckedReader::checkXml(content, kMaxFileBytes, &result.error, CheckedReader::Doctype::Bare)
                 : !CheckedReader::checkXml(text, kMaxFileBytes, &result.error, CheckedReader::Doctype::Bare))
        return result;
    QXmlStreamReader xml;
    if (declared)
        xml.addData(content);
    else
        xml.addData(text);

    QStringList path;       // local names from the root
    int entryDepth = -1;    // depth of the open Ntry, -1 outside
    int entryCount = 0;     // the entries begun so far, to name one
    qint64 entryLine = 0;   // the line the open Ntry begins on
    EntryTexts texts;
    bool sawDocument = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            path.append(name);
            if (path.size() == 2 && name == QLatin1String("BkToCstmrStmt"))
                sawDocument = true;
            if (name == QLatin1String("Stmt") && path.size() == 3) {
                result.statements.append(BankStatement());
            } else if (name == QLatin1String("Ntry") && path.size() == 4 && !result.statements.isEmpty()) {
                entryDepth = path.size();
                texts = EntryTexts();
                ++entryCount;
                entryLine = xml.lineNumber();
            } else if (entryDepth > 0 && name == QLatin1String("Amt") && path.size() == entryDepth + 1) {
                texts.add(QStringLiteral("Amt@Ccy"), xml.attributes().value(QLatin1String("Ccy")).toString());
            }
        } else if (xml.isCharacters() && !xml.isWhitespace() && !result.statements.isEmpty()) {
            BankStatement& statement = result.statements.last();
            const QString text = xml.text().toString();
            if (entryDepth > 0) {
                QStringList below = path.mid(entryDepth);
                below.removeAll(QStringLiteral("Pty"));  // newer versions wrap party names in Pty
                texts.add(below.join(QLatin1Char('/')), text);
            } else if (path.size() == 4 && path.last() == QLatin1String("Id")) {
                statement.statementId = text.trimmed();
            } else if (path.mid(3) == QStringList{QStringLiteral("Acct"), QStringLiteral("Id"), QStringLiteral("IBAN")}) {
                statement.accountIban = text.trimmed();
            }
        } else if (xml.isEndElement()) {
            if (entryDepth > 0 && path.size() == entryDepth) {
                entryDepth = -1;
                StatementEntry entry;
                const QString problem = makeEntry(texts, entry);
                if (problem.isEmpty())
                    result.statements.last().entries.append(entry);
                else
                    result.warnings << QStringLiteral("Buchung %1 (Zeile %2) übergangen: %3").arg(entryCount).arg(entryLine).arg(problem);
            }
            path.removeLast();
        }
    }
    if (xml.hasError()) {
        if (!sawDocument || result.statements.isEmpty()) {
            result.error = QStringLiteral("Die Datei ist kein lesbarer CAMT.053-Kontoauszug (%1).").arg(xml.errorString());
            result.statements.clear();
            return result;
        }
        result.complete = false;
        result.warnings << QStringLiteral("Die Datei bricht ab (%1); %2 vollständige Buchungen gelesen.")
                               .arg(xml.errorString())
                               .arg(result.countEntries());
    } else if (!sawDocument || result.statements.isEmpty()) {
        result.error = QStringLiteral("Die Datei ist kein CAMT.053-Kontoauszug.");
        result.statements.clear();
    }
    return result;
}
