#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FormularSeite;
class vnFhoMainWindow;

// The form print test (the "Formular" family of the regression run and the
// developer menu's "Formulartest vorbereiten"): the printable pages of the
// open case are written as text renditions (interview/formularseitenexport.h)
// into a folder beside the case file (F its folder, N its file name):
//   F/Referenz/N/         "FormularPrepare": the reference
//   F/<generation>/N/     "FormularCompare": compared file by file with the
//                         reference; what compares equal is deleted, an
//                         empty folder removed
//   F/N.formtest.lck      held while the test runs (a second one skips)
// The sub-mode's words (split at dots): "FormularPrepare",
// "FormularCompare", "FormularCompareElsterDrucknull" (old files stay; as a
// sub-test the ELSTER data files are not closed), and form numbers "a" or
// "a-b". Every outcome is a log line. Options, test flags and the log are
// as they were afterwards, but for the two "Steuerbescheid_" print options,
// which stay on.
class FormularTest
{
public:
    FormularTest(vnFhoMainWindow& window, const QString& subMode, const QString& casePath = QString());
    void run();

    // All forms.
    static constexpr int allForms = 0xFFFF;
    // The form numbers the words ask for, ascending without duplicates; the
    // keywords themselves stand for all forms.
    static QList<int> formNumbers(const QStringList& words);

private:
    QList<const FormularSeite*> collectPages(const QList<int>& numbers);
    void printAndCompare(const QList<const FormularSeite*>& pages);
    void print(const QList<const FormularSeite*>& pages, const QString& target);
    void compare();

    vnFhoMainWindow& m_window;
    QString m_subMode;
    QString m_caseFile;
    QString m_referenceFolder;
    QString m_generationFolder;
    bool m_prepare = false;
    bool m_compare = false;
    bool m_keepOld = false;
    // Pages of the general annexes ("*.anl").
    QList<const FormularSeite*> m_annexes;
};
