#pragma once

#include "base/files/wholefilewriter.h"

#include <QString>

#include <memory>

class QTextDocument;

namespace KVO {

class BescheidpruefungWizardData;

// The objection letter as a document: built from the check's paragraphs
// (head, subject and salutation, suspension request, each deviation's text
// blocks under its title, closing) in letter form for printing and the PDF,
// or in e-mail form (the head as the sender's address only) for the mail
// body; and written as a PDF (A4 portrait, margins left 25, top 20, right
// 20, bottom 20 mm) or as a DOCX the user can edit. Files are written
// completely beside the target and then replace it.
class BescheidpruefungEinspruchDokument
{
public:
    enum Form { Brief, EMail };

    static std::unique_ptr<QTextDocument> build(BescheidpruefungWizardData& data, Form form);
    static bool writePdf(QTextDocument& document, const QString& path, const QString& title,
                         KvoPlatformApi::WriteError* error = nullptr);
    // false with the reason in error.
    static bool writeDocx(const QTextDocument& document, const QString& path, QString* error);
};

} // namespace KVO
