#pragma once

#include <QTextBrowser>
#include <QTextDocument>

namespace KVO {

// A rich-text document for text from outside the program (letter
// templates, help pages) whose pictures and style sheets come only from the
// program's own resources: ":/..." or "qrc:/..." and the pictures of
// "kvo://image/NAME". Any other source (a file, a pipe, a device, the
// network) is never opened: a picture is then an empty placeholder, so that
// Qt does not try to read the file itself, and a style sheet is empty.
class OwnResourceDocument : public QTextDocument
{
    Q_OBJECT

public:
    // HTML longer than this is not laid out as rich text (setCappedHtml).
    static constexpr int kMaxHtmlChars = 1 << 20;

    explicit OwnResourceDocument(QObject* parent = nullptr);

    // The HTML, or beyond kMaxHtmlChars its first kMaxHtmlChars characters
    // as plain text.
    void setCappedHtml(const QString& html);

    // The resource of the program's own that the name stands for; a null
    // value for any other name.
    static QVariant ownResource(int type, const QUrl& name);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// A read-only browser of an OwnResourceDocument; it follows no link itself.
class OwnResourceBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit OwnResourceBrowser(QWidget* parent = nullptr);

    void setCappedHtml(const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    OwnResourceDocument* m_document;
};

} // namespace KVO
