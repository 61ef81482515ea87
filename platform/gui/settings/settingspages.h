#pragma once

#include "gui/print/elstersignaturelist.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStringListModel;

namespace KVO {

// One page of the settings dialog: it shows the stored settings when made,
// store() keeps what the user chose, discard() undoes what the page already
// changed on its own (the certificate list).
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    SettingsPage(const QString& category, QWidget* parent = nullptr);
    QString category() const { return m_category; }
    virtual void store() = 0;
    virtual void discard() {}

protected:
    // A paragraph of explanation at the top of the page.
    QLabel* addText(const QString& text);

private:
    QString m_category;
};

// Font size of the program's text (font type 1) and the colour scheme; both
// are applied through the main window's slots, as the menu applies them.
class DisplaySettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit DisplaySettingsPage(QWidget* parent = nullptr);
    void store() override;

    QSpinBox* fontSize() const { return m_fontSize; }
    QComboBox* scheme() const { return m_scheme; }

private:
    QSpinBox* m_fontSize;
    QComboBox* m_scheme;
};

// The installed build and the last update check; updates come from the
// system's package manager.
class UpdateSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit UpdateSettingsPage(QWidget* parent = nullptr);
    void store() override {}
};

// The PDF archive of printed returns: on or off, and its folder.
class ArchiveSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit ArchiveSettingsPage(QWidget* parent = nullptr);
    void store() override;

    QCheckBox* enabled() const { return m_enabled; }
    QLineEdit* folder() const { return m_folder; }

private:
    void chooseFolder();

    QCheckBox* m_enabled;
    QLineEdit* m_folder;
};

// What the program sends on its own: nothing.
class ParticipationSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit ParticipationSettingsPage(QWidget* parent = nullptr);
    void store() override {}
};

// The signing certificates: add, rename, remove. The certificate dialogs
// change the list at once; discard() puts back the list the page found.
class CertificateSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit CertificateSettingsPage(QWidget* parent = nullptr);
    void store() override {}
    void discard() override;

    QStringListModel* model() const { return m_model; }
    void addCertificate();
    void manageCertificates();

private:
    void showList();

    QList<ElsterSignatureList::Entry> m_found;
    QStringListModel* m_model;
};

// The test send: submissions go to the tax office marked as a test, which
// it does not process.
class TransferSettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit TransferSettingsPage(QWidget* parent = nullptr);
    void store() override;

    QCheckBox* testSend() const { return m_testSend; }

private:
    QCheckBox* m_testSend;
};

} // namespace KVO
