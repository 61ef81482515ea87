// The windows of the profit determination's bookkeeping: every root id of
// the edit menu's navigation areas opens its window, Tab walks a table
// window in the order it shows, and a refused save shows its reasons.
#include "fenutest.h"
#include "modefixture.h"

#include "accounts/konten/kontoglobal.h"
#include "core/case/projektindex.h"
#include "core/project/project.h"
#include "gui/dialogs/dbdialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/navigation/vnnavibasenode.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "services/tabellen/dateneditor.h"
#include "services/tabellen/datentabellenpanel.h"
#include "widgets/dialog/dialogbutton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include <memory>

namespace {

// The window of the table of the navigation area's root id, over the
// bookkeeping; null when it cannot be built.
std::unique_ptr<zWinDialog> tableWindow(int root)
{
    vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
    const vnNaviBaseNode* node = factory->naviRootNode(nullptr, root, 1);
    if (!node || !GetKontoGlobal(ProjektIndex::activeIndex(), true)->bookkeeping())
        return nullptr;
    return std::unique_ptr<zWinDialog>(factory->buildDialog(node->getDlgPath(), nullptr));
}

} // namespace

class KontenFensterTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=18"), QStringLiteral("-variant=18")});
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EUE);
    }

    void cleanup() { ModeFixture::cleanUp(); }

    void eachRootIdOpensItsWindow_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("title");
        const QList<QPair<int, QString>> roots{
            {0x3220, ""},       {0x3240, "Konten"},          {0x3280, "Kontenrahmen"},
            {0x3260, "Steuersätze"},       {0x32a0, "Anlagevermögen"},  {0x32b0, "Fahrzeuge"},
            {0x3360, "Einnahmen"},         {0x3370, "Ausgaben"},        {0x3310, "Journal"},
            {0x3320, "Buchungsvorlagen"},  {0x3610, "Summen und Salden"}, {0x3620, "Kontenblätter"},
            {0x3630, "Einnahmen-Überschuss-Rechnung"}, {0x3640, "Umsatzsteuer"}, {0x3650, "Anlagenverzeichnis"}};
        for (const auto& root : roots)
            QTest::newRow(qPrintable(QString::number(root.first, 16))) << root.first << root.second;
    }

    void eachRootIdOpensItsWindow()
    {
        QFETCH(int, root);
        QFETCH(QString, title);
        vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
        const vnNaviBaseNode* node = factory->naviRootNode(nullptr, root, 1);
        QVERIFY(node);
        QVERIFY(GetKontoGlobal(ProjektIndex::activeIndex(), true)->bookkeeping());
        std::unique_ptr<zWinDialog> dialog(factory->buildDialog(node->getDlgPath(), nullptr));
        QVERIFY2(dialog, qPrintable(node->getDlgPath()));
        // The business's master data is a form page; the tables are the
        // bookkeeping's windows.
        if (!title.isEmpty()) {
            QVERIFY(qobject_cast<DBDialog*>(dialog.get()));
            QVERIFY2(dialog->windowTitle().contains(title), qPrintable(dialog->windowTitle()));
        }
    }

    // Leaving a booking window with a booking it refused (the way to another
    // window of the navigation) asks as a form does, naming the entry:
    // "Korrigieren" keeps the window, the entry and the focus on it,
    // "Eingaben verwerfen" drops the entry and lets the user go.
    void leavingARefusedBookingAsks_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<bool>("discard");
        for (const int root : {0x3360, 0x3370}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 corrected").arg(root, 0, 16))) << root << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 discarded").arg(root, 0, 16))) << root << true;
        }
    }
    void leavingARefusedBookingAsks()
    {
        QFETCH(int, root);
        QFETCH(bool, discard);
        vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
        QVERIFY(GetKontoGlobal(ProjektIndex::activeIndex(), true)->bookkeeping());
        std::unique_ptr<zWinDialog> dialog(factory->buildDialog(factory->naviRootNode(nullptr, root, 1)->getDlgPath(), nullptr));
        auto* panel = dialog ? dialog->findChild<DatenTabellenPanel*>() : nullptr;
        QVERIFY(panel && panel->editor());
        auto* date = qobject_cast<QLineEdit*>(panel->editor()->eingabe(QStringLiteral("datum")));
        QVERIFY(date);
        dialog->show();
        QTest::keyClicks(date, QStringLiteral("31.02.2017"));
        KvoServices::ScriptedUserInteraction answers;
        answers.answerChoice(discard ? KVO::DialogButton::Discard : KVO::DialogButton::Cancel);
        QCOMPARE(dialog->leave(), discard);
        QCOMPARE(answers.transcript().size(), 1);
        QVERIFY(answers.last().buttons.contains(QStringLiteral("Eingaben verwerfen")));
        QVERIFY2(answers.last().text.contains(QStringLiteral("„31.02.2017“ im Feld „Datum“")), qPrintable(answers.last().text));
        QCOMPARE(date->text().isEmpty(), discard);
        QCOMPARE(panel->editor()->hasChanged(), !discard);
        if (!discard)
            QCOMPARE(dialog->focusWidget(), date);
    }

    // Tab goes from the list through the record's fields to the scroll area
    // that holds them, then to the buttons, whatever order they are made in.
    void tabWalksListFieldsThenButtons()
    {
        const std::unique_ptr<zWinDialog> dialog = tableWindow(0x3240);
        auto* panel = dialog ? dialog->findChild<DatenTabellenPanel*>() : nullptr;
        QVERIFY(panel && panel->editor());
        auto* scroll = panel->findChild<QScrollArea*>();
        QVERIFY(scroll && scroll->isAncestorOf(panel->editor()));

        QList<QWidget*> order;
        QWidget* next = dialog.get();
        do {
            next = next->nextInFocusChain();
            if (next->focusPolicy() & Qt::TabFocus)
                order.append(next);
        } while (next != dialog.get());
        const int list = order.indexOf(panel->view());
        const int area = order.indexOf(scroll);
        const int firstButton = order.indexOf(panel->findChild<QPushButton*>(QStringLiteral("Speichern")));
        QVERIFY(list >= 0 && area > list && firstButton > area);
        int fields = 0;
        for (int i = 0; i < order.size(); ++i) {
            if (!panel->editor()->isAncestorOf(order[i]))
                continue;
            ++fields;
            QVERIFY2(i > list && i < area, qPrintable(order[i]->objectName()));
        }
        QVERIFY(fields > 1);
    }

    // A refused date shows its reason under the field in a line kept for
    // it: the fields below stay where they were, so the next click lands
    // where the user aims.
    void refusalKeepsTheFieldsInPlace()
    {
        const std::unique_ptr<zWinDialog> dialog = tableWindow(0x3310);
        auto* panel = dialog ? dialog->findChild<DatenTabellenPanel*>() : nullptr;
        QVERIFY(panel && panel->editor());
        dialog->resize(900, 900);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        panel->findChild<QPushButton*>(QStringLiteral("Neu"))->click();
        QLineEdit* date = nullptr;
        for (QLineEdit* line : panel->editor()->findChildren<QLineEdit*>()) {
            if (line->placeholderText() == QLatin1String("TT.MM.JJJJ") && !date)
                date = line;
        }
        QVERIFY(date);
        const auto places = [panel] {
            QList<QPoint> at;
            for (QWidget* input : panel->editor()->findChildren<QWidget*>()) {
                if (qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input))
                    at.append(input->mapTo(panel->editor(), QPoint()));
            }
            return at;
        };
        QCoreApplication::processEvents();
        const QList<QPoint> before = places();
        date->setText(QStringLiteral("31.02.2017"));
        emit date->textEdited(date->text());
        panel->findChild<QPushButton*>(QStringLiteral("Speichern"))->click();
        auto* reason = panel->editor()->findChild<QLabel*>(QStringLiteral("fehler_") + date->objectName());
        QVERIFY(reason && reason->isVisible() && !reason->text().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(places(), before);
    }

    // A record refused on saving brings its reasons into view with their
    // fields, however the fields were scrolled.
    void refusalsComeIntoView()
    {
        const std::unique_ptr<zWinDialog> dialog = tableWindow(0x32b0);
        auto* panel = dialog ? dialog->findChild<DatenTabellenPanel*>() : nullptr;
        QVERIFY(panel && panel->editor());
        dialog->resize(700, 200);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* scroll = panel->findChild<QScrollArea*>();
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QPushButton* neu = panel->findChild<QPushButton*>(QStringLiteral("Neu"));
        QVERIFY(neu);
        neu->click();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        panel->findChild<QPushButton*>(QStringLiteral("Speichern"))->click();
        const QList<QWidget*> reasons = panel->editor()->fehlerStellen();
        QVERIFY(!reasons.isEmpty());
        const auto inView = [scroll](const QWidget* widget) {
            return scroll->viewport()->rect().contains(QRect(widget->mapTo(scroll->viewport(), QPoint()), widget->size()));
        };
        QTRY_VERIFY(inView(reasons.first()));
    }
};

FENU_TEST_MAIN(KontenFensterTest)
#include "tst_kontenfenster.moc"
