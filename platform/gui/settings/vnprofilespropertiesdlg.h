#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QListView;
class QStackedWidget;
class QStringListModel;

namespace KVO {
class SettingsPage;
}

// The program's settings, one page per category: "Darstellung" (font size
// and colour scheme), "Aktualisierung" (the installed build, the last check),
// "Archiv" (the PDF archive of printed returns), "Mitwirkung" (what the
// program sends: nothing), "ELSTER-Zertifikat" (the signing certificates)
// and "Datenübertragung" (the test send). "OK" stores every page,
// "Abbrechen" leaves everything as it was.
class vnProfilesPropertiesDlg : public QDialog
{
    Q_OBJECT

public:
    static const QString kDarstellung;
    static const QString kAktualisierung;
    static const QString kArchiv;
    static const QString kMitwirkung;
    static const QString kZertifikat;
    static const QString kDatenuebertragung;

    // Opens on the category's page (the first for an unknown one).
    explicit vnProfilesPropertiesDlg(const QString& category, QWidget* parent = nullptr);
    ~vnProfilesPropertiesDlg() override;

    // Runs the dialog through the user-interaction seam on the category's
    // page; its result code.
    static int showCategory(QWidget* parent, const QString& category);

    QString currentCategory() const;
    void setCurrentCategory(const QString& category);
    // The page of a category; null for an unknown one.
    QWidget* page(const QString& category) const;

    void accept() override;
    void reject() override;

private:
    QList<KVO::SettingsPage*> m_pages;
    QStringListModel* m_categories;
    QListView* m_list;
    QStackedWidget* m_stack;
};
