#pragma once

#include "elster/history/kvovastdaten.h"
#include "elster/retrieval/vastretrieval.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class VaStReceiptModel;

// The retrieval of receipts from the local tax office's inbox into the
// active case. Mode 0 shows the receipts of the case's persons (the new
// ones ticked) and takes over what the user ticks; modes 1 to 3 take every
// new receipt without asking. Either way a box then says what was taken
// over, how many values the user had entered otherwise (they stay, as
// hints), and which inbox files were skipped and why.
class kvoBelegabrufAssistent : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Choose = 0, Automatic = 1, NewOnly = 2, NewFromServer = 3 };

    kvoBelegabrufAssistent(QWidget* parent, const VaStListing& listing);
    VaStReceiptModel* model() const { return m_model; }

    // Runs the retrieval for the active case; 1 when receipts were taken over,
    // else 0. results gets the receipts taken over; certificates stays empty
    // (the local tax office takes none). The flags are not read.
    static int start(QWidget* parent, int mode, QList<kvoVaStBeleg>& results, QStringList& certificates,
                     int flags);
    // Lists the receipts of the retrievals, read-only; a hint when there is
    // none. Receipts whose hash is among knownHashes are marked.
    static void showAllBelege(QWidget* parent, const QList<kvoVaStDaten>& retrievals,
                              const QStringList& knownHashes = {});
    // Receipts for the active case wait in the inbox that were not taken
    // over yet (no log-in is needed to look).
    static bool checkNewAstBelegeWithoutLogin(QWidget* parent);
    // With the retrieval service active: how many new receipts wait for the
    // active case, and on "Ja" their retrieval (command 1430). Without it:
    // the service's set-up (startAbrufEinrichtung).
    static void checkNewBelegeFromServer(QWidget* parent);

private:
    VaStReceiptModel* m_model;
};

// The retrievals of pre-filled data start the same retrieval, taking every
// new receipt.
class kvoVaStBelegabrufAssistent
{
public:
    static int start(QWidget* parent, int mode, QList<kvoVaStBeleg>& results, QStringList& certificates);
};

class kvoVaStBelegabrufAssistentWeb
{
public:
    static int start(QWidget* parent, int mode, bool flag);
};
