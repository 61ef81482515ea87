#pragma once

#include "office/docxpackage.h"

#include <QObject>
#include <QString>

#include <memory>

class vnMSOffice;
using vnMSOfficePtr = std::shared_ptr<vnMSOffice>;

// The word processor as the program drives it: a DOCX document opened from a
// file, a placeholder's paragraph replaced by the paragraphs of a letter,
// the document saved under another name. The letter's text is the small RTF
// the program's letters are written in: "\par" ends a paragraph, "\b" and
// "\b0" switch bold on and off, "\cf1" colours red (a passage to fill in)
// and "\cf0" ends it, "\line" breaks the line, "\uN?" is the character of
// code N; "\\", "\{" and "\}" stand for the character, other control words
// and line feeds are dropped. Documents
// open in the desktop's default application only when the user opens them.
class vnMSOffice : public QObject
{
    Q_OBJECT

public:
    // The parent and the second argument are not read: every object is its
    // own document.
    static vnMSOfficePtr createInstance(QObject* parent, void*);
    ~vnMSOffice() override;

    // Opens the document of the path (the number is not read); false (the
    // reason in lastError) for a file that is no DOCX.
    virtual bool open(const QString& path, int);
    // Replaces the first paragraph whose text holds the placeholder by the
    // paragraphs of the text; the paragraph's text before and after the
    // placeholder stays at the start of the first and the end of the last.
    // The markers of passages to fill in are not read (the text marks them
    // with "\cf1"). False when no paragraph holds the placeholder.
    bool searchAndReplaceWithPar(const QString& placeholder, const QString& text, const QString&, const QString&);
    // Saves the document under the path (the number is not read): written
    // beside it, put in place when complete; false with lastError.
    virtual bool saveAs(const QString& path, int);

    // The paragraphs' texts of the document, for a look at its content.
    QStringList paragraphs() const;
    QString lastError() const { return m_error; }

protected:
    vnMSOffice() = default;

private:
    DocxPackage m_package;
    QString m_error;
};

// The shared word processor: 1 gives it (made on first use), -1 frees it
// and gives null.
vnMSOffice* vn_getWordApplication(int action);
