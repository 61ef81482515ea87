#pragma once

#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"

#include <QPointer>
#include <QString>
#include <QVector>

class QWidget;

// The objection editor of a deviation: the question (keyword and reason
// text), the letter's paragraphs to edit and whether the point is already
// marked. The editor itself is not built yet: exec answers from the ledger
// and gives 0 (cancelled), so no point and nothing of the case changes.
class kvoBescheidEinspruchDialog
{
public:
    explicit kvoBescheidEinspruchDialog(QWidget* parent) : m_parent(parent) {}

    // 1: one deviation's paragraphs.
    void setModus(int mode) { m_modus = mode; }
    void setFrage(const QString& title, const QString& text)
    {
        m_frageTitel = title;
        m_frageText = text;
    }
    void setAbsaetze(const QVector<KVO::BescheidpruefungEinspruchAbsatz>& sections) { m_absaetze = sections; }
    QVector<KVO::BescheidpruefungEinspruchAbsatz> getAbsaetze() const { return m_absaetze; }
    void setVorgemerkt(bool marked) { m_vorgemerkt = marked; }

    // 1 accepted, 0 cancelled.
    int exec();

private:
    QPointer<QWidget> m_parent;
    int m_modus = 0;
    QString m_frageTitel;
    QString m_frageText;
    QVector<KVO::BescheidpruefungEinspruchAbsatz> m_absaetze;
    bool m_vorgemerkt = false;
};
