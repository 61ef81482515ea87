#pragma once

#include "core/data/datentabelle.h"
#include "gui/dialogs/dbdialog.h"

#include <QWidget>

#include <functional>
#include <memory>

class DatenEditor;
class DatenTabellenModell;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

// One table (of the bookkeeping or the logbook) in a window: the list (model and a view that
// only shows), the choice of a filtered table, and for an editable table
// the fields of the chosen record with "Neu", "Speichern" and "Löschen".
// Windows add buttons of their own. As the data source of its dialog it is
// "editing" (status 1) while the fields hold changes not stored.
class DatenTabellenPanel : public QWidget, public DBDataSource
{
    Q_OBJECT

public:
    DatenTabellenPanel(std::unique_ptr<DatenTabelle> tabelle, QWidget* parent = nullptr);
    ~DatenTabellenPanel() override;

    DatenTabelle& tabelle() const { return *m_tabelle; }
    DatenEditor* editor() const { return m_editor; }
    QTableView* view() const { return m_view; }
    DatenTabellenModell* modell() const { return m_model; }
    // The record chosen in the list; 0 when none (or a new one is entered).
    qint64 aktuelleId() const { return m_id; }
    void waehle(qint64 id);

    // A button of the window's own below the list; the function gets the
    // chosen record.
    QPushButton* addAktion(const QString& text, const std::function<void(qint64 id)>& action);

    // Stores the fields when they changed; false (reasons at the fields)
    // when refused.
    bool speichernWennGeaendert();
    bool speichern();
    // Before the case is left: stores the fields when they changed; a
    // refusal names its first field, and the user corrects it (false) or
    // gives the entries up (true; the chosen record shows again).
    bool behalteVorDemVerlassen();
    // Shows the chosen record's stored values again (the entries dropped).
    void verwerfen() { zeigeAuswahl(); }
    void neu();
    void loeschen();

    void Requery() override;
    int GetStatus() const override;

signals:
    // A record was stored or removed.
    void gespeichert();

private:
    void zeigeAuswahl();
    // Stores the fields; the reasons of a refusal, shown at the fields.
    FeldFehler speichereFelder();

    std::unique_ptr<DatenTabelle> m_tabelle;
    DatenTabellenModell* m_model;
    QTableView* m_view = nullptr;
    QComboBox* m_filter = nullptr;
    DatenEditor* m_editor = nullptr;
    QScrollArea* m_scroll = nullptr;  // around the editor
    QWidget* m_buttons = nullptr;
    qint64 m_id = 0;
};

// The entries the panel refused to store, as leaving the window asks about
// them (zWinDialog::refusedEntries); empty when it refused none.
QList<zWinDialog::RefusedEntry> abgelehnteEingaben(const DatenTabellenPanel& panel);

// A window that shows one table; its kind (child id) is
// that of the page of the catalogue it was opened for.
class DatenTabellenDialog : public DBDialog
{
    Q_OBJECT

public:
    DatenTabellenDialog(const QString& dlgPath, std::unique_ptr<DatenTabelle> tabelle, QWidget* parent = nullptr,
                         const QString& openedFor = QString());

    DatenTabellenPanel* panel() const { return m_panel; }
    DBDataSource* dataSource() const override { return m_panel; }
    void updateDataTable() override { m_panel->Requery(); }
    bool saveInput() override { return m_panel->speichernWennGeaendert(); }
    bool keepEntriesForLeaving() override { return m_panel->behalteVorDemVerlassen(); }
    QList<RefusedEntry> refusedEntries() override { return abgelehnteEingaben(*m_panel); }
    void discardEntries() override { m_panel->verwerfen(); }

protected:
    DatenTabellenPanel* m_panel;
};

// The heading of a window of one table.
QLabel* tabellenUeberschrift(const QString& text, QWidget* parent);
// The child id of the catalogue's page of the dialog path (0 for none).
int katalogSeitenart(const QString& dlgPath);
