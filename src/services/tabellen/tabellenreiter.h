#pragma once

#include <QTabWidget>
#include <QVector>

#include <functional>

class DatenTabellenPanel;

// The tabs of a window of several tables. A table's panel (its list and
// fields) is made when its tab first comes to the front: the window opens
// with the first table alone, and a tab never looked at costs nothing.
class TabellenReiter : public QTabWidget
{
    Q_OBJECT

public:
    using Macher = std::function<DatenTabellenPanel*(QWidget* parent)>;

    explicit TabellenReiter(QWidget* parent = nullptr);

    void addTabelle(const QString& titel, Macher macher);
    // The panels made so far, in the order of their tabs.
    QVector<DatenTabellenPanel*> panels() const;
    // The panel of the tab in front (made once it is in front).
    DatenTabellenPanel* aktuellesPanel() const;
    // Brings a panel's tab to the front.
    void zeige(DatenTabellenPanel* panel);

signals:
    // A tab's panel was made (for the first tab while it is added).
    void panelGemacht(DatenTabellenPanel* panel);

private:
    void mache(int index);

    struct Reiter
    {
        QWidget* seite;
        Macher macher;
        DatenTabellenPanel* panel = nullptr;
    };
    QVector<Reiter> m_reiter;
};
