#pragma once

#include "elster/retrieval/asteinrichtung.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The set-up of the retrieval service, one page by the account's status:
// not set up, the persons of the case and "Anmelden"; codes pending, a
// field for the code of each letter not yet entered and "Freischalten";
// active, the persons unlocked and "Belege abrufen" (command 1430).
class kvoAstEinrichtungDialog : public QDialog
{
    Q_OBJECT

public:
    kvoAstEinrichtungDialog(QWidget* parent, const AstEinrichtung& setup);

    // Asks for the storage's log-in when needed, then runs the dialog for
    // the active case; 1 when the service is active afterwards, else 0.
    // reopened (the set-up was open before) is not read.
    static int exec(QWidget* parent, bool reopened);
    using QDialog::exec;

    void registerPersons();
    void unlock();
    void fetchReceipts();

private:
    void showStatus();

    AstEinrichtung m_setup;
    QVBoxLayout* m_layout;
    QWidget* m_page = nullptr;
    QMap<QString, QLineEdit*> m_codes;  // by identification number
};

// The retrieval service's set-up as the platform starts it (a menu entry,
// a link): kvoAstEinrichtungDialog with the main window darkened.
void startAbrufEinrichtung(QWidget* parent);
