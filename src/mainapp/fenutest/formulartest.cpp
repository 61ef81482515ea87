/*
 * Prints the pages of a case into a folder and, on request, compares the files with a reference
 * set. The sub-mode's words, split at dots, choose between preparing references, comparing and
 * keeping old files, and also give the form numbers. run() sets the options, collects the pages,
 * takes a lock and hands over to printAndCompare, which picks the target folder. A comparison
 * deletes generated files that match, so what stays in the generation folder is what needs a look.
 */
#include "mainapp/fenutest/formulartest.h"

#include "base/dirs/devdirectories.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "interview/formularinhalt.h"
#include "interview/formularseitenexport.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

const QString kPrepare = QStringLiteral("FormularPrepare");
const QString kCompare = QStringLiteral("FormularCompare");
const QString kKeepOld = QStringLiteral("FormularCompareElsterDrucknull");
const QStringList kPrintedFiles = {QStringLiteral("*.frm"), QStringLiteral("*.anl"), QStringLiteral("*elsterdata.xml")};
const QLatin1String kElsterData("elsterdata.xml");

// Options kept as they were around the test, set to 0 while it prints.
const char* const kCooperationOptions[] = {"MITWIRK_AUSDRUCKEN", "MITWIRK_ALSZUSTELLVOLLMACHTBENUTZEN"};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// Text mode turns line ends into "\n", so files that differ only in "\r\n" against "\n" compare as
// equal. A file that cannot be opened reads as empty.
QByteArray readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    return file.readAll();
}

// Everything but "anl" is a "Formular" in the log, the ELSTER data files included.
QString kindOf(const QFileInfo& file)
{
    return file.suffix() == QLatin1String("anl") ? QStringLiteral("Anlage") : QStringLiteral("Formular");
}

QFileInfoList printedFiles(const QString& folder)
{
    return QDir(folder).entryInfoList(kPrintedFiles, QDir::Files);
}

// The options, test flags and log of a test run, restored whatever happens.
class PrintSetting
{
public:
    explicit PrintSetting(const QString& caseFile)
        : m_testFlags(vn_getTestFlags())
    {
        for (const char* name : {"Steuerbescheid_Kommentar", "Steuerbescheid_Belehrung"})
            vnOptionsGlobal::updateOptionData(DatenTyp(1), QLatin1String(name), QStringLiteral("Printer"));
        for (const char* name : kCooperationOptions) {
            // Stored in the order of kCooperationOptions; the destructor pairs value and name by
            // index, so both loops must run over the same array in the same order.
            m_cooperation.append(vnOptionsGlobal::getOptionData(QLatin1String(name)).toInt());
            vnOptionsGlobal::updateOptionData(DatenTyp(0), QLatin1String(name));
        }
        vn_setTestFlags(0);
        // A log that is already open stays in use. Only when there is none does the test open its
        // own beside the case file, and m_ownLog makes the destructor delete that one alone.
        if (!vn_isLogFile())
            m_ownLog = vn_openLogFile(caseFile + QStringLiteral(".log"), false);
    }
    ~PrintSetting()
    {
        if (m_ownLog)
            vn_deleteLogFile();
        vn_setTestFlags(m_testFlags);
        for (int i = 0; i < m_cooperation.size(); ++i)
            vnOptionsGlobal::updateOptionData(DatenTyp(m_cooperation.at(i)), QLatin1String(kCooperationOptions[i]));
    }
    PrintSetting(const PrintSetting&) = delete;
    PrintSetting& operator=(const PrintSetting&) = delete;

private:
    quint32 m_testFlags;
    QList<int> m_cooperation;
    bool m_ownLog = false;
};

} // namespace

// An empty path means the case shown in the window.
FormularTest::FormularTest(vnFhoMainWindow& window, const QString& subMode, const QString& casePath)
    : m_window(window), m_subMode(subMode), m_caseFile(casePath.isEmpty() ? window.getFName(0) : casePath)
{
}

// Keeps the ranges sorted, apart and with a gap between them, which both binary searches rely on.
// With 1-3 and 7-9 stored, adding 4-6 starts at 1-3 because 3 + 1 reaches 4, then takes in 7-9
// because 7 is not beyond 6 + 1, and leaves the single range 1-9. The sums use qint64 so that a
// range ending at the largest int does not overflow.
void FormularTest::FormNumbers::add(int from, int to)
{
    if (from > to)
        return;
    // The first range that ends at or after from - 1 takes the new one in,
    // with every further one that starts by to + 1.
    auto it = std::lower_bound(m_ranges.begin(), m_ranges.end(), from,
                               [](const QPair<int, int>& range, int value) { return qint64(range.second) + 1 < value; });
    auto last = it;
    while (last != m_ranges.end() && qint64(last->first) <= qint64(to) + 1) {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
    }
    // Inserting where the merged ranges stood keeps the order; when nothing was merged, the new
    // range lands before the first one that lies behind it.
    it = m_ranges.erase(it, last);
    m_ranges.insert(it, qMakePair(from, to));
}

// Finds the first range that does not end before the number and asks whether it has begun by then.
// With 1-3 and 7-9, the number 5 leads to 7-9, which begins too late, so the answer is false.
bool FormularTest::FormNumbers::contains(int number) const
{
    const auto it = std::lower_bound(m_ranges.begin(), m_ranges.end(), number,
                                     [](const QPair<int, int>& range, int value) { return range.second < value; });
    return it != m_ranges.end() && it->first <= number;
}

// "3-7" gives the range 3 to 7, and "12" gives 12 to 12 because the missing second part reads as
// 0. A word that is no number also reads as 0 and stands for allForms. A range the wrong way
// round, such as "7-3", is dropped by add().
FormularTest::FormNumbers FormularTest::formNumbers(const QStringList& words)
{
    FormNumbers numbers;
    for (const QString& word : words) {
        int from = word.section(QLatin1Char('-'), 0, 0).toInt();
        int to = word.section(QLatin1Char('-'), 1, 1).toInt();
        if (from == 0)
            from = allForms;
        if (from < 0)
            continue;
        if (to == 0)
            to = from;
        numbers.add(from, to);
    }
    if (numbers.isEmpty())
        numbers.add(allForms, allForms);
    return numbers;
}

void FormularTest::run()
{
    // Created first and so destroyed last: options, test flags and log stay in the test's state
    // until the lock is released.
    const PrintSetting setting(m_caseFile);
    const QStringList words = m_subMode.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    m_prepare = words.contains(kPrepare);
    m_compare = words.contains(kCompare);
    m_keepOld = words.contains(kKeepOld);
    if (!m_prepare && !m_compare && !m_keepOld)
        return;
    const QFileInfo file(m_caseFile);
    // For a case file "/cases/Muster" the references lie in "/cases/Referenz/Muster", so each case
    // has a folder of its own.
    m_referenceFolder = native(file.absolutePath() + QStringLiteral("/Referenz/") + file.fileName());
    m_generationFolder =
        native(file.absolutePath() + QLatin1Char('/') + KVO_DevDirectories::getTestGenerationSubDir() + QLatin1Char('/') + file.fileName());
    const QList<const FormularSeite*> pages = collectPages(formNumbers(words));

    // Another process that runs the test for the case holds the lock.
    QLockFile lock(native(file.absolutePath() + QLatin1Char('/') + file.fileName() + QStringLiteral(".formtest.lck")));
    // With 0 a lock does not become stale through age, so a long run keeps it. tryLock() without a
    // time does not wait but gives up at once.
    lock.setStaleLockTime(0);
    if (!lock.tryLock()) {
        vn_logWarning(QStringLiteral("FormularTest: Test laeuft bereits in einem anderen Prozess! "));
        return;
    }
    printAndCompare(pages);
}

QList<const FormularSeite*> FormularTest::collectPages(const FormNumbers& numbers)
{
    m_annexes.clear();
    logTry(m_subMode + QStringLiteral(": getFInhalt()"));
    ViewControllerBase* view = m_window.getViewControllerBase();
    FormularTypeBase* content = view ? view->getFInhalt(true) : nullptr;
    if (!content)
        return {};
    QList<const FormularSeite*> pages;
    const QList<const FormularSeite*> all = content->allPages();
    // An annex is a page that is not among the form pages, told apart by address and not by
    // number. Content of another type yields no annexes.
    if (auto* forms = dynamic_cast<FormularType*>(content)) {
        for (const FormularSeite* page : all) {
            if (std::none_of(forms->formPages().begin(), forms->formPages().end(),
                             [page](const FormularSeite& form) { return &form == page; }))
                m_annexes.append(page);
        }
    }
    // In the order of the numbers: a page comes with its own number, or
    // with "all forms" when that comes first; a page of no number asked for
    // only with "all forms".
    // One trace line for each range of numbers rather than each number.
    for (int range = 0; range < numbers.ranges().size(); ++range)
        logTry(m_subMode + QStringLiteral(": getSeiten()"));
    const bool allAsked = numbers.contains(allForms);
    std::vector<std::pair<int, int>> order; // (the number it comes with, its place among all pages)
    QSet<const FormularSeite*> taken;
    for (int index = 0; index < all.size(); ++index) {
        const int number = all.at(index)->number();
        const bool own = numbers.contains(number);
        if ((own || allAsked) && !taken.contains(all.at(index))) {
            taken.insert(all.at(index));
            // The pair sorts by number first and by place second, so pages of the same number keep
            // their order. With 3 and 5 asked for, pages numbered 5, 3, 5 become (5,0), (3,1),
            // (5,2) and come out as (3,1), (5,0), (5,2).
            order.emplace_back(own && (!allAsked || number < allForms) ? number : allForms, index);
        }
    }
    std::sort(order.begin(), order.end());
    for (const auto& entry : order)
        pages.append(all.at(entry.second));
    QStringList taxKinds;
    for (const char* kind : {"ESt", "EUER", "USt", "GewSt"}) {
        if (content->istDatenartElsterMoeglich(QLatin1String(kind), 3))
            taxKinds.append(QLatin1String(kind));
    }
    // Stored as a comma list such as "ESt,USt", for this process only. When no kind is possible
    // the option keeps its value.
    if (!taxKinds.isEmpty())
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(taxKinds.join(QLatin1Char(','))), QStringLiteral("ElsterStArtLst"),
                                                       QStringLiteral("Private"));
    return pages;
}

void FormularTest::printAndCompare(const QList<const FormularSeite*>& pages)
{
    QString target;
    // Compare goes before prepare: with both words the files go to the generation folder, and the
    // references are not overwritten. Without a reference folder nothing is printed, even if
    // prepare was asked for too.
    if (m_compare) {
        if (QFileInfo(m_referenceFolder).isDir()) {
            target = m_generationFolder;
        } else {
            vn_logWarning(QStringLiteral("FormularCompare: Kein Vergleichsverzeichnis [%1]").arg(m_referenceFolder));
            m_compare = false;
        }
    } else if (m_prepare) {
        target = m_referenceFolder;
    }
    // A dropped compare, and the old files kept without a folder of their
    // own, print nowhere: no folder of another purpose is ever cleared.
    if (target.isEmpty())
        return;
    if (!QDir().mkpath(target)) {
        vn_logWarning(QStringLiteral("%1: Zielordner nicht erstellt [%2]").arg(m_subMode, target));
        return;
    }
    // Only files of the printed kinds are removed. Left in place, files of an earlier run would be
    // reported by compare() as newly created.
    if (!m_keepOld) {
        for (const QFileInfo& old : printedFiles(target))
            QFile::remove(old.filePath());
    }
    print(pages, target);
    if (m_compare)
        compare();
}

void FormularTest::print(const QList<const FormularSeite*>& pages, const QString& target)
{
    if (pages.isEmpty())
        vn_logWarning(QStringLiteral("%1: Keine Druckseiten gefunden [%2]").arg(m_subMode, m_referenceFolder));
    else
        vn_logInfo(QStringLiteral("%1: %2 Dokumente gefunden [%3]").arg(m_subMode).arg(pages.size()).arg(m_referenceFolder));
    QStringList elsterFiles;
    for (const FormularSeite* page : pages) {
        if (!FormularSeitenExport::printable(*page))
            continue;
        // A page that cannot be exported is skipped with a warning, and its data file is not noted
        // for the closing tag below.
        if (!FormularSeitenExport::exportTo(*page, target, m_annexes.contains(page))) {
            vn_logWarning(QStringLiteral("%1: Seiten ohne Inhalt gefunden [%2]").arg(m_subMode, m_referenceFolder));
            continue;
        }
        if (!FormularSeitenExport::elsterData(*page).isEmpty())
            elsterFiles.append(QDir(target).filePath(FormularSeitenExport::baseName(*page) + kElsterData));
    }
    if (vn_isSubTest(kKeepOld))
        return;
    // Only the files this run wrote: an old file kept has its closing tag.
    for (const QString& path : elsterFiles) {
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.write("</ElsterData>\n");
    }
}

// Goes through the references first to find missing and changed files, then through the generated
// ones to find new files. The second pass still works after matches were deleted, since it reports
// only names without a reference.
void FormularTest::compare()
{
    for (const QFileInfo& reference : printedFiles(m_referenceFolder)) {
        const QString generated = QDir(m_generationFolder).filePath(reference.fileName());
        const QString shown = QStringLiteral("%1 \"%2\"").arg(kindOf(reference), reference.completeBaseName());
        if (!QFileInfo::exists(generated)) {
            vn_logError(QStringLiteral("FormularCompare: %1 wird nicht mehr erstellt!").arg(shown));
            continue;
        }
        const QByteArray expected = readText(reference.filePath());
        const QByteArray actual = readText(generated);
        if (expected == actual) {
            vn_logInfo(QStringLiteral("FormularCompare: %1 ist unverändert !").arg(shown));
            // A match needs no further look. Files that differ stay, so they can be held against
            // the reference by hand.
            QFile::remove(generated);
        } else if (expected.size() == actual.size()) {
            vn_logError(QStringLiteral("FormularCompare: %1 ist inhaltlich unterschiedlich !").arg(shown));
        } else {
            vn_logError(QStringLiteral("FormularCompare: %1 ist in der Größe unterschiedlich !").arg(shown));
        }
    }
    // A new ELSTER data file is passed over without an error line; new forms and annexes are
    // reported.
    for (const QFileInfo& generated : printedFiles(m_generationFolder)) {
        if (generated.fileName().endsWith(kElsterData) || QFileInfo::exists(QDir(m_referenceFolder).filePath(generated.fileName())))
            continue;
        vn_logError(QStringLiteral("FormularCompare: %1 \"%2\" wird neuerdings erstellt!").arg(kindOf(generated), generated.completeBaseName()));
    }
    // rmdir removes only an empty folder, so the generation folder disappears after a run without
    // differences and stays as long as a file is left in it.
    QDir().rmdir(m_generationFolder);
}
