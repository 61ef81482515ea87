#include "fenutest.h"

#include "gui/viewer/documentviewer.h"
#include "gui/viewer/pdfdocumentsview.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "gui/wizard/kvooverlaywizzardpage.h"
#include "gui/wizard/kvowizard.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "gui/wizard/wizarddialoginterface.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

using namespace KVO;

namespace {

// A step that writes what the wizard asks of it into a shared log and
// answers checkInput as told.
class DummyStep : public WizardDialogInterface
{
public:
    DummyStep(const QString& name, QStringList* log) : WizardDialogInterface(nullptr, nullptr, name), m_log(log) {}

    void activateStep() override
    {
        m_log->append(objectName() + QStringLiteral(":activate"));
        if (!isBuilt())
            setBuilt(true);
        if (!m_forwardText.isEmpty()) {
            m_saved = navigationButtonTexts();
            WizardNavigationButtonTexts texts = m_saved;
            texts.forward = texts.finish = m_forwardText;
            texts.fourth = m_fourthText;
            setNavigationButtonTexts(texts);
        }
    }
    bool checkInput(WizardStepDirections direction) override
    {
        m_log->append(objectName() + QStringLiteral(":check%1").arg(int(direction)));
        return m_accept;
    }
    void deactivateStep() override
    {
        m_log->append(objectName() + QStringLiteral(":deactivate"));
        if (!m_forwardText.isEmpty())
            setNavigationButtonTexts(m_saved);
    }
    void afterShow() override { m_log->append(objectName() + QStringLiteral(":afterShow")); }

    bool m_accept = true;
    QString m_forwardText;
    QString m_fourthText;

private:
    QStringList* m_log;
    WizardNavigationButtonTexts m_saved;
};

struct Run
{
    QStringList log;
    QPointer<Wizard> wizard = new Wizard(QStringLiteral("STEUERBESCHEID[M]"));
    QList<DummyStep*> steps;
    int result = -1;

    explicit Run(int count)
    {
        QList<WizardStep> records;
        for (int i = 0; i < count; ++i) {
            auto* step = new DummyStep(QStringLiteral("s%1").arg(i + 1), &log);
            WizardStep record(QString(), -1, 0, QString(), nullptr, true, true, false, false);
            wizard->prepareWizardStep(step, QStringLiteral("id%1").arg(i + 1), QStringLiteral("Schritt %1").arg(i + 1),
                                      record);
            records.append(record);
            steps.append(step);
        }
        wizard->setSteps(records);
        QObject::connect(wizard.data(), &Wizard::finished, [this](int r) { result = r; });
        wizard->start();
    }
    ~Run() { delete wizard; }
};

} // namespace

class TestWizard : public QObject
{
    Q_OBJECT

private slots:
    void movesAskTheStepFirstAndCallInOrder()
    {
        Run run(3);
        QCOMPARE(run.log, QStringList({"s1:activate", "s1:afterShow"}));
        QCOMPARE(run.steps.at(0)->wizard(), run.wizard.data());
        run.log.clear();
        QVERIFY(run.wizard->showNextStep());
        QCOMPARE(run.log, QStringList({"s1:check1", "s1:deactivate", "s2:activate", "s2:afterShow"}));
        run.log.clear();
        QVERIFY(run.wizard->showPreviousStep());
        QCOMPARE(run.log, QStringList({"s2:check2", "s2:deactivate", "s1:activate", "s1:afterShow"}));
        QCOMPARE(run.wizard->currentStep()->id(), QStringLiteral("id1"));
    }

    void aStepKeepsTheWizardByRefusing()
    {
        Run run(2);
        run.steps.at(0)->m_accept = false;
        run.log.clear();
        QVERIFY(!run.wizard->showNextStep());
        QCOMPARE(run.log, QStringList({"s1:check1"}));
        QCOMPARE(run.wizard->currentStep()->id(), QStringLiteral("id1"));
        // Refusing the last step's finish keeps the wizard open.
        run.steps.at(0)->m_accept = true;
        QVERIFY(run.wizard->showNextStep());
        run.steps.at(1)->m_accept = false;
        QVERIFY(!run.wizard->showNextStep());
        QVERIFY(!run.wizard->isFinished());
        QCOMPARE(run.result, -1);
    }

    void hiddenStepsArePassedOver()
    {
        Run run(3);
        run.wizard->setStepVisible(QStringLiteral("id2"), false);
        QCOMPARE(run.wizard->stepById(QStringLiteral("id3"))->number(), 2);
        run.log.clear();
        QVERIFY(run.wizard->showNextStep());
        QCOMPARE(run.wizard->currentStep()->id(), QStringLiteral("id3"));
        QVERIFY(!run.log.join(QLatin1Char(' ')).contains(QStringLiteral("s2:")));
        QVERIFY(run.wizard->showPreviousStep());
        QCOMPARE(run.wizard->currentStep()->id(), QStringLiteral("id1"));
    }

    void finishOnTheLastVisibleStepGivesOne()
    {
        Run run(3);
        run.wizard->setStepVisible(QStringLiteral("id3"), false);
        QVERIFY(run.wizard->showNextStep());
        QCOMPARE(run.wizard->forwardButton()->text(), QStringLiteral("Fertig"));
        run.log.clear();
        QVERIFY(run.wizard->showNextStep());
        // The last step's check sends (its direction is forward), then it is left.
        QCOMPARE(run.log, QStringList({"s2:check1", "s2:deactivate"}));
        QCOMPARE(run.result, 1);
        QVERIFY(run.wizard->isFinished());
        QTRY_VERIFY(run.wizard.isNull());
    }

    void cancelGivesZero()
    {
        Run run(2);
        run.wizard->cancel();
        QCOMPARE(run.result, 0);
        QCOMPARE(run.log.last(), QStringLiteral("s1:deactivate"));
    }

    void fourthButtonShowsWithItsText()
    {
        Run run(3);
        QVERIFY(run.wizard->fourthButtonWidget()->isHidden());
        QVERIFY(!run.wizard->fourthButton());
        run.steps.at(1)->m_forwardText = QStringLiteral("Jetzt drucken");
        run.steps.at(1)->m_fourthText = QStringLiteral("Weiter - ohne Prüfung");
        QVERIFY(run.wizard->showNextStep());
        QVERIFY(!run.wizard->fourthButtonWidget()->isHidden());
        QCOMPARE(run.wizard->forwardButton()->text(), QStringLiteral("Jetzt drucken"));
        run.log.clear();
        QVERIFY(run.wizard->fourthButton());
        QCOMPARE(run.log.first(), QStringLiteral("s2:check4"));
        QCOMPARE(run.wizard->currentStep()->id(), QStringLiteral("id3"));
        // The step put the wizard's texts back when it was left.
        QVERIFY(run.wizard->fourthButtonWidget()->isHidden());
        QCOMPARE(run.wizard->forwardButton()->text(), QStringLiteral("Fertig"));
    }

    void leftSideWidgetIsHandedBack()
    {
        Run run(1);
        auto* first = new QWidget;
        QVERIFY(!run.wizard->setLeftSideWidget(first));
        QWidget* previous = run.wizard->setLeftSideWidget(nullptr);
        QCOMPARE(previous, first);
        QVERIFY(!previous->parent());
        delete previous;
    }

    // Where the left column and the step do not fit side by side, the column
    // gives way to the step and a button at the edge brings it back.
    void leftColumnGivesWayToTheStep()
    {
        Run run(1);
        auto* content = new QWidget;
        content->setFixedWidth(600);
        (new QHBoxLayout(run.steps.at(0)))->addWidget(content);
        auto* column = run.wizard->findChild<QWidget*>(QStringLiteral("wizardLeftColumn"));
        auto* toggle = run.wizard->findChild<QToolButton*>(QStringLiteral("wizardLeftToggle"));
        QVERIFY(column && toggle);
        const int both = column->sizeHint().width() + run.steps.at(0)->sizeHint().width();
        QWidget host;
        run.wizard->setParent(&host);
        run.wizard->resize(both + 50, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(column->isVisible());
        QVERIFY(!toggle->isVisible());

        run.wizard->resize(both - 50, 400);
        QVERIFY(!column->isVisible());
        QVERIFY(toggle->isVisible());
        toggle->click();
        QVERIFY(column->isVisible());
        toggle->click();
        QVERIFY(!column->isVisible());
        run.wizard->resize(both + 50, 400);
        QVERIFY(column->isVisible());
        QVERIFY(!toggle->isVisible());
    }

    // The document viewer gives the room to the page: the titles narrow,
    // the page fitted to the width, again when the viewer grows, until the
    // zoom slider, which follows the fit, sets a zoom.
    void documentViewerFitsThePage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("brief.pdf"));
        {
            QPdfWriter pdf(path);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&pdf);
            painter.drawText(100, 100, QStringLiteral("Einspruch"));
        }
        DummyStep step(QStringLiteral("s"), nullptr);
        DocumentViewer viewer;
        QSlider* slider = step.createZoomSlider(viewer.documentsView());
        viewer.resize(700, 800);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.updateContent({PdfDokument(path, 0, 0)});
        viewer.fullWidthView();
        const auto pageWidth = [&viewer] {
            int widest = 0;
            for (QLabel* label : viewer.documentsView()->findChildren<QLabel*>())
                if (!label->pixmap(Qt::ReturnByValue).isNull())
                    widest = qMax(widest, label->pixmap(Qt::ReturnByValue).width());
            return widest;
        };
        auto* scroll = viewer.documentsView()->findChild<QScrollArea*>();
        QVERIFY(viewer.documentsView()->findChild<QListView*>()->width() <= viewer.width() / 4);
        QVERIFY(pageWidth() <= scroll->viewport()->width());
        QVERIFY(pageWidth() > scroll->viewport()->width() * 2 / 3);
        QCOMPARE(slider->value(), viewer.documentsView()->zoom());
        const int fitted = viewer.documentsView()->zoom();
        viewer.resize(1400, 800);
        QTRY_VERIFY(viewer.documentsView()->zoom() > fitted);
        slider->setValue(PdfDocumentsView::kMinZoom);
        viewer.resize(700, 800);
        QTRY_COMPARE(viewer.width(), 700);
        QCOMPARE(viewer.documentsView()->zoom(), int(PdfDocumentsView::kMinZoom));
        // Narrow, the one document's pages take the room of the list of
        // documents, which has nothing to choose: the page shows whole.
        viewer.fullWidthView();
        viewer.resize(480, 800);
        QTRY_VERIFY(pageWidth() <= scroll->viewport()->width());
        QVERIFY(viewer.documentsView()->findChild<QListView*>()->isHidden());
    }

    // An overlay wizard opens as wide as its title and a readable line of
    // its text in its own font, whatever the font size; one of a fixed
    // width keeps it.
    void overlayWizardFitsItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("fixedWidth");
        const QString longTitle = QStringLiteral("Bankumsätze aus einer Austauschdatei (CAMT.053, MT940, QIF) importieren");
        QTest::newRow("long title") << longTitle << 9 << 0;
        QTest::newRow("long title, large font") << longTitle << 16 << 0;
        QTest::newRow("short title") << QStringLiteral("Import") << 9 << 0;
        QTest::newRow("fixed width") << longTitle << 9 << 780;
    }
    void overlayWizardFitsItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(int, pointSize);
        QFETCH(int, fixedWidth);
        kvoOverlayWizzardDialog wizard(nullptr, title, {}, 0, QStringLiteral("dofertig"));
        QFont font = wizard.font();
        font.setPointSize(pointSize);
        wizard.setFont(font);
        if (fixedWidth > 0)
            wizard.setFixedWidth(fixedWidth);
        wizard.appendPage(new kvoOverlayWizzardPage(21002, 0));
        KvoServices::ScriptedUserInteraction script;
        int opened = 0;
        script.answerDialog([&opened](QDialog& dialog) {
            opened = dialog.minimumWidth();
            return 0;
        });
        wizard.showWizzard(kvoOverlayWizzardDialog::kShowState);
        if (fixedWidth > 0) {
            QCOMPARE(opened, fixedWidth);
            return;
        }
        font.setBold(true);
        QVERIFY(opened > QFontMetrics(font).horizontalAdvance(title));
        QVERIFY(opened >= QFontMetrics(wizard.font()).averageCharWidth() * 60);
    }
};

FENU_TEST_MAIN(TestWizard)
#include "tst_wizard.moc"
