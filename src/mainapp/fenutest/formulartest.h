#pragma once

#include <QList>
#include <QPair>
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

    // Form numbers as ascending ranges that neither overlap nor touch, so
    // that a range of millions costs what one number does.
    class FormNumbers
    {
    public:
        // Adds from to to (nothing when from is greater).
        void add(int from, int to);
        bool contains(int number) const;
        bool isEmpty() const { return m_ranges.isEmpty(); }
        const QList<QPair<int, int>>& ranges() const { return m_ranges; }

    private:
        QList<QPair<int, int>> m_ranges;
    };
    // The form numbers the words ask for; the keywords themselves stand for
    // all forms.
    static FormNumbers formNumbers(const QStringList& words);

private:
    QList<const FormularSeite*> collectPages(const FormNumbers& numbers);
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
