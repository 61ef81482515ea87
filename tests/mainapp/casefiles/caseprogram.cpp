// A second program on the same case files, for the tests of two programs:
// the program's main window, offscreen, driven by one command per line on
// standard input, each answered by one line on standard output. Every
// question is closed without an answer (a save-as is cancelled).
//   open <path>   LoadProject            -> "open <result> <write-protected 0/1>"
//   name <path>   a new case of that name -> "name"
//   set <text>    the taxpayer's last name -> "set"
//   fill <n>      n further values        -> "fill"
//   save          save                    -> "save <result> <questions asked>"
//   steps         from now on, "step <n>" when a save reaches its steps
//   close         let the case go         -> "close"
// The program ends at the end of its input.
#include "core/case/casestore.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "mainapp/fenu.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void answer(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("fenu-caseprogram"));
    HortelParameter::init({QStringLiteral("fenu")});
    KVO::Project::setAvailibleModi(PROGRAM_MODE::EST);
    KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    vn_neuesProjekt(ProjektIndex::activeIndex());
    KvoServices::ScriptedUserInteraction closesEveryQuestion;
    vnFhoMainWindow window(nullptr, Qt::WindowFlags());

    std::string input;
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("open")) {
            const std::optional<CasePassage> passage = window.passCaseGate();
            const int result = passage ? window.LoadProject(*passage, argument, 0, false) : -1;
            answer(QStringLiteral("open %1 %2").arg(result).arg(window.isFlag(vnProjectMainWindow::WriteProtected)));
        } else if (command == QLatin1String("name")) {
            vn_neuesProjekt(ProjektIndex::activeIndex());
            window.setFName(argument);
            answer(QStringLiteral("name"));
        } else if (command == QLatin1String("set")) {
            activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(argument));
            answer(QStringLiteral("set"));
        } else if (command == QLatin1String("fill")) {
            for (int i = 0; i < argument.toInt(); ++i)
                activeCase()->setValue(QStringLiteral("Bu_[M]\\Bu0001_[%1]\\bu1_Betrag").arg(i), DatenTyp::amount(i));
            answer(QStringLiteral("fill"));
        } else if (command == QLatin1String("save")) {
            const int asked = closesEveryQuestion.transcript().size();
            const int result = window.save(nullptr, ProjektIndex::activeIndex(), 0, QString());
            answer(QStringLiteral("save %1 %2").arg(result).arg(closesEveryQuestion.transcript().size() - asked));
        } else if (command == QLatin1String("steps")) {
            CaseStore::setSaveInterruptionForTests([](CaseStore::SaveStep step) {
                answer(QStringLiteral("step %1").arg(int(step)));
                return false;
            });
        } else if (command == QLatin1String("close")) {
            vn_neuesProjekt(ProjektIndex::activeIndex());
            window.setFName(QString());
            LockFile::cleanUpLockFile();
            answer(QStringLiteral("close"));
        }
        QCoreApplication::processEvents();
    }
    return 0;
}
