#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A PDF document to show in the program (the files of a filing): its bytes
// are read when it is made, so the file may be deleted while it shows.
class PdfDokument
{
public:
    PdfDokument() = default;
    // Reads the file; an unreadable file gives a document without content.
    PdfDokument(const QString& path, int owner, int flags);

    QString path() const { return m_path; }
    int owner() const { return m_owner; }
    const QByteArray& content() const { return m_content; }
    bool hasContent() const { return !m_content.isEmpty(); }
    // The titles the document is listed under; the first is its name.
    void setTitles(const QStringList& titles) { m_titles = titles; }
    QStringList titles() const { return m_titles; }
    QString title() const { return m_titles.value(0); }

    // The number of pages; 0 when the content is no PDF.
    int pageCount() const;

private:
    QString m_path;
    int m_owner = 0;
    QByteArray m_content;
    QStringList m_titles;
};

using PdfDokumentList = QList<PdfDokument>;
