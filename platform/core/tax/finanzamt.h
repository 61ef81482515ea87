#pragma once

#include <QList>
#include <QString>

// A tax office of this program (":/taxoffices/finanzaemter.tsv": fictional
// offices, one per state, whose addresses reach no one; the local tax
// office plays them).
struct FinanzamtInfo
{
    QString nummer;      // the four tax-office digits of the ELSTER number
    int bundesland = 0;
    QString name;        // without "Finanzamt"
    QString strasse;
    QString plz;
    QString ort;
    QString telefon;
    QString fax;
    QString email;
    QString internet;
    QString postfach;
    QString postfachPlz;
    QString oeffnungszeiten;

    bool isEmpty() const { return name.isEmpty(); }

    static const QList<FinanzamtInfo>& all();
    // The office of the ELSTER tax number's office digits, else the state's
    // office; an empty record when neither is known.
    static FinanzamtInfo find(const QString& elsterSteuernummer, int bundesland);
    // The office of the four office digits, else the state's office.
    static FinanzamtInfo findByNummer(const QString& nummer, int bundesland);
};

// The four office digits ("9146") of a tax number, in the paper form of the
// state or in the ELSTER form; false (the digits untouched) when it fits
// neither.
bool GetFinanzamtBezirkUnterscheidungAusStNr(const QString& steuernummer, int bundesland, QString& finanzamtsnummer);
