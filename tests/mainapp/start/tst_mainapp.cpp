#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "filesizelimit.h"
#include "core/options/optionnames.h"
#include "slottable.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "base/window/kvologoframe.h"
#include "base/window/kvotitlebar.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/crypto/passworddigest.h"
#include "core/global/coreglobals.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "core/options/optionstore.h"
#include "core/script/parserfunction.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/ribbon/vnribbonviewbase.h"
#include "gui/script/anlagendb2parserfunction.h"
#include "mainapp/fenu.h"
#include "mainapp/backstage/kvo_startcenterwidget.h"
#include "mainapp/fenuapp.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "steuer/assfunc.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <csignal>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The application with its hooks open to the test.
class TestApplication : public vnFenuApplication
{
public:
    using vnFenuApplication::vnFenuApplication;
    using vnFenuApplication::createMainWindow;
    using vnFenuApplication::initAllLocal;
    using vnFenuApplication::setUpProgramMode;
};

TestApplication* application()
{
    return static_cast<TestApplication*>(qApp);
}

// The main window of the edition as the program makes it, in the income-tax
// mode, on a fresh option file.
std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow> createWindowOf(const QString& progId)
{
    FenuTest::removeOptionFile();
    FenuTest::startWith({QStringLiteral("-progid=") + progId});
    KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    return std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow>(application()->createMainWindow());
}

// A case file in the test's home folder, written through the case store.
QString writeCase(const QString& name, const QString& lastName, const QString& password = QString())
{
    CaseFileFixture::CaseContents contents;
    contents.last = lastName;
    if (!password.isEmpty())
        contents.digest = PasswordDigest::makeDigest(password);
    const QString path = QDir(FenuTest::homeDir()).filePath(name);
    CaseFileFixture::writeCase(path, contents);
    return path;
}

// Runs the program until its window has been shown and the steps it queued
// then have run; the texts told to the user that hold the phrase.
void runOnce(const QString& phrase, QStringList* told)
{
    FenuTest::startWith({});
    KvoServices::ScriptedUserInteraction script;
    QTimer::singleShot(0, qApp, [] {
        QTimer::singleShot(0, qApp, [] {
            if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
                window->close();
        });
    });
    QCOMPARE(application()->main(), 0);
    for (const KvoServices::TranscriptEntry& entry : script.transcript()) {
        if (entry.text.contains(phrase))
            told->append(entry.text);
    }
}

using CaseFileFixture::kLastName;
using CaseFileFixture::lastNameIn;

// Contrast ratio of two colours by their relative luminance (WCAG 2).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour an icon draws with: its most opaque pixel.
QColor inkOf(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
{
    const QImage image = icon.pixmap(QSize(24, 24), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > ink.alpha())
                ink = image.pixelColor(x, y);
    return ink;
}

// Default arguments for a slot invoked by name: a null pointer, a default
// value of a registered type, zero for an enum; none for a class the meta
// type system cannot make.
class DefaultArguments
{
public:
    explicit DefaultArguments(const QMetaMethod& method)
    {
        static const QByteArrayList enums{"NVOpenTyp", "BesitzerType", "ViewerType"};
        for (const QByteArray& name : method.parameterTypes()) {
            QByteArray type = name;
            if (type.endsWith('&'))
                type.chop(1);
            if (type.endsWith('*')) {
                m_values.push_back({0, new void*(nullptr)});
            } else if (enums.contains(type)) {
                m_values.push_back({0, new qint64(0)});
            } else if (const int id = QMetaType::type(type); id != QMetaType::UnknownType) {
                m_values.push_back({id, QMetaType::create(id)});
            } else {
                m_complete = false;
                return;
            }
            m_names.append(name);
        }
    }
    ~DefaultArguments()
    {
        for (const auto& [type, data] : m_values) {
            if (type != 0)
                QMetaType::destroy(type, data);
            else
                ::operator delete(data);
        }
    }
    DefaultArguments(const DefaultArguments&) = delete;
    DefaultArguments& operator=(const DefaultArguments&) = delete;

    bool complete() const { return m_complete; }
    bool invoke(QObject* object, const QMetaMethod& method) const
    {
        QGenericArgument arguments[5];
        for (size_t i = 0; i < m_values.size(); ++i)
            arguments[i] = QGenericArgument(m_names.at(int(i)).constData(), m_values[i].second);
        return method.invoke(object, Qt::DirectConnection, arguments[0], arguments[1], arguments[2], arguments[3],
                             arguments[4]);
    }

private:
    std::vector<std::pair<int, void*>> m_values;
    QByteArrayList m_names;
    bool m_complete = true;
};

// Clicks "Neu" in the start centre once it shows; false while it does not.
bool clickNewInTheStartCentre()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* centre = top->isVisible() ? top->findChild<KVO_StartCenterWidget*>() : nullptr;
        if (!centre || !centre->isVisible())
            continue;
        for (QAbstractButton* button : centre->findChildren<QAbstractButton*>()) {
            if (button->text() == QLatin1String("Neu")) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The object name of the first top-level window shown.
class FirstShownWindow : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (window.isEmpty() && event->type() == QEvent::Show && widget && widget->isWindow())
            window = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName();
        return false;
    }

    QString window;
};

class MainAppTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::startWith({}); }

    void testArgumentIsLogged_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("lines");
        QTest::newRow("-TEST with more letters") << QStringList{QStringLiteral("-TESTSTEUER")} << 1;
        QTest::newRow("lower case") << QStringList{QStringLiteral("-teststeuer")} << 0;
        QTest::newRow("later argument") << QStringList{QStringLiteral("a.stfl"), QStringLiteral("-TEST=x")} << 1;
        QTest::newRow("two of them") << QStringList{QStringLiteral("-TEST"), QStringLiteral("-TEST")} << 1;
        QTest::newRow("none") << QStringList{QStringLiteral("-progid=HQ_STD")} << 0;
    }

    void testArgumentIsLogged()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, lines);
        // The program path at index 0 is never looked at.
        std::vector<QByteArray> storage{QByteArray("-TEST/fenu")};
        for (const QString& argument : arguments)
            storage.push_back(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& argument : storage)
            argv.push_back(argument.data());
        KvoPlatformApi::LogCapture log;
        vn_logTestArgument(int(argv.size()), argv.data());
        QCOMPARE(log.count(QStringLiteral("try SV in Main!")), lines);
        QCOMPARE(log.lines().size(), lines);
        for (const QString& argument : arguments)
            QVERIFY(!log.contains(argument));
    }

    void databaseLocationsFromIni()
    {
        // The edition set-up names the ini section the locations are read from.
        application()->setUpProgramMode();
        FenuIni ini;
        ini.writeString(QStringLiteral("INSTCOUNT"), QStringLiteral("2"));
        ini.writeString(QStringLiteral("DB_ODBC_NAME5"), QStringLiteral("KontoEigen"));
        ini.writeString(QStringLiteral("DB_NAME"), QStringLiteral("main_eigen.mdb"));
        ini.writeString(QStringLiteral("DB_DIR12"), QStringLiteral("/daten/mandanten"));
        application()->initAllLocal();
        GlobalInst* global = GetGlobal();
        QCOMPARE(global->GetDB_Odbc_Name(0), QStringLiteral("Hortel2"));
        QCOMPARE(global->GetDB_Odbc_Name(5), QStringLiteral("KontoEigen"));
        QCOMPARE(global->GetDB_Odbc_Name(25), QStringLiteral("fahrtenbuch2"));
        // Empty rows stay empty: nothing is appended to them.
        QCOMPARE(global->GetDB_Odbc_Name(2), QString());
        QCOMPARE(global->GetDB_Name(0), QStringLiteral("main_eigen.mdb"));
        QCOMPARE(global->GetDB_Name(8), QStringLiteral("main18.mdb"));
        QCOMPARE(global->GetDB_Dir(12), QStringLiteral("/daten/mandanten"));
        QCOMPARE(
            vnOptionsGlobal::getOptionData(QStringLiteral("validateDataOXUactive"), OptionSection::Printer).toInt(), 0);
        for (const QString& key : {QStringLiteral("INSTCOUNT"), QStringLiteral("DB_ODBC_NAME5"),
                                   QStringLiteral("DB_NAME"), QStringLiteral("DB_DIR12")})
            ini.writeString(key, QString());
    }

    void scriptFunctionsAreRegisteredOnce()
    {
        vnParserfunctionFactory* factory = vnParserfunctionFactory::getParserfunctionFactory();
        application()->initAllLocal();
        vnParserfunction* assi = factory->getFunction(QStringLiteral("AssiUserFunc"), 3);
        QVERIFY(dynamic_cast<AssiUserParserfunction*>(assi));
        QVERIFY(dynamic_cast<AnlagenDB2Parserfunction*>(factory->getFunction(QStringLiteral("AnlagenDB2_UserFunc"), 1)));
        application()->initAllLocal();
        QCOMPARE(factory->getFunction(QStringLiteral("AssiUserFunc"), 3), assi);
    }

    void slotsAndInvokablesResolveByName_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<int>("type");
        for (const char* signature : mainWindowSlots)
            QTest::newRow(signature) << QByteArray(signature) << int(QMetaMethod::Slot);
        for (const char* signature : mainWindowInvokables)
            QTest::newRow(signature) << QByteArray(signature) << int(QMetaMethod::Method);
        for (const char* signature : mainWindowSignals)
            QTest::newRow(signature) << QByteArray(signature) << int(QMetaMethod::Signal);
    }

    void slotsAndInvokablesResolveByName()
    {
        QFETCH(QByteArray, signature);
        QFETCH(int, type);
        const QMetaObject& meta = vnFhoMainWindow::staticMetaObject;
        const int index = meta.indexOfMethod(QMetaObject::normalizedSignature(signature.constData()));
        QVERIFY2(index >= 0, signature.constData());
        QCOMPARE(int(meta.method(index).methodType()), type);
    }

    // Every slot of the window, invoked by name, answers "not built yet" only
    // through a row of the ledger, and a slot the ledger names answers as its
    // row says: one log line, and a message only when the user asked for it.
    void unbuiltSlotsAnswerFromTheLedger()
    {
        auto window = createWindowOf(QStringLiteral("HQ_STD"));
        const QMetaObject* meta = &vnFhoMainWindow::staticMetaObject;
        int unbuilt = 0;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            const DefaultArguments arguments(method);
            if (method.methodType() != QMetaMethod::Slot || !arguments.complete())
                continue;
            const QByteArray signature = method.methodSignature();
            const QString operation = QStringLiteral("vnFhoMainWindow::") + QString::fromLatin1(method.name());
            KvoServices::vn_resetNotAvailableLog();
            KvoServices::ScriptedUserInteraction script;
            KvoPlatformApi::LogCapture log;
            QVERIFY2(arguments.invoke(window.get(), method), signature.constData());
            QVERIFY2(!log.contains(QStringLiteral("fehlt im Verzeichnis")), signature.constData());
            const KvoServices::NotBuiltOperation* row = KvoServices::findNotBuilt(operation);
            if (!row)
                continue;
            QVERIFY2(log.count(operation + QStringLiteral(" ist in dieser Ausbaustufe nicht verfügbar")) == 1,
                     signature.constData());
            QCOMPARE(script.transcript().size(), row->notice == KvoServices::NotAvailableNotice::TellUser ? 1 : 0);
            ++unbuilt;
        }
        // Only that the walk met the ledger: it shrinks as slots are built.
        QVERIFY(unbuilt > 0);
    }

    // The window declares its slots, signals and invokable exactly as the
    // table lists them: none lost, none added behind the table's back.
    void windowDeclaresExactlyTheTable()
    {
        const auto listed = [](const auto& table) {
            QSet<QByteArray> signatures;
            for (const char* signature : table)
                signatures.insert(QMetaObject::normalizedSignature(signature));
            return signatures;
        };
        QSet<QByteArray> slotSet, invokableSet, signalSet;
        const QMetaObject& meta = vnFhoMainWindow::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            switch (method.methodType()) {
            case QMetaMethod::Slot: slotSet.insert(method.methodSignature()); break;
            case QMetaMethod::Signal: signalSet.insert(method.methodSignature()); break;
            default: invokableSet.insert(method.methodSignature()); break;
            }
        }
        QCOMPARE(slotSet, listed(mainWindowSlots));
        QCOMPARE(signalSet, listed(mainWindowSignals));
        QCOMPARE(invokableSet, listed(mainWindowInvokables));
    }

    void windowLifeCycle()
    {
        KvoPlatformApi::LogCapture log;
        auto* window = new vnFhoMainWindow(nullptr, {});
        QCOMPARE(window->objectName(), QStringLiteral("vnFhoMainWindow"));
        QCOMPARE(vnCommonApplication::commonMainWidget(), window);
        QCOMPARE(window->qt_metacast("vnFhoMainWindow"), static_cast<void*>(window));
        QCOMPARE(window->qt_metacast("vnSteuerMainWindow"), static_cast<void*>(window));
        QVERIFY(window->getViewControllerBase());
        QCOMPARE(window->property("plhmode").toInt(), 0);
        QVERIFY(!window->setProperty("plhmode", 1));
        QCOMPARE(window->property("plhmode").toInt(), 0);
        QCOMPARE(window->property("isPlanspielModusActive").toInt(), 0);
        // Invokable by name with its defaults; by name it passes the case
        // gate itself, so the change the tests before left is given up.
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
            steuer->ClearSichernNoetig();
        int answer = -1;
        QVERIFY(QMetaObject::invokeMethod(window, "handelModiSelection", Q_RETURN_ARG(int, answer), Q_ARG(ulong, 0),
                                          Q_ARG(ulong, 1)));
        QCOMPARE(answer, 0);

        delete window;
        QVERIFY(!vnCommonApplication::commonMainWidget());
        QStringList destructorLines;
        for (const QString& line : log.lines())
            if (line.contains(QStringLiteral("vnFhoMainWindow Destructor")))
                destructorLines << line.section(QLatin1Char(' '), -2);
        QCOMPARE(destructorLines,
                 (QStringList{QStringLiteral("vnFhoMainWindow Destructor"), QStringLiteral("vnFhoMainWindow Destructor1"),
                              QStringLiteral("vnFhoMainWindow Destructor2"), QStringLiteral("vnFhoMainWindow Destructor3"),
                              QStringLiteral("vnFhoMainWindow Destructor4"),
                              QStringLiteral("vnFhoMainWindow Destructor5")}));
    }

    void plhExitSignalFollowsThePatchFile_data()
    {
        QTest::addColumn<QString>("doPatch");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("no patch") << QString() << true;
        QTest::newRow("patch of the connector") << QStringLiteral("KVO,PLH") << false;
        QTest::newRow("letter case counts") << QStringLiteral("plh") << true;
    }

    void plhExitSignalFollowsThePatchFile()
    {
        QFETCH(QString, doPatch);
        QFETCH(bool, wanted);
        const QString file = QDir(FenuTest::homeDir()).filePath(QStringLiteral("patch.ini"));
        QFile::remove(file);
        if (!doPatch.isNull()) {
            FenuIni patch(QStringLiteral("KVO-Patch"), file, QSettings::IniFormat);
            patch.writeString(QStringLiteral("DoPatch"), doPatch);
        }
        QCOMPARE(vnFhoMainWindow::plhExitSignalWanted(file), wanted);
    }

    void developerShortcutsOnlyInTestMode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("shortcuts");
        QTest::newRow("normal start") << QStringList() << 0;
        QTest::newRow("developer test") << QStringList{QStringLiteral("-test=GUITEST")} << 2;
    }

    void developerShortcutsOnlyInTestMode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, shortcuts);
        FenuTest::startWith(arguments);
        vnFhoMainWindow window(nullptr, {});
        QCOMPARE(window.findChildren<QShortcut*>().size(), shortcuts);
    }

    // The help-association edition binds its connector at start: without one
    // installed the program starts as any other, asking nothing; a connector
    // that fails to bind says why.
    void helpAssociationStartAsksNothing_data()
    {
        QTest::addColumn<bool>("failingConnector");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("no connector installed") << false << QStringList();
        QTest::newRow("connector that fails")
            << true << QStringList{QStringLiteral("Der Datenaustausch mit PLH konnte nicht durchgeführt werden aufgrund "
                                                  "folgenden Fehlers:<br>Plattform antwortet nicht")};
    }

    void helpAssociationStartAsksNothing()
    {
        QFETCH(bool, failingConnector);
        QFETCH(QStringList, told);
        struct FailingConnector : vnPlhImport
        {
            void bind() override { throw vnErrorException(0, QStringLiteral("Plattform antwortet nicht")); }
        } connector;
        FenuTest::startWith({QStringLiteral("-plh")});
        if (failingConnector)
            vnPlhImport::setInstance(&connector);
        KvoServices::ScriptedUserInteraction script;
        {
            vnFhoMainWindow window(nullptr, {});
            QVERIFY(window.isPLHMode());
            QVERIFY(!window.isPLHConnected());
        }
        vnPlhImport::setInstance(nullptr);
        QStringList texts;
        for (const KvoServices::TranscriptEntry& entry : script.transcript())
            texts << entry.text;
        QCOMPARE(texts, told);
    }

    void titleBarByEdition_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<bool>("logoAndActions");
        QTest::addColumn<QString>("menuBarStyle");
        QTest::newRow("HQ") << QStringLiteral("HQ_STD") << true << QString();
        QTest::newRow("NV") << QStringLiteral("NV_STD_JEV") << false
                            << QStringLiteral("QMenuBar {background-color: rgb(238,242,245); }");
    }

    void titleBarByEdition()
    {
        QFETCH(QString, progId);
        QFETCH(bool, logoAndActions);
        QFETCH(QString, menuBarStyle);
        const std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow> created = createWindowOf(progId);
        auto* window = qobject_cast<vnFhoMainWindow*>(created.get());
        QVERIFY(window);
        QVERIFY(window->isFramelessWindow());
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::EnableIndoRedo, OptionSection::Private).toInt(), 1);
        QCOMPARE(!window->logoFrame()->isHidden(), logoAndActions);
        QCOMPARE(window->getTitleBarAction(1) != nullptr, logoAndActions);
        QCOMPARE(window->getTitleBarAction(6) != nullptr, false);
        QCOMPARE(window->property("STYLESHEET_MENUBAR_BACKGROUNDCOLOR").toString(), menuBarStyle);
        // The logo frame follows the start page.
        emit window->backstageShown();
        QCOMPARE(window->logoFrame()->isBackstage(), true);
    }

    // Text and buttons of the title bar stand out from it in every edition's
    // palette: a contrast of at least 4.5:1.
    void titleBarContrast_data()
    {
        QTest::addColumn<QString>("progId");
        for (const char* progId : {"HQ_STD", "HQ_KASSE_STD", "HQ_STD_PLH", "DU_ROZEZOZI_STD", "NV_STD", "NV_STD_JEV",
                                   "NV_MIVA", "NV_STD_OMRA"})
            QTest::newRow(progId) << QString::fromLatin1(progId);
    }

    void titleBarContrast()
    {
        QFETCH(QString, progId);
        const std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow> window = createWindowOf(progId);
        const KvoPlatformApi::KvoTitleBar* bar = window->titleBar();
        const QColor background = bar->backgroundColor();
        QVERIFY2(contrast(bar->titleColor(), background) >= 4.5, qPrintable(bar->titleColor().name()));
        QVERIFY2(contrast(bar->titleDisabledColor(), background) >= 4.5, qPrintable(bar->titleDisabledColor().name()));
        for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (!button->objectName().startsWith(QLatin1String("window_")))
                continue;
            const QColor ink = button->icon().isNull() ? bar->titleColor() : inkOf(button->icon());
            QVERIFY2(contrast(ink, background) >= 4.5, qPrintable(button->objectName() + QLatin1Char(' ') + ink.name()));
        }
        for (const int action : {KvoPlatformApi::KvoTitleBar::Save, KvoPlatformApi::KvoTitleBar::Undo,
                                 KvoPlatformApi::KvoTitleBar::Redo, KvoPlatformApi::KvoTitleBar::Calculator}) {
            if (const QAction* quick = window->getTitleBarAction(action))
                QVERIFY2(contrast(inkOf(quick->icon()), background) >= 4.5, qPrintable(QString::number(action)));
        }
    }

    // The title bar's save button is enabled exactly while a case is open,
    // and looks disabled when it is not.
    void saveButtonFollowsTheCase()
    {
        const std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow> created = createWindowOf(QStringLiteral("HQ_STD"));
        auto* window = qobject_cast<vnFhoMainWindow*>(created.get());
        QAction* save = window->getTitleBarAction(KvoPlatformApi::KvoTitleBar::Save);
        QVERIFY(save);
        QVERIFY(!save->isEnabled());
        QVERIFY(inkOf(save->icon(), QIcon::Disabled).alpha() < inkOf(save->icon()).alpha() / 2);

        const QString open = writeCase(QStringLiteral("offen.tolm2017"), QStringLiteral("Muster"));
        const QString locked = writeCase(QStringLiteral("geschuetzt.tolm2017"), QStringLiteral("Geheim"),
                                         QStringLiteral("passwort"));
        KvoServices::ScriptedUserInteraction script;
        // The test gives the open case up for each load.
        const auto load = [window](const QString& path) {
            GetSteuerPtr(ProjektIndex::activeIndex())->ClearSichernNoetig();
            const std::optional<CasePassage> passage = window->passCaseGate();
            return passage ? window->LoadProject(*passage, path, 0, false) : -1;
        };
        QCOMPARE(load(open), 1);
        QVERIFY(save->isEnabled());
        // A refused password leaves no case open.
        script.answerNothing();
        QCOMPARE(load(locked), 0);
        QVERIFY(!save->isEnabled());
    }

    // Qt's own buttons and dialogs speak German.
    void standardButtonsInGerman()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save
                             | QDialogButtonBox::Discard);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Speichern"));
        QCOMPARE(box.button(QDialogButtonBox::Discard)->text(), QStringLiteral("Verwerfen"));
    }

    // The title ends with the program name as the application's display name,
    // so the window system does not append a name of its own; the name's
    // year is the program's in every mode, whatever year the mode works on
    // (the profit determination's 2018).
    void windowTitleNamesTheProgramOnce_data()
    {
        QTest::addColumn<int>("modeYear");
        QTest::newRow("income tax") << 2017;
        QTest::newRow("profit determination") << 2018;
    }

    void windowTitleNamesTheProgramOnce()
    {
        QFETCH(int, modeYear);
        application()->setUpProgramMode();
        GetGlobal()->setSteuerjahr(modeYear);
        vnFhoMainWindow window(nullptr, {});
        window.setFName(QStringLiteral("/daten/Meier.tolm2017"));
        window.setMainCaption();
        const QString program = GetGlobal()->getProgrammname();
        QCOMPARE(program, QStringLiteral("fenu 2018"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Meier - fenu 2018"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), program);
    }

    // A case named on the command line opens and the title bar's button saves
    // it; a file that is not there is named in a message.
    void caseOnTheCommandLine()
    {
        const std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow> created = createWindowOf(QStringLiteral("HQ_STD"));
        auto* window = qobject_cast<vnFhoMainWindow*>(created.get());
        application()->setUpProgramMode();
        const QString path = writeCase(QStringLiteral("befehlszeile.tolm2017"), QStringLiteral("Muster"));
        KvoServices::ScriptedUserInteraction script;

        // The file goes to the mode selection, which opens it by a command.
        vnCommonApplication::openCaseFileArgument(window, path);
        QCoreApplication::sendPostedEvents(window, vnEvent::EventType);
        QCOMPARE(window->getFName(), path);
        GetSteuerPtr(ProjektIndex::activeIndex())->setValue(kLastName, DatenTyp("Gespeichert"));
        window->getTitleBarAction(KvoPlatformApi::KvoTitleBar::Save)->trigger();
        QCoreApplication::sendPostedEvents(window, vnEvent::EventType);
        QCOMPARE(lastNameIn(path), QStringLiteral("Gespeichert"));
        QCOMPARE(script.transcript().size(), 0);

        const QString missing = QDir(FenuTest::homeDir()).filePath(QStringLiteral("fehlt.tolm2017"));
        vnCommonApplication::openCaseFileArgument(window, missing);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QCOMPARE(script.last().text, QStringLiteral("Die Datei &quot;%1&quot; wurde nicht gefunden.").arg(missing));
        QCOMPARE(window->getFName(), path);
    }

    void linkSlotsAreRegisteredBeforeMain()
    {
        for (const char* name : {"backstageAction", "specialAction", "tolmcloudAction"})
            QVERIFY2(vnLinkDispatcher::isSlotAllowed(name), name);
        QVERIFY(!vnLinkDispatcher::isSlotAllowed("showFAQ"));
    }

    // Settings files that cannot be read as they are: the program starts with
    // the defaults for what they would set and says so once; its settings
    // files and its log are the user's alone.
    void badSettingsAreToldOnceAtStart()
    {
        const QString options = KvoPlatformApi::OptionStore::defaultPath();
        const QString ini = FenuIni::getDefaultIniPath();
        for (const auto& [path, content] : {std::pair<QString, QByteArray>{options, "[Default]\nLotse=B:1\nkaputt\n"},
                                            std::pair<QString, QByteArray>{ini, QByteArray("\0\0binär", 8)}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QStringList told;
        runOnce(QStringLiteral("Einstellungsdatei"), &told);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(options)), qPrintable(told.first()));
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(ini) + QStringLiteral(".defekt")), qPrintable(told.first()));
        QVERIFY(vnOptionsGlobal::getBoolOption(OptionKey::Lotse));
        for (const QString& path : {options, ini + QStringLiteral(".defekt"), vn_getLogFile()})
            QVERIFY2(FenuTest::isPrivateFile(path), qPrintable(path));
        QFile::remove(options);
        QFile::remove(ini + QStringLiteral(".defekt"));
    }

    // A settings file a neighbour replaced by something else is neither
    // read nor written: the program starts at once with its defaults, says
    // so once, naming the file, and leaves the thing and what a link points
    // at as they were. (A pipe stands in for a device: both never end. The
    // online storage's computer id has its test with the storage.)
    void hostileSettingsFilesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        for (const char* name : {"fenu.ini", "options.ini", "window.ini", "recentfiles2017.xml"}) {
            QTest::addRow("%s: pipe", name) << QString::fromLatin1(name) << QStringLiteral("pipe");
            QTest::addRow("%s: link to a file", name) << QString::fromLatin1(name) << QStringLiteral("link to file");
        }
        QTest::newRow("fenu.ini: folder") << QStringLiteral("fenu.ini") << QStringLiteral("folder");
        QTest::newRow("options.ini: link to a pipe") << QStringLiteral("options.ini") << QStringLiteral("link to pipe");
        QTest::newRow("options.ini: unreadable") << QStringLiteral("options.ini") << QStringLiteral("unreadable");
    }

    void hostileSettingsFilesAreLeftAlone()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && ::geteuid() == 0)
            QSKIP("every file is readable for root");
        const QString path = QDir(KvoPlatformApi::Directories::settingsDir()).filePath(name);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("ziel"));
        const QByteArray targetContent = "[Fremd]\nWert=1\n";
        QFile::remove(path);
        if (kind == QLatin1String("pipe") || kind == QLatin1String("link to pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(kind == QLatin1String("pipe") ? path : target).constData(), 0600), 0);
        if (kind == QLatin1String("link to file") || kind == QLatin1String("unreadable")) {
            QFile file(kind == QLatin1String("unreadable") ? path : target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(targetContent);
            file.close();
            QVERIFY(file.setPermissions(kind == QLatin1String("unreadable")
                                            ? QFileDevice::Permissions()
                                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        if (kind.startsWith(QLatin1String("link")))
            QVERIFY(QFile::link(target, path));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        const QFileInfo before(path);
        const QFileDevice::Permissions targetMode = QFile::permissions(target);

        QStringList told;
        runOnce(QDir::toNativeSeparators(path), &told);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("wird nicht verwendet")), qPrintable(told.first()));
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.lastModified(), before.lastModified());
        if (kind == QLatin1String("link to file")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), targetContent);
            QCOMPARE(QFile::permissions(target), targetMode);
        }
        if (kind == QLatin1String("folder"))
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }

    // Past a file-size limit (ulimit -f) a write fails and says so; the
    // signal the system sends for it must not end the program, while a
    // program started from it (viewer, mail, browser) has every signal at its
    // default: its table of ignored signals is empty.
    void aFileSizeLimitFailsTheWriteNotTheProgram()
    {
        struct sigaction current;
        QCOMPARE(::sigaction(SIGXFSZ, nullptr, &current), 0);
        QVERIFY(current.sa_handler != SIG_DFL);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gross.txt"));
        {
            FenuTest::FileSizeLimit limit(4096);
            QVERIFY(limit.isSet());
            // The limit's own guard steps aside: the program's disposition acts.
            std::signal(SIGXFSZ, current.sa_handler);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            QCOMPARE(file.write(QByteArray(8192, 'x')), qint64(4096));
            QCOMPARE(file.write(QByteArray(1, 'x')), qint64(-1));
        }
        QProcess child;
        child.start(QStringLiteral("/bin/cat"), {QStringLiteral("/proc/self/status")});
        QVERIFY(child.waitForFinished(10000));
        const QString status = QString::fromLatin1(child.readAllStandardOutput());
        const QRegularExpressionMatch ignored =
            QRegularExpression(QStringLiteral("^SigIgn:\\s*([0-9a-f]+)$"), QRegularExpression::MultilineOption)
                .match(status);
        QVERIFY2(ignored.hasMatch(), qPrintable(status));
        QCOMPARE(ignored.captured(1).toULongLong(nullptr, 16), 0ULL);
    }

    // The window is gone when main() returns: its destructor ran to the end
    // (the log's line of it may be a dropped repeat after the windows before).
    // A window that a start centre stands in for is not shown first, neither
    // before the event loop runs nor by what the start does in it.
    void programShowsItsWindowAndEndsWithZero()
    {
        bool shown = false;
        bool standIn = false;
        QPointer<vnCommonMainWindow> made;
        FirstShownWindow first;
        qApp->installEventFilter(&first);
        QTimer::singleShot(0, this, [&shown, &standIn, &made] {
            vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
            standIn = window && window->standInAtStart();
            shown = window && window->isVisible() != standIn && window->isFramelessWindow();
            made = window;
        });
        // Ends the program once the start has shown a window: closing the
        // main window after its stand-in, quitting at once after anything
        // else (the check below fails then).
        // The main window held back makes no menus before its first show.
        bool menusMade = true;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&closer, &first, &menusMade] {
            if (first.window.isEmpty())
                return;
            closer.stop();
            vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
            menusMade = window && window->findChild<QMenuBar*>();
            if (window && first.window == QLatin1String("KVO_StartCenter"))
                window->close();
            else
                qApp->quit();
        });
        closer.start(10);
        QCOMPARE(application()->main(), 0);
        qApp->removeEventFilter(&first);
        QVERIFY(shown);
        QVERIFY(standIn);
        QCOMPARE(first.window, QStringLiteral("KVO_StartCenter"));
        QVERIFY(!menusMade);
        QCOMPARE(application()->exitStatus(), 0);
        QVERIFY(!vnCommonApplication::commonMainWidget());
        QVERIFY(!made);
    }

    // The main window held back for the start centre makes its menus before
    // its first show only when asked to while the case named at the start
    // is read.
    void heldBackWindowMakesItsMenusAheadWhenAsked()
    {
        const std::unique_ptr<KvoPlatformApi::KvoFramelessMainWindow> created = createWindowOf(QStringLiteral("HQ_STD"));
        auto* window = qobject_cast<vnFhoMainWindow*>(created.get());
        QVERIFY(window->holdBackForStandIn());
        window->updateMenuBarVisibility();
        QVERIFY(!window->findChild<QMenuBar*>());
        window->buildMenuAhead();
        const QMenuBar* bar = window->findChild<QMenuBar*>();
        QVERIFY(bar);
        QVERIFY(!bar->actions().isEmpty());
        QVERIFY(!window->isVisible());
    }

    // "Neu" in the start centre of a first start shows the main window held
    // back behind it on the case's ribbon tab, with its menus.
    void newInTheStartCentreShowsTheCaseTab()
    {
        KvoServices::ScriptedUserInteraction script;
        bool clicked = false;
        bool settling = false;
        QString tab;
        bool menusMade = false;
        int turns = 0;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            // Bounded: a start that never gets there ends the program and fails below.
            if (++turns > 3000) {
                qApp->quit();
                return;
            }
            if (!clicked) {
                clicked = clickNewInTheStartCentre();
                return;
            }
            vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
            if (!window || !window->isVisible() || !window->isCaseOpen())
                return;
            // What showing the case queued has run by the next timer turn.
            if (!settling) {
                settling = true;
                return;
            }
            user.stop();
            const auto* ribbon = window->findChild<vnRibbonViewBase*>();
            const auto* tabs = ribbon ? ribbon->findChild<QTabBar*>() : nullptr;
            tab = tabs ? tabs->tabText(tabs->currentIndex()) : QString();
            menusMade = window->findChild<QMenuBar*>();
            window->close();
        });
        user.start(10);
        QCOMPARE(application()->main(), 0);
        QVERIFY(clicked);
        QCOMPARE(tab, QStringLiteral("Steuerfall"));
        QVERIFY(menusMade);
    }
};

int main(int argc, char** argv)
{
    FenuTest::prepareEnvironment();
    TestApplication app(argc, argv);
    MainAppTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainapp.moc"
