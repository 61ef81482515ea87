#include "gui/factory/vndialogfactory.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "logbook/fabutabellen.h"
#include "services/tabellen/datentabellenpanel.h"
#include "services/tabellen/tabellenreiter.h"

#include "core/case/projektindex.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

FabuGlobal* logbookOfActiveCase()
{
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    return logbook && logbook->database() ? logbook : nullptr;
}

// A window of several tables that name each other, one tab each ("Fahrzeuge"
// with the drivers a vehicle names, "Kosten" with the kinds and the
// recurring costs): a record stored in one shows in the others' choices at
// once. A tab's table is read when the tab is first shown.
class TabellenDialog : public DBDialog
{
public:
    TabellenDialog(const QString& path, const QString& title, std::vector<std::unique_ptr<DatenTabelle>> tables, QWidget* parent)
        : DBDialog(path, katalogSeitenart(path), parent)
    {
        setWindowTitle(title);
        m_tabs = new TabellenReiter(this);
        connect(m_tabs, &TabellenReiter::panelGemacht, this, [this](DatenTabellenPanel* made) {
            for (DatenTabellenPanel* other : m_tabs->panels()) {
                if (other == made)
                    continue;
                connect(made, &DatenTabellenPanel::gespeichert, other, &DatenTabellenPanel::Requery);
                connect(other, &DatenTabellenPanel::gespeichert, made, &DatenTabellenPanel::Requery);
            }
        });
        for (std::unique_ptr<DatenTabelle>& table : tables) {
            const QString tab = table->titel();
            m_tabs->addTabelle(tab, [table = std::make_shared<std::unique_ptr<DatenTabelle>>(std::move(table))](QWidget* page) {
                return new DatenTabellenPanel(std::move(*table), page);
            });
        }
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(tabellenUeberschrift(title, this));
        layout->addWidget(m_tabs, 1);
    }

    DBDataSource* dataSource() const override { return m_tabs->aktuellesPanel(); }
    void updateDataTable() override
    {
        for (DatenTabellenPanel* panel : m_tabs->panels())
            panel->Requery();
    }
    bool saveInput() override
    {
        for (DatenTabellenPanel* panel : m_tabs->panels()) {
            if (!panel->speichernWennGeaendert())
                return false;
        }
        return true;
    }
    // The tab of an entry the user stays to correct comes to the front.
    bool keepEntriesForLeaving() override
    {
        for (DatenTabellenPanel* panel : m_tabs->panels()) {
            if (!panel->behalteVorDemVerlassen()) {
                m_tabs->zeige(panel);
                return false;
            }
        }
        return true;
    }
    // The refused entries of every tab; correcting one shows its tab.
    QList<RefusedEntry> refusedEntries() override
    {
        QList<RefusedEntry> refused;
        for (DatenTabellenPanel* panel : m_tabs->panels()) {
            for (RefusedEntry entry : abgelehnteEingaben(*panel)) {
                entry.focus = [this, panel, focus = entry.focus] {
                    m_tabs->zeige(panel);
                    focus();
                };
                refused.append(entry);
            }
        }
        return refused;
    }
    void discardEntries() override
    {
        for (DatenTabellenPanel* panel : m_tabs->panels())
            panel->verwerfen();
    }

private:
    TabellenReiter* m_tabs;
};

template <typename... Tables>
std::vector<std::unique_ptr<DatenTabelle>> tabellen(std::unique_ptr<Tables>... tables)
{
    std::vector<std::unique_ptr<DatenTabelle>> list;
    (list.push_back(std::move(tables)), ...);
    return list;
}

// The windows need a case of the logbook mode; without one nothing opens.
vnDialogRegistration fenster(const QString& key, const std::function<zWinDialog*(const QString&, FabuGlobal&, FabuDB&, QWidget*)>& builder)
{
    return vnDialogRegistration(key, [builder](const QString& path, QWidget* parent) -> zWinDialog* {
        FabuGlobal* logbook = logbookOfActiveCase();
        return logbook ? builder(path, *logbook, *logbook->database(), parent) : nullptr;
    });
}

const vnDialogRegistration s_windows[] = {
    fenster(QStringLiteral("FABU\\FABU0001"),
            [](const QString& path, FabuGlobal&, FabuDB& db, QWidget* parent) -> zWinDialog* {
                return new TabellenDialog(path, QStringLiteral("Fahrzeuge"),
                                          tabellen(std::make_unique<FabuTabelle>(FabuTabelle::Fahrzeuge, db), std::make_unique<FabuTabelle>(FabuTabelle::Fahrer, db)),
                                          parent);
            }),
    fenster(QStringLiteral("FABU\\FABU0002"),
            [](const QString& path, FabuGlobal& logbook, FabuDB& db, QWidget* parent) -> zWinDialog* {
                return new DatenTabellenDialog(path, std::make_unique<FabuTabelle>(FabuTabelle::Fahrten, db, QDate::currentDate(), logbook.jahr()),
                                               parent);
            }),
    fenster(QStringLiteral("FABU\\FABU0003"),
            [](const QString& path, FabuGlobal& logbook, FabuDB& db, QWidget* parent) -> zWinDialog* {
                const QDate today = QDate::currentDate();
                return new TabellenDialog(path, QStringLiteral("Kosten"),
                                          tabellen(std::make_unique<FabuTabelle>(FabuTabelle::Kosten, db, today, logbook.jahr()),
                                                   std::make_unique<FabuTabelle>(FabuTabelle::Kostenarten, db),
                                                   std::make_unique<FabuTabelle>(FabuTabelle::Regelmaessig, db, today, logbook.jahr())),
                                          parent);
            }),
    fenster(QStringLiteral("FABU\\FABU0004"),
            [](const QString& path, FabuGlobal& logbook, FabuDB& db, QWidget* parent) -> zWinDialog* {
                return new DatenTabellenDialog(path, std::make_unique<FabuTabelle>(FabuTabelle::Tanken, db, QDate::currentDate(), logbook.jahr()),
                                               parent);
            }),
};

} // namespace
