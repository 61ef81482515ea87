#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace KVO {

class Flyout;

// A small round "i" beside a field. A click opens a fly-out with the title
// in bold and the explaining text (HTML); the fly-out closes on a click
// outside or with Escape. A link in the text closes the fly-out and is
// reported with linkActivated, not followed.
class ToolTip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToolTip(const QString& title = QString(), const QString& text = QString(), QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setInfoText(const QString& text);
    QString infoText() const { return m_text; }

    // The fly-out while it is open; null otherwise.
    Flyout* flyout() const { return m_flyout; }

    QSize sizeHint() const override;

public slots:
    void showInfo();

signals:
    void linkActivated(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_text;
    QPointer<Flyout> m_flyout;
};

} // namespace KVO
