#include "services/tabellen/tabellenreiter.h"

#include "services/tabellen/datentabellenpanel.h"
#include "widgets/util/kithelpers.h"

#include <QVBoxLayout>

#include <utility>

TabellenReiter::TabellenReiter(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &TabellenReiter::mache);
}

void TabellenReiter::addTabelle(const QString& titel, Macher macher)
{
    // The panel is made in its page, not moved there: a move under the
    // application's style sheet would style it a second time.
    auto* seite = new QWidget(KVO::tabPageParent(this));
    auto* layout = new QVBoxLayout(seite);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reiter.append({seite, std::move(macher)});
    addTab(seite, titel);
}

QVector<DatenTabellenPanel*> TabellenReiter::panels() const
{
    QVector<DatenTabellenPanel*> made;
    for (const Reiter& reiter : m_reiter) {
        if (reiter.panel)
            made.append(reiter.panel);
    }
    return made;
}

DatenTabellenPanel* TabellenReiter::aktuellesPanel() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_reiter.size() ? m_reiter.at(index).panel : nullptr;
}

void TabellenReiter::zeige(DatenTabellenPanel* panel)
{
    for (int index = 0; index < m_reiter.size(); ++index) {
        if (m_reiter.at(index).panel == panel)
            setCurrentIndex(index);
    }
}

void TabellenReiter::mache(int index)
{
    if (index < 0 || index >= m_reiter.size() || m_reiter.at(index).panel)
        return;
    QWidget* seite = m_reiter.at(index).seite;
    DatenTabellenPanel* panel = std::exchange(m_reiter[index].macher, nullptr)(seite);
    m_reiter[index].panel = panel;
    seite->layout()->addWidget(panel);
    // A page already in front shows what is made in it only when told.
    if (seite->isVisible())
        panel->show();
    emit panelGemacht(panel);
}
