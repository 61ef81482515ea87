#include "bank/statementwriter.h"

#include "banking/iban.h"

#include <QXmlStreamWriter>

namespace {

EuroType closingBalance(const BankStatement& statement, const EuroType& opening)
{
    EuroType balance = opening;
    for (const StatementEntry& entry : statement.entries)
        balance += entry.amount;
    return balance;
}

QDate lastDate(const BankStatement& statement)
{
    return statement.entries.isEmpty() ? statement.openingDate : statement.entries.last().bookingDate;
}

void writeBalance(QXmlStreamWriter& xml, const char* code, const EuroType& amount, const QDate& date)
{
    xml.writeStartElement(QStringLiteral("Bal"));
    xml.writeStartElement(QStringLiteral("Tp"));
    xml.writeStartElement(QStringLiteral("CdOrPrtry"));
    xml.writeTextElement(QStringLiteral("Cd"), QLatin1String(code));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Amt"));
    xml.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    xml.writeCharacters(amount.abs().getText(2, EuroType::Plain));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("CdtDbtInd"), amount.isNegative() ? QStringLiteral("DBIT") : QStringLiteral("CRDT"));
    xml.writeStartElement(QStringLiteral("Dt"));
    xml.writeTextElement(QStringLiteral("Dt"), date.toString(Qt::ISODate));
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeEntry(QXmlStreamWriter& xml, const StatementEntry& entry)
{
    const bool credit = !entry.amount.isNegative();
    xml.writeStartElement(QStringLiteral("Ntry"));
    xml.writeStartElement(QStringLiteral("Amt"));
    xml.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    xml.writeCharacters(entry.amount.abs().getText(2, EuroType::Plain));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("CdtDbtInd"), credit ? QStringLiteral("CRDT") : QStringLiteral("DBIT"));
    if (entry.reversal)
        xml.writeTextElement(QStringLiteral("RvslInd"), QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("Sts"), QStringLiteral("BOOK"));
    xml.writeStartElement(QStringLiteral("BookgDt"));
    xml.writeTextElement(QStringLiteral("Dt"), entry.bookingDate.toString(Qt::ISODate));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ValDt"));
    xml.writeTextElement(QStringLiteral("Dt"), entry.valueDate.toString(Qt::ISODate));
    xml.writeEndElement();
    if (!entry.bankReference.isEmpty())
        xml.writeTextElement(QStringLiteral("AcctSvcrRef"), entry.bankReference);
    xml.writeStartElement(QStringLiteral("NtryDtls"));
    xml.writeStartElement(QStringLiteral("TxDtls"));
    xml.writeStartElement(QStringLiteral("Refs"));
    xml.writeTextElement(QStringLiteral("EndToEndId"), entry.endToEndId.isEmpty() ? QStringLiteral("NOTPROVIDED") : entry.endToEndId);
    if (!entry.mandateId.isEmpty())
        xml.writeTextElement(QStringLiteral("MndtId"), entry.mandateId);
    xml.writeEndElement();
    const QString party = credit ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
    xml.writeStartElement(QStringLiteral("RltdPties"));
    xml.writeStartElement(party);
    xml.writeTextElement(QStringLiteral("Nm"), entry.person);
    xml.writeEndElement();
    if (!entry.iban.isEmpty()) {
        xml.writeStartElement(party + QStringLiteral("Acct"));
        xml.writeStartElement(QStringLiteral("Id"));
        xml.writeTextElement(QStringLiteral("IBAN"), entry.iban);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    if (!entry.bic.isEmpty()) {
        xml.writeStartElement(QStringLiteral("RltdAgts"));
        xml.writeStartElement(party + QStringLiteral("Agt"));
        xml.writeStartElement(QStringLiteral("FinInstnId"));
        xml.writeTextElement(QStringLiteral("BIC"), entry.bic);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("RmtInf"));
    for (const QString& line : entry.purpose)
        xml.writeTextElement(QStringLiteral("Ustrd"), line);
    xml.writeEndElement();
    xml.writeEndElement();  // TxDtls
    xml.writeEndElement();  // NtryDtls
    xml.writeTextElement(QStringLiteral("AddtlNtryInf"), entry.bookingText);
    xml.writeEndElement();
}

// "?nn" subfields of at most 27 characters.
QString subfields(int first, int last, const QString& text)
{
    QString result;
    for (int at = 0, code = first; at < text.size() && code <= last; at += 27, ++code)
        result += QStringLiteral("?%1%2").arg(code, 2, 10, QLatin1Char('0')).arg(text.mid(at, 27));
    return result;
}

// MT940 lines hold at most 65 characters; longer fields go on in the next lines.
QString wrapped(const QString& field)
{
    QString result;
    for (int at = 0; at < field.size(); at += 65)
        result += field.mid(at, 65) + QStringLiteral("\r\n");
    return result;
}

QString mtAmount(const EuroType& amount)
{
    return amount.abs().getText(2, 0);
}

QString mtBalance(const EuroType& amount, const QDate& date)
{
    return QStringLiteral("%1%2EUR%3").arg(amount.isNegative() ? QStringLiteral("D") : QStringLiteral("C"),
                                           date.toString(QStringLiteral("yyMMdd")), mtAmount(amount));
}

} // namespace

QByteArray StatementWriter::camt053(const BankStatement& statement, const EuroType& openingBalance)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"));
    xml.writeStartElement(QStringLiteral("Document"));
    xml.writeStartElement(QStringLiteral("BkToCstmrStmt"));
    xml.writeStartElement(QStringLiteral("GrpHdr"));
    xml.writeTextElement(QStringLiteral("MsgId"), statement.statementId);
    xml.writeTextElement(QStringLiteral("CreDtTm"), QDateTime(lastDate(statement), QTime(23, 0)).toString(Qt::ISODate));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Stmt"));
    xml.writeTextElement(QStringLiteral("Id"), statement.statementId);
    xml.writeStartElement(QStringLiteral("Acct"));
    xml.writeStartElement(QStringLiteral("Id"));
    xml.writeTextElement(QStringLiteral("IBAN"), statement.accountIban);
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    xml.writeEndElement();
    writeBalance(xml, "OPBD", openingBalance, statement.openingDate);
    writeBalance(xml, "CLBD", closingBalance(statement, openingBalance), lastDate(statement));
    for (const StatementEntry& entry : statement.entries)
        writeEntry(xml, entry);
    xml.writeEndDocument();
    return out;
}

QByteArray StatementWriter::mt940(const BankStatement& statement, const EuroType& openingBalance)
{
    const QString bankCode = Iban::germanBankCode(statement.accountIban);
    QString text;
    text += QStringLiteral(":20:%1\r\n").arg(statement.statementId.left(16));
    text += QStringLiteral(":25:%1\r\n").arg(bankCode.isEmpty() ? statement.accountIban
                                                                 : bankCode + QLatin1Char('/') + Iban::germanAccountNumber(statement.accountIban));
    text += QStringLiteral(":28C:%1/001\r\n").arg(statement.openingDate.month(), 5, 10, QLatin1Char('0'));
    text += QStringLiteral(":60F:%1\r\n").arg(mtBalance(openingBalance, statement.openingDate));
    for (const StatementEntry& entry : statement.entries) {
        QString mark = entry.amount.isNegative() ? QStringLiteral("D") : QStringLiteral("C");
        if (entry.reversal)
            mark = entry.amount.isNegative() ? QStringLiteral("RC") : QStringLiteral("RD");
        text += wrapped(QStringLiteral(":61:%1%2%3%4NTRFNONREF%5")
                            .arg(entry.valueDate.toString(QStringLiteral("yyMMdd")),
                                 entry.bookingDate.toString(QStringLiteral("MMdd")), mark, mtAmount(entry.amount),
                                 entry.bankReference.isEmpty() ? QString() : QStringLiteral("//") + entry.bankReference.left(16)));
        QString purpose;
        if (!entry.endToEndId.isEmpty())
            purpose += QStringLiteral("EREF+") + entry.endToEndId;
        if (!entry.mandateId.isEmpty())
            purpose += QStringLiteral("MREF+") + entry.mandateId;
        purpose += QStringLiteral("SVWZ+") + entry.purpose.join(QLatin1Char(' '));
        QString details = QStringLiteral("%1?00%2").arg(entry.amount.isNegative() ? QStringLiteral("105") : QStringLiteral("166"),
                                                        entry.bookingText);
        details += subfields(20, 29, purpose);
        if (!entry.bic.isEmpty())
            details += QStringLiteral("?30") + entry.bic;
        if (!entry.iban.isEmpty())
            details += QStringLiteral("?31") + entry.iban;
        details += subfields(32, 33, entry.person);
        text += wrapped(QStringLiteral(":86:") + details);
    }
    text += QStringLiteral(":62F:%1\r\n-\r\n").arg(mtBalance(closingBalance(statement, openingBalance), lastDate(statement)));
    return text.toUtf8();
}

namespace {

QString purposeOf(const StatementEntry& entry)
{
    return entry.purpose.join(QLatin1Char(' ')).simplified();
}

QString quotedCsv(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One line of a QIF field: line breaks would end the field.
QString qifText(const QString& text)
{
    return QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

} // namespace

QByteArray StatementWriter::csv(const QVector<BankStatement>& statements)
{
    QString out = QStringLiteral("Buchungstag;Valuta;Betrag;Währung;Auftraggeber/Empfänger;Verwendungszweck;Buchungstext\n");
    for (const BankStatement& statement : statements)
        for (const StatementEntry& entry : statement.entries)
            out += QStringLiteral("%1;%2;%3;EUR;%4;%5;%6\n")
                       .arg(entry.bookingDate.toString(QStringLiteral("dd.MM.yyyy")),
                            entry.valueDate.toString(QStringLiteral("dd.MM.yyyy")), entry.amount.getText(2, EuroType::Grouped),
                            quotedCsv(entry.person), quotedCsv(purposeOf(entry)), quotedCsv(entry.bookingText));
    return out.toUtf8();
}

QByteArray StatementWriter::qif(const QVector<BankStatement>& statements)
{
    QString out = QStringLiteral("!Type:Bank\n");
    for (const BankStatement& statement : statements)
        for (const StatementEntry& entry : statement.entries)
            out += QStringLiteral("D%1\nT%2\nP%3\nM%4\n^\n")
                       .arg(entry.bookingDate.toString(QStringLiteral("dd.MM.yyyy")),
                            entry.amount.getText(2, EuroType::Plain), qifText(entry.person), qifText(purposeOf(entry)));
    return out.toUtf8();
}
