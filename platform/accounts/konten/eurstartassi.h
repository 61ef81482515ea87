#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class KontoGlobal;
class Steuer;
class QWidget;

// The takeover assistant of the profit determination: it builds a new case
// in the active slot from last year's profit case (kind 2: the case file of
// the path; otherwise one the user picks). 1 when the case was built; 0
// when not (cancelled, or a file that is damaged, of a newer program or no
// profit case of last year: named, nothing done). The windows of the
// bookkeeping show it (EurModule::startAssistant); without them it does
// not run: kEurStartAssiDidNotRun, after which the caller does nothing more.
int vn_eurStartAssi(int kind, const QString& path, QWidget* parent);
constexpr int kEurStartAssiDidNotRun = -1;

// Replaces the assistant (tests); an empty function brings the windows'
// one back.
using EurStartAssistant = std::function<int(int kind, const QString& path, QWidget* parent)>;
void vn_setEurStartAssi(EurStartAssistant assistant);

// What the assistant takes from last year's case into this one: the master
// data of the business, the chart (the user's own accounts and which are
// offered), the tax keys' names and rates, the booking templates (their
// next days moved into this year), the customers, the open invoices, the
// fixed assets still in the business (their book values follow from their
// acquisition), the vehicles, the closing balances of the money and asset
// accounts as opening balances, and the settings; the booking year becomes
// last year's plus one.
class EurUebernahme
{
public:
    EurUebernahme(Steuer& quelle, KontoGlobal& ziel) : m_quelle(quelle), m_ziel(ziel) {}

    // Why the source cannot be taken over (empty when it can): a case of
    // another program part, without bookkeeping, or not of the year before.
    QString hindernis() const;
    // Takes everything over into an empty bookkeeping; false with the
    // reason (nothing is taken then).
    bool uebernehmen(QString* fehler);

private:
    Steuer& m_quelle;
    KontoGlobal& m_ziel;
};
