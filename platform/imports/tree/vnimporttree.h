#pragma once

#include <QDialog>

// The tree of import sources (other programs, files, bank data) that the
// import wizards offer. The main window builds it on demand and owns it.
class vnImportTree
{
public:
    virtual ~vnImportTree() = default;
};

// The dialog that shows the import tree.
class vnImportTreeDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Closes the dialog; keepChoice says whether the chosen source is kept
    // (accepted) or dropped (rejected).
    virtual void close(bool keepChoice);
};
