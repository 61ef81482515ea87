#pragma once

#include "core/project/programmode.h"

#include <QWidget>

class QAbstractButton;
class QVBoxLayout;
class vnCloudFileGridWidget;
class vnCloudLoginWidget;

// The open dialog's log-in page of the online case storage: the storage's
// log-in form, centred; Enter and Return log in.
class CloudLoginPage : public QWidget
{
    Q_OBJECT

public:
    explicit CloudLoginPage(QWidget* parent);
    ~CloudLoginPage() override;

    vnCloudLoginWidget* loginWidget() const { return m_login; }

signals:
    void loggedIn();

private:
    vnCloudLoginWidget* m_login;
};

// The open dialog's page of the cases in the online storage for the mode,
// fetched once, when the dialog first shows it while logged in. A click on a
// case leaves its record in the main widget's property
// "CloudFileFromOpenDialog" and emits canClose().
class CloudFilePage : public QWidget
{
    Q_OBJECT

public:
    CloudFilePage(PROGRAM_MODE mode, QWidget* parent);
    ~CloudFilePage() override;

    // Fetches and shows the list; only the first call counts.
    void loadFiles(bool takeover);
    bool isLoaded() const { return m_loaded; }
    // The grid; null until a non-empty list was loaded.
    vnCloudFileGridWidget* grid() const { return m_grid; }

signals:
    void canClose();

public slots:
    void buttonClicked(QAbstractButton* button);

private:
    void showText(const QString& html);

    PROGRAM_MODE m_mode;
    QVBoxLayout* m_layout;
    vnCloudFileGridWidget* m_grid = nullptr;
    bool m_loaded = false;
    bool m_takeover = false;
};
