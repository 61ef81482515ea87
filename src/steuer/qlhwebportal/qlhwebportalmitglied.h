#pragma once

#include "imports/plh/diffdata.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class QDomNode;
class Steuer;

// One member of the association's web portal: a flat record of text fields
// by key, whether read from the portal's answer or collected from the case.
// Keys iterate (and go into a request) in the order of their character codes.
class KVO_QlhWebPortalMitglied
{
public:
    // The 30 field keys.
    static const QString MGNr, RNr, Anrede, Titel, NName, VName, Geb, Str, PLZ, Ort, Tel, EMail, StID, BInh,
        BKto, BInst, BBLZ, BIBAN, BBIC, StNr, FAmt, AnredeP, TitelP, NNameP, VNameP, GebP, StIDP, StNrP, BMG, VV;

    // From an "MG" element of an answer: the exchanged keys only, salutations
    // other than "Herr" and "Frau" and dates not of the form dd.mm.yyyy empty.
    static KVO_QlhWebPortalMitglied fromXml(const QDomNode& element);
    // The member as the case holds it; empty without a case.
    static KVO_QlhWebPortalMitglied fromFall(Steuer* steuer);

    // The request document with this member; empty, with the text for the
    // user in *missing, when a mandatory field is missing; empty at once
    // without missing.
    QString toExportXml(QString* missing) const;
    // The lookup request for this member's number.
    QString toLookupRequest() const;
    // forFilter: "number surname first name"; else "number - surname, first
    // name"; "<leer>" for a missing number. Null for an empty member.
    QString toDisplayText(bool forFilter) const;

    // Null when the key is absent.
    QString value(const QString& key) const { return m_values.value(key); }
    // Only for the 30 keys; false (nothing set) for any other.
    bool setValue(const QString& key, const QString& value);
    bool isEmpty() const { return m_values.isEmpty(); }
    QList<QString> keys() const { return m_values.keys(); }

    bool operator==(const KVO_QlhWebPortalMitglied& other) const { return m_values == other.m_values; }

private:
    QMap<QString, QString> m_values;
};

// Key -> caption (30 keys).
const QMap<QString, QString>& vn_qlhFieldCaptions();
// Key -> record path of the case (the 26 exchanged keys).
const QMap<QString, QString>& vn_qlhFieldRecords();
// Key -> variable of the case (the 26 exchanged keys); the tax number and
// tax office are the first person's own when the case holds one, else both
// persons' common ones.
QMap<QString, QString> vn_qlhFieldVariables(Steuer* steuer);

// The lookup request: one "MG" with the member number when there is one;
// empty when both numbers are empty (the reference number is not sent).
QString vn_qlhRequestOneField(const QString& memberNumber, const QString& referenceNumber);
// The lookup request for the portal numbers of the case's taxpayer.
QString vn_qlhLookupRequestFromFall(Steuer* steuer);
// Every non-empty member of an answer, in document order; none for an answer
// that is not well-formed.
QList<KVO_QlhWebPortalMitglied> vn_qlhReadMitgliedListe(const QString& answer);
// The fields whose trimmed values differ (the reference number never), with
// the portal member's value first and the case member's second.
DiffDataMap vn_qlhCollectDifferences(const KVO_QlhWebPortalMitglied& portal, const KVO_QlhWebPortalMitglied& fall);

// The taxpayer's first name and surname joined by one blank (the blank only
// between two non-empty parts); none without a taxpayer record.
std::optional<QString> vn_qlhTaxpayerName(Steuer* steuer);
