#pragma once

#include "core/data/datentabelle.h"

#include <QHash>
#include <QWidget>

class HintLabel;
class QLabel;

// The fields of one record of a table (bookkeeping, logbook) as inputs: texts, dates
// and amounts as lines, accounts as an editable choice ("1200 Bank" or a
// typed number), texts with offers as an editable choice, tax keys and
// choices as lists, flags as boxes. A refused entry shows its reason below
// its field, as plain text.
class DatenEditor : public QWidget
{
    Q_OBJECT

public:
    DatenEditor(const QVector<DatenTabelle::Feld>& felder, QWidget* parent = nullptr);

    void setWerte(const DatenTabelle::Werte& werte);
    // Sets the fields named (a change the user's entry led to).
    void ergaenze(const DatenTabelle::Werte& werte);
    DatenTabelle::Werte werte() const;
    // Takes the choices of the fields anew (a customer added elsewhere);
    // what is chosen or entered stays.
    void setAuswahl(const QVector<DatenTabelle::Feld>& felder);
    // Shows the reasons at their fields (and clears the others); a reason
    // of a field the editor lacks shows at the end.
    void zeigeFehler(const FeldFehler& fehler);
    // The fields shown with a reason, each with its entry, in the fields'
    // order, and the reasons at the end when shown.
    QList<QWidget*> fehlerStellen() const;
    bool hasChanged() const { return m_changed; }
    // The reasons shown, in the fields' order: each with the field's
    // caption, its entry and its input; the reasons shown at the end come
    // last, without them.
    struct Fehler
    {
        QString titel;
        QString eingabe;
        QString grund;
        QWidget* feld = nullptr;
    };
    QList<Fehler> fehler() const;

    // The input of a field (tests fill them in).
    QWidget* eingabe(const QString& feld) const { return m_inputs.value(feld); }

signals:
    void geaendert();
    // The user changed the field.
    void feldGeaendert(const QString& feld);

private:
    void noteChange(const QString& feld);
    void fill(const DatenTabelle::Feld& feld, const QString& value);

    QVector<DatenTabelle::Feld> m_felder;
    QHash<QString, QWidget*> m_inputs;
    QHash<QString, HintLabel*> m_errors;
    QLabel* m_restFehler;
    bool m_changed = false;
    bool m_filling = false;
};
