#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace ElsterAPI {

// One reason of an objection filed through ELSTER: its heading ("Allgemein",
// the title of a deviation, "Abschluss") and its text (HTML).
struct BegruendungItem
{
    QString titel;
    QString text;

    bool operator==(const BegruendungItem& o) const { return titel == o.titel && text == o.text; }
};

} // namespace ElsterAPI

// One PDF of a filing's preview or printout: its file and its title.
struct kvoElsterPDFPrintItem
{
    QString pdfDateiname;
    QString titel;

    bool operator==(const kvoElsterPDFPrintItem& o) const { return pdfDateiname == o.pdfDateiname && titel == o.titel; }
};

// An objection against an assessment notice as ELSTER takes it: whose
// notice (owner 1 taxpayer, 2 spouse, 3 both), its ELSTER tax number and
// date, the reasons in letter order and whether the suspension of
// enforcement is requested. Its preview and sending belong to the filing
// (kvoElsterTaxCore, kvoElsterTaxGui): they leave here the preview's PDFs
// and the error lines of a preview or send that failed.
class kvoElsterEinspruchData
{
public:
    kvoElsterEinspruchData() = default;
    kvoElsterEinspruchData(int owner, const QString& steuernummer, const QDate& bescheiddatum,
                           const QList<ElsterAPI::BegruendungItem>& begruendungen, bool aussetzung)
        : m_owner(owner), m_steuernummer(steuernummer), m_bescheiddatum(bescheiddatum),
          m_begruendungen(begruendungen), m_aussetzung(aussetzung)
    {
    }

    int getBesitzer() const { return m_owner; }
    QString getSteuernummer() const { return m_steuernummer; }
    QDate getBescheiddatum() const { return m_bescheiddatum; }
    QList<ElsterAPI::BegruendungItem> getBegruendungen() const { return m_begruendungen; }
    bool isAussetzungDerVollziehung() const { return m_aussetzung; }

    // The transfer ticket of the filing whose notice the objection answers.
    QString getBescheidTicket() const { return m_bescheidTicket; }
    void setBescheidTicket(const QString& ticket) { m_bescheidTicket = ticket; }
    // A test send: the office takes it but does not process it.
    bool isTestversand() const { return m_testversand; }
    void setTestversand(bool test) { m_testversand = test; }

    QList<kvoElsterPDFPrintItem> getPreviewPDFItemList() const { return m_previewItems; }
    void setPreviewPDFItemList(const QList<kvoElsterPDFPrintItem>& items) { m_previewItems = items; }
    QStringList getErrorLines() const { return m_errorLines; }
    void setErrorLines(const QStringList& lines) { m_errorLines = lines; }

private:
    int m_owner = 0;
    QString m_steuernummer;
    QDate m_bescheiddatum;
    QList<ElsterAPI::BegruendungItem> m_begruendungen;
    bool m_aussetzung = false;
    QString m_bescheidTicket;
    bool m_testversand = false;
    QList<kvoElsterPDFPrintItem> m_previewItems;
    QStringList m_errorLines;
};
