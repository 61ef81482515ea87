#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace KVO {

// One item of the news feed. Every text is the feed's, shown as written.
class NewsData
{
public:
    NewsData(const QString& date, const QString& header, const QString& text, const QString& readMore,
             const QString& address)
        : m_date(date), m_header(header), m_text(text), m_readMore(readMore), m_address(address)
    {
    }

    QString getDate() const { return m_date; }
    QString getHeader() const { return m_header; }
    QString getText() const { return m_text; }
    // The text of the read-more line.
    QString getReadMoreLink() const { return m_readMore; }
    // The address the item leads to; empty for none.
    QString getPlainReadMoreLink() const { return m_address; }

private:
    QString m_date;
    QString m_header;
    QString m_text;
    QString m_readMore;
    QString m_address;
};

// The news of the start page, kept in a feed file in the writable home
// folder and renewed from an address.
//
// The feed file (UTF-8 XML of ours):
//   <steuernews>
//     <item>
//       <date>15.01.2018</date>        shown as written
//       <header>...</header>
//       <text>...</text>
//       <readmore>Mehr lesen</readmore> the read-more line
//       <link>https://...</link>        where the item leads (optional)
//     </item> ...
//   </steuernews>
// Every element of an item is optional; unknown elements are skipped. A
// missing file is seeded from the starter feed ":/news/steuernewsfeed.xml".
// The file is written behind the window (SettingsWriter); until a write is
// on disk, the feed it holds is read from memory.
//
// The address: empty, nothing is fetched; otherwise only "https" (and
// "http" to a loopback address, for tests). A download is refused beyond
// kMaxFeedBytes, ends after kTimeoutMs, follows no redirect, and replaces
// the file only when it came complete and is a well-formed feed; else the
// old file stays and updateFailed is emitted.
class NewsManager : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxFeedBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 30000;
    // The component switch of the news; on by default.
    static const char* componentSwitch() { return "COMPONENTSDB_OPTION_FEAT_NEWS"; }

    NewsManager(const QString& url, const QString& file, QObject* parent = nullptr);
    ~NewsManager() override;

    virtual bool isAvailable() const;
    // A download is running.
    virtual bool isLoading() const;
    // The last read of the feed file failed (unreadable, not a feed).
    virtual bool hasError() const;
    // The items of the feed file, in its order; empty (and hasError) when it
    // cannot be read.
    virtual QList<NewsData> getFromXml() const;
    // An address is set and the file is missing or older than a day.
    bool needsUpdate() const;

    QString fileName() const { return m_file; }
    // Reads a feed; false for text that is not a well-formed feed.
    static bool parse(const QByteArray& xml, QList<NewsData>* items);

public slots:
    void updateNews();

signals:
    void updateFinished();
    void updateFailed();

private:
    void seed();
    bool isAllowedAddress() const;
    void finish(QNetworkReply* reply);
    void fail(const QString& reason);

    QString m_url;
    QString m_file;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_tooLarge = false;
    mutable bool m_error = false;
};

} // namespace KVO
