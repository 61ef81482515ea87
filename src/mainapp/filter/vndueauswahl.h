#pragma once

#include "core/case/projektindex.h"
#include "gui/links/vnqwebkit.h"

#include <QDialog>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

class Steuer;
class vnDueAuswahlBrowser;
class vnNaviNode;
class vnOptionsDict;
class QCloseEvent;

// The takeover choice: how an earlier case becomes the new case. The
// selection page's links and the preset "Private"/
// "DatenuebernahmeAusProgrammAuswahl" give it.
enum vnDueAuswahlArt : int {
    DueAbbrechen = 0,                 // cancelled: no takeover
    DueAlleRelevantenBeide = 1,       // all relevant data, both persons
    DueAlleRelevantenStpfl = 2,       // ... the taxpayer
    DueAlleRelevantenEhegatte = 3,    // ... the spouse
    DueNurPersoenlicheBeide = 4,      // personal data only, both persons
    DueNurPersoenlicheStpfl = 5,      // ... the taxpayer
    DueNurPersoenlicheEhegatte = 6,   // ... the spouse
    DueTeildatenuebernahme = 7,       // partial takeover (spouses' merge)
    DueAssistent = 8,                 // the takeover wizard
};

// The choice a preset asks for: a partial takeover (7, which a merge of
// spouses' cases leaves behind) or a value outside 0 to 8 asks anew (0).
int vn_dueAuswahlFromPreset(int preset);

// The takeover run: the default slot holds the earlier case (loaded by the
// takeover load, or the open case). It keeps a copy in a free slot, empties
// the default slot and copies the chosen persons' data back, marks the
// navigation's takeover status by the chosen scope, drops what was
// rejected, marks what was taken over (the yellow mark), records the run in
// the case's protocol and properties, and queues the main window's
// "slotDoAfterDatenuebernameDialog()" (not in a test run). With no free
// slot the user learns so and nothing changes. The progress bar counts 9
// steps (11 for the spouse alone), plus the follow-up's 3 outside a test run.
void vn_runDatenuebernahme(int& code);

// Tells the user that no case slot is free for a takeover.
void vn_tellNoFreeTakeoverSlot();

// The taxpayer alone: the spouse's data go, and the personal record no
// longer claims a spouse (joint assessment becomes 4; the data of both
// persons are no longer entered, which the takeover wizard reads too).
void vn_keepTaxpayerOnly(Steuer* steuer);

// Marks every navigation node below the root topics (root null: the tree's
// own root after a rebuild) with a takeover status: personalOnly 1 keeps
// only the nodes of the personal-data topics ("AA..."), else every node but
// the not-relevant ones (never-delete ones stay); the topics "UEBER...",
// "VORB..." and "START..." keep theirs.
void vn_setDueStatusRootNodes(int& personalOnly, vnNaviNode* root);

// Applies a partial takeover's selection ("N", "A" or "M" followed by a
// topic's data path, items separated by ";") to the active case and the
// partner case in other: "N" drops the partner's record, "A" the active
// case's, "M" the partner's where the active case has one of its own; with
// onlyDrops only "N" applies. The personal record, and a path above it,
// never change; other items do nothing. Then the pending merge of the two
// cases is applied (an empty selection too: it was accepted) and the
// navigation is rebuilt.
void vn_applyTeilDueAuswahl(ProjektIndex other, const QString& selection, bool onlyDrops);

// The selection page of a takeover: one of our web pages in the browser,
// whose links give the choice (mode 0, the full takeover) or, in mode 1, the
// partial takeover's selection. The dialog shows the earlier case's
// properties from a dictionary of its own; the open case's properties are
// never touched.
class vnDueAuswahl : public QDialog
{
    Q_OBJECT

public:
    vnDueAuswahl(const QString& path, const QString& title, int* mode, ProjektIndex slot, int* flag,
                 QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~vnDueAuswahl() override;

    int getAuswahl() const { return m_auswahl; }
    // The slot of the earlier case (the partial takeover shows its topics).
    ProjektIndex slot() const { return m_slot; }
    QString getTeilDueAuswahl() const { return m_teilDueAuswahl; }
    // The properties the dialog shows ("falleigenschaften").
    const vnOptionsDict& properties() const { return *m_properties; }
    vnDueAuswahlBrowser* browser() const { return m_browser; }

    // The partial takeover's tree: one row per topic of the earlier case
    // that holds data, two levels (groups vanish without rows), each with
    // the choices "M" (keep the open case's record where it has one), "A"
    // (take the earlier case's) and "N" (leave it). Titles and paths go in
    // as text. Kept as the session option "Private"/
    // "TeildatenuebernahmeHtmlTree" for the page; built with the earlier
    // case in the default slot (under the bar "Erstelle Auswahl . . ."), the
    // open case is back in it afterwards.
    void buildTeilDueHtmlTree();
    QString appendNaviNodeRows(const vnNaviNode* node);
    // The rows of the administration topics ("VERW[B]"), by data path.
    QString appendSonderknoten();
    static QString teilDueHtmlTree();

public slots:
    void setTeilDueAuswahl(QString selection);
    void updatePos(QSize size);
    void showHelp();
    void cancelDialog();
    void teildatenuebernahmeDialog();
    void setInitialUrl();
    void linkClicked(QUrl url);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool isPartial() const { return m_mode == 1; }
    QString formRow(const vnNaviNode* node, const QString& title, const QString& path);
    QString threeChoices(const QString& path);
    // The cell of a choice, remembered as offered.
    QString offer(const QString& cell, char letter, const QString& path);
    // The items of the selection that the tree offered, in their order.
    QString offeredOnly(const QString& selection) const;
    // In client management 1253, with the connector 1306, to the main window.
    void postBackToCaller() const;
    void choose(int code);

    int m_auswahl = DueAbbrechen;
    int m_mode;
    ProjektIndex m_slot;
    QString m_teilDueAuswahl;
    QSet<QString> m_offered;
    std::unique_ptr<vnOptionsDict> m_properties;
    vnDueAuswahlBrowser* m_browser;
};

// The browser of the selection page: "vnaction:///" links become the
// dialog's actions; the page's script reaches it as the window object
// "vnDueAuswahlBrowser".
class vnDueAuswahlBrowser : public VNQWebKit
{
    Q_OBJECT

public:
    explicit vnDueAuswahlBrowser(vnDueAuswahl* parent);

signals:
    void actionLink(QUrl url);
    void geoUpdated(QSize size);
    void teilDueAuswahl(QString selection);

public slots:
    // The partial takeover's tree for the page's script.
    QString teilDueHtmlTree() const;
    void loadPage(QUrl url);
    void setTeilDueAuswahl(QString selection);
    void updateGeo();

protected:
    bool doNotLoadUrl(const QUrl& url) override;
    QVector<QPair<QString, QObject*>> javaScriptWindowObjects() override;
};
