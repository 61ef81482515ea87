#pragma once

#include <QString>

class QWidget;

// The boxes that announce a service a later update brings: the e-filing
// through the user's online account and the transfer of bank bookings. Each
// offers one button; it opens the service's address (a text key) through
// runFile. An empty address, or one runFile refuses, opens nothing and says
// so in the status bar's place: a hint.
class AnnouncementBoxes
{
public:
    explicit AnnouncementBoxes(QWidget& window) : m_window(window) {}

    void showAccountFiling();
    void showBanking();

    // The texts of a box as it shows them before macro expansion.
    struct Texts
    {
        QString icon;
        QString buttonTitle;
        QString title;
        QString text;
        QString linkKey;
    };
    static Texts accountFilingTexts();
    static Texts bankingTexts();

private:
    void show(const Texts& texts);

    QWidget& m_window;
};
