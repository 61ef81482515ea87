#pragma once

#include "widgets/dialog/kvodialog.h"

#include <QString>

namespace KVO {

// "E-Mail erstellt" when the objection mail has to be written by hand: three
// buttons put the tax office's address, the subject and the objection text
// on the clipboard (in full; the text's button shows it on one line,
// shortened), and, when there is a letter file, a fourth shows it in the
// file manager. 1 after "Fertig", 0 after "Abbrechen" or closing.
class BescheidpruefungEinspruchMailKopierenDialog : public Dialog
{
    Q_OBJECT

public:
    BescheidpruefungEinspruchMailKopierenDialog(const QString& faEMail, const QString& betreff, const QString& body,
                                                const QString& pdfFile, QWidget* parent = nullptr);

    // The text button's description: one line, at most this wide.
    static constexpr int kBodyDescriptionWidth = 1200;

public slots:
    void copyFAEMail();
    void copyBetreff();
    void copyBody();
    void showPDFFile();

private:
    QString m_faEMail;
    QString m_betreff;
    QString m_body;
    QString m_pdfFile;
};

// "E-Mail wird erstellt" while the mail program takes the objection: no buttons,
// and the user cannot close it; the caller shows and removes it.
class BescheidpruefungEinspruchMessage : public Dialog
{
    Q_OBJECT

public:
    explicit BescheidpruefungEinspruchMessage(QWidget* parent = nullptr);
};

// The message after the objection was made, with the button that asks for
// a PDF copy for the user's records (savePDFFile; the dialog stays open).
class BescheidpruefungEinspruchSuccessMessage : public Dialog
{
    Q_OBJECT

public:
    BescheidpruefungEinspruchSuccessMessage(const QString& title, const QString& html, QWidget* parent = nullptr);

signals:
    void savePDFFile();
};

} // namespace KVO
