#pragma once

#include "core/case/projektindex.h"
#include "core/model/besitzertype.h"
#include "core/model/identifikator.h"
#include "interview/formdocument.h"
#include "interview/formularseiten.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DatenBase;
class FormCatalog;
class FormularType;

// One page of a case's form contents: a form of the return for an owner
// (and list entry), a computation, an overview or a page the program makes,
// with what it prints. A page of general annexes holds further pages.
class FormularSeite
{
public:
    FormularSeite() = default;
    FormularSeite(int number, int kind, BesitzerType owner, int entry = 0);

    int number() const { return m_number; }
    // 1 computation, 2 overview, 3 form of the return.
    int kind() const { return m_kind; }
    BesitzerType owner() const { return m_owner; }
    int entry() const { return m_entry; }
    // How view commands name the page: (number, entry, owner, kind, 0, 0).
    Identifikator identifikator() const;
    // An identifier names the page when the numbers are equal and it names
    // no other owner (0 or 3 name any) and no other entry (0 names any).
    bool isNamedBy(const Identifikator& id) const;

    QString dlgPath() const { return m_dlgPath; }
    void setDlgPath(const QString& path) { m_dlgPath = path; }
    const FormDocumentForm& content() const { return m_content; }
    void setContent(const FormDocumentForm& content) { m_content = content; }
    QString title() const { return m_content.title; }

    // The annex pages of a page of general annexes, in order.
    const std::vector<FormularSeite>& anlagen() const { return m_anlagen; }
    // Removes the annex pages of the number; false when there were none.
    bool delAnlage(int number);
    // Adds the page of the number as its form contents make it for this page's
    // owner, after the annexes of lower numbers. The planning records (null
    // when the case has none) and the flags are not read.
    void insertAnlage(int number, const DatenBase* planning, int flags);

private:
    friend class FormularType;

    int m_number = 0;
    int m_kind = 0;
    BesitzerType m_owner = BesitzerKeiner;
    int m_entry = 0;
    QString m_dlgPath;
    FormDocumentForm m_content;
    std::vector<FormularSeite> m_anlagen;
    const FormularType* m_maker = nullptr;
};

// The form contents of a case: what it prints and what the form viewers
// show. Flags belong to the callers (print variants, refresh marks).
class FormularTypeBase
{
public:
    FormularTypeBase() = default;
    FormularTypeBase(const FormularTypeBase&) = delete;
    FormularTypeBase& operator=(const FormularTypeBase&) = delete;
    virtual ~FormularTypeBase();

    // Expires when the contents are gone. The contents of the open case are
    // made anew after a change of the case, an import or an undo; a view that
    // keeps them between events asks this before it reads them.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Whether the contents hold the page of the number with something to print;
    // the two further arguments are not read.
    virtual bool check(int number, int kind, int flag) const;
    // Every page, the forms first, then the general annexes of the
    // taxpayer, the spouse and both.
    virtual QList<const FormularSeite*> allPages() const = 0;
    // The pages the program makes for the view commands (the overviews and
    // the checklist): shown when asked for, never printed with the others.
    virtual QList<const FormularSeite*> madePages() const { return {}; }
    // The page an identifier names, of allPages() or madePages(); null when
    // the contents lack it.
    const FormularSeite* findPage(const Identifikator& id) const;

    // What the forms of the contents call for, per owner (1 the taxpayer's
    // forms and the joint ones, 2 the spouse's and the joint ones, 3 all).
    // The answers come from the program's table of form kinds
    // (formularinhalt.cpp), which holds:
    //   form (dialog path before "[")  kinds
    //   G, S, L                        profit income, profit statement
    //   KONT_PL                        profit statement
    //   UST                            VAT
    //   GEW                            trade tax 1 D, trade tax
    //   AGB, KAP                       receipts to send
    //   AA, AD, N, SA, VOR, AGB, HH    allowed in the simplified return
    //                                  (ESt 1 V); any other form rules it out
    // No form of the catalogue is a §34a or a trade tax 1 A form: those
    // queries answer false.
    // Receipts to send: 1 when a form asks for them, else 0.
    virtual int isBelegeNotwendig(int owner) const;
    virtual bool istEST1Vmoeglich() const;
    virtual bool containsEUR(int owner) const;
    virtual bool containsUST(int owner) const;
    virtual bool contains34A(int owner) const;
    virtual bool containsGST1D(int owner) const;
    virtual bool containsGST1A(int owner) const;
    virtual bool containsGST(int owner) const;
    // A profit statement goes with the return as an attachment: 1, else 0.
    virtual int isFormularAnlagenNotwendig(int& owner) const;
    // Profit income makes the electronic filing, with authentication,
    // compulsory (§ 25 (4) EStG).
    virtual bool istELSTERAbgabeZwingend(int owner) const;
    virtual bool istAuthentifizierteELSTERAbgabeZwingend(int owner) const;
    // Data kinds ELSTER takes: "ESt" always, "EUER", "USt" and "GewSt" when
    // the contents hold such a form.
    virtual bool istDatenartElsterMoeglich(const QString& kind, int owner) const;
    // A form of the return (kind 3) that the contents hold for the owner.
    virtual bool istFormularElsterMoeglich(int& number, int owner) const;
    // More repetitions of the field code than ELSTER takes (the limit the
    // ELSTER library installs with setRepetitionLimit; none installed: no
    // limit). The text is not read.
    virtual bool getMaxMZIUeberschritten(const QString& code, int owner, int& number, const QString& text) const;
    // The most repetitions of a field code; 0 for an unknown code.
    using RepetitionLimit = unsigned (*)(const QString& code);
    static void setRepetitionLimit(RepetitionLimit limit);

    unsigned long getFlags() const { return m_flags; }
    void setFlags(unsigned long flags) { m_flags = flags; }
    void setFlag(unsigned long bits) { m_flags |= bits; }
    void clearFlag(unsigned long bits) { m_flags &= ~bits; }

    // What the printout is called ("Einkommensteuererklärung 2017") and the
    // lines naming the persons.
    QString title() const { return m_title; }
    QStringList headLines() const { return m_headLines; }
    // The pages as a printable document with the copy line; pages without
    // content are left out, and so are the computations in the tax office's
    // copy (it gets the return, never a page headed like a notice).
    FormDocument document(const QList<const FormularSeite*>& pages, const QString& copyLine) const;
    // The copy line of the tax office's copy.
    static QString taxOfficeCopyLine();

protected:
    QString m_title;
    QStringList m_headLines;

private:
    // The kinds (FormKind bits) of the owner's forms that hold something.
    unsigned formKinds(int owner) const;

    unsigned long m_flags = 0;
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>(0);
};

// The form contents of the case in a slot, made from the form catalogue, the
// page table and the case's values as they are when it is made.
class FormularType : public FormularTypeBase
{
public:
    FormularType(ProjektIndex slot, const FormCatalog& catalog, const FormularSeitenTabelle& table);
    // With the program's catalogue and page table.
    explicit FormularType(ProjektIndex slot);
    // Its pages make their annexes through it: it stays where it is.
    FormularType(const FormularType&) = delete;
    FormularType& operator=(const FormularType&) = delete;

    QList<const FormularSeite*> allPages() const override;
    QList<const FormularSeite*> madePages() const override;
    const QList<FormularSeite>& formPages() const { return m_forms; }
    // The page of general annexes of the owner (1, 2 or 3; anything else
    // is 3).
    FormularSeite* AllgAnlagen(int owner);

    // The page of the number for an owner and entry as the contents make
    // it, whether the case has it or not (empty content when not).
    FormularSeite makePage(int number, BesitzerType owner, int entry = 0) const;

    // A page of a person that another part of the program makes: its
    // content for the case and the person (1 taxpayer, 2 spouse), empty
    // when the person has none. Such pages are the person's general
    // annexes while they have content.
    using PersonSeite = std::function<FormDocumentForm(ProjektIndex slot, BesitzerType owner)>;
    static void registerPersonSeite(const QString& source, const PersonSeite& maker);

private:
    FormDocumentForm contentOf(const FormularSeitenTabelle::Row& row, const QString& dlgPath, BesitzerType owner) const;
    FormDocumentForm overview(int besitzer) const;
    FormDocumentForm checklist() const;
    // How the entries of the form's record came ("eingegeben", "übernommen",
    // "vorbelegt"); empty for a page without a record.
    QString entriesState(const QString& dlgPath) const;
    static QHash<QString, PersonSeite>& personSeiten();

    ProjektIndex m_slot;
    const FormCatalog& m_catalog;
    const FormularSeitenTabelle& m_table;
    bool m_withSpouse = false;
    QList<FormularSeite> m_forms;
    FormularSeite m_annexes[3];
    std::vector<FormularSeite> m_made;
};
