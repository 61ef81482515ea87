#pragma once

#include "core/case/caserevision.h"
#include "core/data/eurotype.h"
#include "core/tax/finanzamt.h"
#include "elster/api/steuerbescheid.h"
#include "elster/notices/bds003.h"
#include "elster/objection/kvoelstereinspruchdata.h"
#include "gui/wizard/kvowizard.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QTime>

class BescheidVariable;
class TSteuer;
class Bds003_;
class ElsterBDS;
class parseStruct;
class vnOptionsDict;

namespace KVO {

// The data of one run of the assessment notice check: whose notice (owner 1
// taxpayer, 2 spouse, 3 both), the notice's figures (date, result, tax
// numbers, objection deadline), the program's result for comparison, the
// notice record of the case (rebuilt from the downloaded notice), the
// check's reason texts and form jumps (product database, slot 8) and the
// choices of the steps. The state of each deviation lives in the notice
// record (Bds003_); this object reads and clears it. The objection letter
// is assembled here too (bescheidpruefungbrief.cpp).
//
// Results are compared signed, as getDifferenz signs them: a refund counts
// positive, a back payment negative, no amount as 0; the program value
// frozen at the first check after a download keeps its sign.
class BescheidpruefungWizardData : public WizardStepsDataInterface
{
    Q_OBJECT

public:
    // The frozen program values (section "FileProperties").
    static const QString kProgrammwertSteuerpflichtiger;
    static const QString kProgrammwertEhegatte;
    static const QString kEinspruchSeparator;

    explicit BescheidpruefungWizardData(const QString& name);
    ~BescheidpruefungWizardData() override;

    void init();
    void reset() override;

    int getBesitzer() const { return m_besitzer; }
    void setBesitzer(int owner) { m_besitzer = owner; }
    // The owner's notice record of the active case; null when there is none.
    Bds003_* getBescheidDatenBase() const;
    bool isBescheidVorhanden() const;
    // Reads the owner's current ELSTER notice into the figures; a missing
    // notice leaves them cleared.
    void loadBescheidDaten();
    // Rebuilds the notice record from the downloaded notice (an earlier
    // check's objections and program values survive).
    void processBescheidDaten();
    // Takes the program's result and freezes it at the first check.
    void updateProgrammwerte();
    // The case moved since the program's figures were taken: takes them
    // again, the result and each notice variable's value now; the check's
    // work stays.
    void followCase();
    // What the program's result says when the computation held at its bound
    // ("nicht genau"); empty while it is exact.
    QString getProgrammHinweis() const;
    ElsterAPI::Steuerbescheid getSteuerbescheid() const;
    void deleteElsterBescheide();
    void initManualBescheidDialog();

    QDate getBescheiddatum() const { return m_bescheiddatum; }
    QDateTime getUebermittlungszeitpunkt() const { return QDateTime(m_uebermittlungsdatum, m_uebermittlungszeit); }
    // The paper form when the ELSTER form converts, else the ELSTER form.
    QString getSteuernummer() const { return m_steuernummer; }
    QString getElsterSteuernummer() const { return m_elsterSteuernummer; }
    // Amounts without sign; the refund flags say which way.
    EuroType getFinanzamtBetrag() const { return m_finanzamtBetrag; }
    bool isFinanzamtErstattung() const { return m_finanzamtErstattung; }
    EuroType getProgrammBetrag() const { return m_programmBetrag; }
    bool isProgrammErstattung() const { return m_programmErstattung; }
    // Signed: refund positive, back payment negative.
    EuroType getGespeicherterProgrammwert() const { return m_gespeicherterProgrammwert; }
    // Notice less program, both signed.
    EuroType getDifferenz() const;
    bool isAktuellAbweichend() const;
    bool isBescheidAbweichend() const;
    bool isGeaenderterBescheid() const { return m_geaenderterBescheid; }
    QDate getEinspruchsfrist() const { return m_einspruchsfrist; }
    // 0 without a deadline; negative once it has passed.
    int getTageBisEinspruchsfrist() const;

    bool isEinspruchsfristanzeigeVerstecken() const { return m_fristVerstecken; }
    void setEinspruchsfristanzeigeVerstecken(bool hide) { m_fristVerstecken = hide; }
    // The suspension request is kept with the case's notice record, so that
    // a later check finds it (the record is made for it when missing).
    bool isAussetzungDerVollziehung() const;
    void setAussetzungDerVollziehung(bool requested);
    int getVersandart() const { return m_versandart; }
    void setVersandart(int kind) { m_versandart = kind; }
    BescheidpruefungPunkte getEinspruchPunkte() const { return m_einspruchPunkte; }
    void setEinspruchPunkte(const BescheidpruefungPunkte& points) { m_einspruchPunkte = points; }
    BescheidpruefungPunkte getGeaenderteProgrammwerte() const { return m_geaenderteProgrammwerte; }
    void setGeaenderteProgrammwerte(const BescheidpruefungPunkte& values) { m_geaenderteProgrammwerte = values; }

    // Whether the program's value now differs from the one at filing;
    // readFlag: the deviation was looked at.
    bool isProgrammwertAbweichend(const QString& variable, bool& readFlag) const;
    // Clears the objection of every point (the read flag stays).
    void resetEinspruchVariablen();
    // An empty record when the variable has no form.
    BescheidpruefungDialogEinsprung getDialogEinsprung(const QString& variable) const;
    // The reason text of a key (the rows of that var whose condition holds,
    // when evaluate), its keyword and model-letter ids. A text that names
    // another row takes that row's text; a circle of such names stops
    // (logged).
    QString getBescheidpruefungstext(const QString& key, QString& keyword, QStringList& ids, bool evaluate);

    int getSteuerKontext() const;
    FinanzamtInfo getFinanzamtInfo() const;
    QString getFinanzamtEmail() const;
    void getPersonenNamen(QString& name1, QString& name2) const;
    void getAbsenderAdresse(QString& strasse, QString& plz, QString& ort) const;
    bool isElsterTestversand() const;
    vnOptionsDict* getOptionsDict() const { return m_options; }

    // The objection letter (bescheidpruefungbrief.cpp): head, "Begin",
    // suspension request, the deviations' text blocks in letter order and
    // "End". With a focus variable that is no objection point yet, its
    // paragraph comes before "End"; entry (may be null) receives the focus
    // variable's entry.
    QVector<BescheidpruefungEinspruchAbsatz> buildEinspruchText(const QString& focusVariable,
                                                               const QString& focusHeading, BescheidVariable** entry);
    QString getBriefkopf(bool addressOnly, bool store);
    QString getBetreffUndAnrede(BescheidpruefungVorlagen& templates);
    QString getAussetzungText() const;
    QString getSchluss(BescheidpruefungVorlagen& templates);
    BescheidpruefungVorlagen getVorlagen(const QString& variable);
    QStringList getMusterbriefIds(const QString& variable);
    // The model letter of a decimal id (any other id gives empty texts).
    QString getMusterbrief(const QString& id, QString& title);
    QMap<QString, QString> getMusterbriefVariablen(int personKind, int personIndex,
                                                   QMap<QString, QString> map) const;
    // Fills the placeholders of a template: the template's macros are
    // expanded first, the case's values go in afterwards as escaped
    // literals, so a value is shown as written and never expanded.
    QString replaceMusterbriefVariablen(const QString& text, bool keepRtf, bool direct);
    // The points by their place in the letter (equal places keep their
    // order), then those without a place.
    BescheidpruefungPunkte getEinspruchPunkteSortiert() const;
    // Bracketed placeholders left in the deviations' texts ("[DATUM]"); with
    // a width, as HTML snippets of about that width.
    QStringList getOffenePlatzhalter(int width) const;
    // The objection for ELSTER; count: the reasons of the deviations.
    kvoElsterEinspruchData buildElsterEinspruchData(int* count);
    QString getPdfDateiname(bool nameOnly, int counter) const;

    // The owner's ELSTER notice being checked (null without one), and the
    // program's values of the tax variables to set beside it.
    static const ElsterBDS* currentNotice(int owner);
    static Bds003_::ProgrammWerte programmWerte(int owner);

private:
    const ElsterBDS* currentNotice() const;
    // The program's result (the owner's partial computation when the
    // spouses file individually); null without a computation.
    TSteuer* programmBerechnung() const;
    static TSteuer* programmBerechnung(int owner);
    void loadDialogEinsprung();
    void loadTexte();
    QString textOf(const QString& key, QString& keyword, QStringList& ids, bool evaluate, QStringList& visiting);
    QString frozenOptionKey() const;
    // Person code of the core's records: 0, 1 or 8.
    int personKind() const;
    // The owner's state (of the person whose notice it is).
    int bundesland() const;
    bool fileJointly() const;

    vnOptionsDict* m_options = nullptr;
    int m_besitzer = 1;
    bool m_fristVerstecken = false;
    bool m_programmErstattung = false;
    EuroType m_programmBetrag;
    EuroType m_gespeicherterProgrammwert;
    bool m_finanzamtErstattung = false;
    EuroType m_finanzamtBetrag;
    QString m_steuernummer;
    QString m_elsterSteuernummer;
    QDate m_uebermittlungsdatum;
    QTime m_uebermittlungszeit;
    QDate m_bescheiddatum;
    QDate m_einspruchsfrist;
    QList<BescheidpruefungText> m_texte;
    QMap<QString, BescheidpruefungDialogEinsprung> m_dialogEinspruenge;
    BescheidpruefungPunkte m_geaenderteProgrammwerte;
    BescheidpruefungPunkte m_einspruchPunkte;
    int m_versandart = 0;
    bool m_geaenderterBescheid = false;
    BuiltRevision m_taken;
};

} // namespace KVO
