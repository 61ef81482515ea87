#pragma once

#include <QString>

class Steuer;
class QSqlDatabase;

// The block that names whose case is open in client management (the
// window's property "MandantText"): name, client number, telephone and tax
// number, from the case and from the client's row of the client database.
//
// Fields read: the person record "Aa_[M]\Aa0001_" (aa1_Mandantennummer,
// aa1_Vorname, aa1_Name, aa1_Telefon); the taxpayer's tax number
// ad31_Steuernummer.Beide of "Ad_[M]\Ad0031_"; without a person record the
// accounts' master record "Kont_[M]\Stamm001_[0]" (st1_Firma, else
// st1_VornameUnternehmer and st1_NachnameUnternehmer; st1_Telefon); the row
// of "PersData" whose MandantNr is the current client (aa1_Mandantennummer,
// VornameMG, NameMG, TelefonMG, SteuernummerMG).
class ClientCaption
{
public:
    struct Fields
    {
        QString name;
        QString clientNumber;
        QString telephone;
        QString taxNumber;
    };

    // The block of the mode: client management (not the help association's
    // edition) builds it; otherwise the connector's client info when it is
    // connected, else empty. Rebuilt on every call.
    static QString text();

    // The fields of the case (null: none).
    static Fields fromCase(Steuer* steuer);
    // Fills what the client's row has and the case left empty; the client
    // number always comes from the row. False without a row.
    static bool addClientRow(Fields& fields, QSqlDatabase& database, unsigned clientNumber);
    // The HTML block; the values are shown as written (escaped).
    static QString block(const Fields& fields);
};
