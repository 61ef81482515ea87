#include "gui/factory/vndialogfactory.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "logbook/fabutabellen.h"
#include "services/tabellen/datentabellenpanel.h"

#include "core/case/projektindex.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

FabuDB* logbookOfActiveCase()
{
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    return logbook ? logbook->database() : nullptr;
}

// "Fahrzeuge" with the drivers beside them: a vehicle names its standard
// driver, so a driver added shows in the vehicle's choice at once.
class FahrzeugeDialog : public DBDialog
{
public:
    FahrzeugeDialog(const QString& path, FabuDB& db, QWidget* parent) : DBDialog(path, katalogSeitenart(path), parent)
    {
        setWindowTitle(QStringLiteral("Fahrzeuge"));
        m_fahrzeuge = new DatenTabellenPanel(std::make_unique<FabuFahrzeugeTabelle>(db), this);
        m_fahrer = new DatenTabellenPanel(std::make_unique<FabuFahrerTabelle>(db), this);
        m_tabs = new QTabWidget(this);
        m_tabs->addTab(m_fahrzeuge, QStringLiteral("Fahrzeuge"));
        m_tabs->addTab(m_fahrer, QStringLiteral("Fahrer"));
        connect(m_fahrer, &DatenTabellenPanel::gespeichert, m_fahrzeuge, &DatenTabellenPanel::Requery);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(tabellenUeberschrift(windowTitle(), this));
        layout->addWidget(m_tabs, 1);
    }

    DBDataSource* dataSource() const override
    {
        return m_tabs->currentWidget() == m_fahrer ? m_fahrer : m_fahrzeuge;
    }
    void updateDataTable() override
    {
        m_fahrzeuge->Requery();
        m_fahrer->Requery();
    }
    bool saveInput() override { return m_fahrzeuge->speichernWennGeaendert() && m_fahrer->speichernWennGeaendert(); }

private:
    QTabWidget* m_tabs;
    DatenTabellenPanel* m_fahrzeuge;
    DatenTabellenPanel* m_fahrer;
};

// The windows need a case of the logbook mode; without one nothing opens.
vnDialogRegistration fenster(const QString& key, const std::function<zWinDialog*(const QString&, FabuDB&, QWidget*)>& builder)
{
    return vnDialogRegistration(key, [builder](const QString& path, QWidget* parent) -> zWinDialog* {
        FabuDB* db = logbookOfActiveCase();
        return db ? builder(path, *db, parent) : nullptr;
    });
}

const vnDialogRegistration s_windows[] = {
    fenster(QStringLiteral("FABU\\FABU0001"),
            [](const QString& path, FabuDB& db, QWidget* parent) -> zWinDialog* { return new FahrzeugeDialog(path, db, parent); }),
    fenster(QStringLiteral("FABU\\FABU0002"),
            [](const QString& path, FabuDB& db, QWidget* parent) -> zWinDialog* {
                return new DatenTabellenDialog(path, std::make_unique<FabuFahrtenTabelle>(db), parent);
            }),
};

} // namespace
