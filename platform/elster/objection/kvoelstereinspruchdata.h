#pragma once

#include <QDate>
#include <QList>
#include <QString>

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

// An objection against an assessment notice as ELSTER takes it: whose
// notice (owner 1 taxpayer, 2 spouse, 3 both), its ELSTER tax number and
// date, the reasons in letter order and whether the suspension of
// enforcement is requested. Its preview and sending belong to the filing.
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

private:
    int m_owner = 0;
    QString m_steuernummer;
    QDate m_bescheiddatum;
    QList<ElsterAPI::BegruendungItem> m_begruendungen;
    bool m_aussetzung = false;
};
