#include "gui/factory/vndialogfactory.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "logbook/fabutabellen.h"
#include "services/tabellen/datentabellenpanel.h"

#include "core/case/projektindex.h"
#include "widgets/util/kithelpers.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

FabuGlobal* logbookOfActiveCase()
{
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    return logbook && logbook->database() ? logbook : nullptr;
}

// A window of several tables that name each other, one tab each ("Fahrzeuge"
// with the drivers a vehicle names, "Kosten" with the kinds and the
// recurring costs): a record stored in one shows in the others' choices at
// once.
class TabellenDialog : public DBDialog
{
public:
    TabellenDialog(const QString& path, const QString& title, std::vector<std::unique_ptr<DatenTabelle>> tables, QWidget* parent)
        : DBDialog(path, katalogSeitenart(path), parent)
    {
        setWindowTitle(title);
        m_tabs = new QTabWidget(this);
        for (std::unique_ptr<DatenTabelle>& table : tables) {
            const QString tab = table->titel();
            auto* panel = new DatenTabellenPanel(std::move(table), KVO::tabPageParent(m_tabs));
            m_tabs->addTab(panel, tab);
            m_panels.append(panel);
        }
        for (DatenTabellenPanel* stored : m_panels) {
            for (DatenTabellenPanel* other : m_panels) {
                if (other != stored)
                    connect(stored, &DatenTabellenPanel::gespeichert, other, &DatenTabellenPanel::Requery);
            }
        }
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(tabellenUeberschrift(title, this));
        layout->addWidget(m_tabs, 1);
    }

    DBDataSource* dataSource() const override { return static_cast<DatenTabellenPanel*>(m_tabs->currentWidget()); }
    void updateDataTable() override
    {
        for (DatenTabellenPanel* panel : m_panels)
            panel->Requery();
    }
    bool saveInput() override
    {
        for (DatenTabellenPanel* panel : m_panels) {
            if (!panel->speichernWennGeaendert())
                return false;
        }
        return true;
    }
    // The tab of an entry the user stays to correct comes to the front.
    bool keepEntriesForLeaving() override
    {
        for (DatenTabellenPanel* panel : m_panels) {
            if (!panel->behalteVorDemVerlassen()) {
                m_tabs->setCurrentWidget(panel);
                return false;
            }
        }
        return true;
    }
    // The refused entries of every tab; correcting one shows its tab.
    QList<RefusedEntry> refusedEntries() override
    {
        QList<RefusedEntry> refused;
        for (DatenTabellenPanel* panel : qAsConst(m_panels)) {
            for (RefusedEntry entry : abgelehnteEingaben(*panel)) {
                entry.focus = [this, panel, focus = entry.focus] {
                    m_tabs->setCurrentWidget(panel);
                    focus();
                };
                refused.append(entry);
            }
        }
        return refused;
    }
    void discardEntries() override
    {
        for (DatenTabellenPanel* panel : qAsConst(m_panels))
            panel->verwerfen();
    }

private:
    QTabWidget* m_tabs;
    QVector<DatenTabellenPanel*> m_panels;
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
