#pragma once

#include "core/case/projektindex.h"
#include "elster/api/elsterjsonrecords.h"
#include "elster/api/steuerbescheid.h"
#include "elster/preview/kvoelsterjahressteueritem.h"
#include "elster/preview/kvoelsterprintresult.h"
#include "interview/formdocument.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <memory>

class FormCatalog;
class PersonenList;

// The annual return of one owner (1 taxpayer, 2 spouse, 3 both jointly) as
// it is previewed, printed or filed: the forms chosen (dialog paths of the
// form catalogue) with the values the case holds in them at construction,
// and the flags of the filing. Forms without any value are left out.
class kvoElsterJahressteuerData
{
public:
    kvoElsterJahressteuerData(ProjektIndex slot, int besitzer, const QStringList& dlgPaths, bool authentifiziert,
                              bool besitzerDaten, bool vollstaendig, bool beideAbgabe,
                              const ElsterAPI::SteuerbescheidRequest& request,
                              const FormCatalog& catalog);
    kvoElsterJahressteuerData(ProjektIndex slot, int besitzer, const QStringList& dlgPaths, bool authentifiziert,
                              bool besitzerDaten, bool vollstaendig, bool beideAbgabe,
                              const ElsterAPI::SteuerbescheidRequest& request);

    // The return the records give (a developer's test data: later records'
    // values win), for the case in the slot; its document lists the values
    // by the data path of their record and field, without the case's values.
    kvoElsterJahressteuerData(const QList<ElsterAPI::JahressteuerData>& records, ProjektIndex slot, int besitzer);

    // A return of another ELSTER data type (EPA_::ElsterSteuerart: 7 a VAT
    // advance declaration, 8 its permanent extension) of the taxpayer's
    // business (owner 1), filed signed and without a notice: the document
    // "<title>" with the one form, and the values it files.
    kvoElsterJahressteuerData(ProjektIndex slot, int dataType, const QString& title, const FormDocumentForm& form,
                              const QMap<QString, QString>& values);

    // The forms of the catalogue that hold values of the owner's return, as
    // dialog paths, in the catalogue's order (the selection when the user
    // chose nothing else): owner 1 the taxpayer's forms and those of both,
    // 2 the spouse's and those of both, 3 all.
    static QStringList formsWithData(ProjektIndex slot, int besitzer, const FormCatalog& catalog);
    static QStringList formsWithData(ProjektIndex slot, int besitzer);

    // No form with a value: nothing to show or file.
    bool isEmpty() const { return m_document.forms.isEmpty(); }
    // The ELSTER data type (EPA_::ElsterSteuerart); the income-tax return
    // unless made as another.
    int dataType() const { return m_dataType; }
    // The forms the document shows, as dialog paths (none for a return of
    // another data type or from records).
    const QStringList& dlgPaths() const { return m_dlgPaths; }
    ProjektIndex slot() const { return m_slot; }
    int getBesitzer() const { return m_besitzer; }
    int taxYear() const { return m_taxYear; }
    bool isAuthentifiziert() const { return m_authentifiziert; }
    void setAuthentifiziert(bool authentifiziert) { m_authentifiziert = authentifiziert; }
    bool hasBesitzerDaten() const { return m_besitzerDaten; }
    void setBesitzerDaten(bool besitzerDaten) { m_besitzerDaten = besitzerDaten; }
    bool isVollstaendig() const { return m_vollstaendig; }
    bool isBeideAbgabe() const { return m_beideAbgabe; }
    ElsterAPI::SteuerbescheidRequest getSteuerbescheidRequest() const { return m_request; }
    void setBescheidrueck(const ElsterAPI::SteuerbescheidRequest& request) { m_request = request; }

    // The returns of the last e-filing call (one per return it filed), with
    // what the preview and the reception answered for each.
    QList<kvoElsterJahressteuerItem> getItemList() const { return m_items; }
    void setItemList(const QList<kvoElsterJahressteuerItem>& items) { m_items = items; }
    // What the last print left (none before a print); copies share it.
    std::shared_ptr<kvoElsterPrintResult> getPrintResult() const { return m_printResult; }
    void setPrintResult(std::shared_ptr<kvoElsterPrintResult> result) { m_printResult = std::move(result); }

    // The return as a document: "Einkommensteuererklärung <year>", the
    // persons with their identification numbers, then the forms.
    const FormDocument& document() const { return m_document; }
    // The values of the forms by the data path of their field (input fields
    // only, in the stored text form of their type): what a filing files.
    const QMap<QString, QString>& values() const { return m_values; }
    // The identification number of the filing person (the taxpayer's for a
    // joint return), the persons of the return with their numbers and the
    // tax number as entered.
    QString holderIdNr() const { return m_holderIdNr; }
    const QList<QPair<QString, QString>>& persons() const { return m_persons; }
    QString steuernummer() const { return m_steuernummer; }

    // A name for the return's file: "Einkommensteuererklaerung2017_<name>"
    // ("UStVoranmeldung2017_<name>", "Dauerfristverlaengerung2017_<name>").
    QString fileBaseName() const;

private:
    // The persons of the owner's return with their numbers, the holder's
    // number, the tax number and the name of the file.
    void takePersons(const PersonenList& persons, int besitzer);

    ProjektIndex m_slot;
    int m_besitzer;
    int m_dataType;
    int m_taxYear = 0;
    bool m_authentifiziert = false;
    bool m_besitzerDaten = false;
    bool m_vollstaendig = false;
    bool m_beideAbgabe = false;
    ElsterAPI::SteuerbescheidRequest m_request;
    QList<kvoElsterJahressteuerItem> m_items;
    std::shared_ptr<kvoElsterPrintResult> m_printResult;
    FormDocument m_document;
    QStringList m_dlgPaths;
    QString m_lastName;
    QMap<QString, QString> m_values;
    QString m_holderIdNr;
    QList<QPair<QString, QString>> m_persons;
    QString m_steuernummer;
};
