#pragma once

#include <QFrame>

class QLabel;

namespace KvoPlatformApi {

// The program logo at the left of the title bar. While the start page is
// shown it is marked "backstage" so the style sheet can highlight it.
class KvoLogoFrame : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool backstage READ isBackstage)

public:
    explicit KvoLogoFrame(QWidget* parent = nullptr);

    void setLogo(const QPixmap& logo);
    bool isBackstage() const { return m_backstage; }

public slots:
    void onBackstageShown();
    void onBackstageClosed();

private:
    void setBackstage(bool shown);

    QLabel* m_logo;
    bool m_backstage = false;
};

} // namespace KvoPlatformApi
