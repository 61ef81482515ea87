// The logbook's window of several tables: a tab's table is read when the tab
// is first shown, and the tabs still act as one window.
#include "fenutest.h"
#include "modefixture.h"

#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "services/tabellen/dateneditor.h"
#include "services/tabellen/datentabellenpanel.h"
#include "widgets/dialog/dialogbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

namespace {

DatenTabellenPanel* panelOf(QTabWidget& tabs, int index)
{
    return tabs.widget(index) ? tabs.widget(index)->findChild<DatenTabellenPanel*>() : nullptr;
}

QStringList choices(const QComboBox& box)
{
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts.append(box.itemText(index));
    return texts;
}

} // namespace

class FabuFensterTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWithLogbookCase();
    }
    void cleanup() { ModeFixture::cleanUp(); }

    // "Fahrzeuge" with its drivers: a driver stored in the second tab is
    // offered by the vehicles' fields at once; an entry the drivers' tab
    // refused is named on leaving, and "Korrigieren" brings its tab back to
    // the front.
    void vehiclesWithTheirDrivers()
    {
        const std::unique_ptr<zWinDialog> dialog(
            vnDialogFactory::getDialogFactory()->buildDialog(QStringLiteral("FABU[M]\\FABU0001"), nullptr));
        QVERIFY(dialog);
        dialog->show();
        auto* tabs = dialog->findChild<QTabWidget*>();
        QVERIFY(tabs && tabs->count() == 2);
        DatenTabellenPanel* vehicles = panelOf(*tabs, 0);
        QVERIFY(vehicles && vehicles->editor());
        QVERIFY(!panelOf(*tabs, 1));

        tabs->setCurrentIndex(1);
        DatenTabellenPanel* drivers = panelOf(*tabs, 1);
        QVERIFY(drivers && drivers->editor() && drivers->isVisible());
        auto* name = qobject_cast<QLineEdit*>(drivers->editor()->eingabe(QStringLiteral("Name")));
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("Vogt"));
        QVERIFY(drivers->speichern());
        auto* keeper = qobject_cast<QComboBox*>(vehicles->editor()->eingabe(QStringLiteral("HalterID")));
        QVERIFY(keeper);
        QVERIFY2(choices(*keeper).join('|').contains(QStringLiteral("Vogt")), qPrintable(choices(*keeper).join('|')));

        drivers->neu();
        auto* first = qobject_cast<QLineEdit*>(drivers->editor()->eingabe(QStringLiteral("Vorname")));
        QVERIFY(first);
        QTest::keyClicks(first, QStringLiteral("Anna"));
        QVERIFY(!drivers->speichern());
        tabs->setCurrentIndex(0);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerChoice(KVO::DialogButton::Cancel);
        QVERIFY(!dialog->leave());
        QCOMPARE(answers.transcript().size(), 1);
        QVERIFY2(answers.last().text.contains(QStringLiteral("Name")), qPrintable(answers.last().text));
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(first->text(), QStringLiteral("Anna"));
    }
};

FENU_TEST_MAIN(FabuFensterTest)
#include "tst_fabufenster.moc"
