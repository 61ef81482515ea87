#include "fenutest.h"

#include "widgets/dialog/kvodialog.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// A dialog that refuses to be accepted until it is allowed.
class GuardedDialog : public KVO::Dialog
{
public:
    using KVO::Dialog::Dialog;
    bool allowed = false;

protected:
    bool checkAccept() override { return allowed; }
};

QStringList buttonTexts(const KVO::Dialog& dialog)
{
    QStringList texts;
    const QList<QPushButton*> buttons = dialog.actionBar()->findChildren<QPushButton*>();
    for (const QPushButton* button : buttons) {
        if (!button->isHidden() && button->objectName() != QLatin1String("kvoDialogHelpButton"))
            texts << button->text();
    }
    return texts;
}
} // namespace

// The kit's dialog base: frames, content, buttons, help, closing and resizing.
class TestDialog : public QObject
{
    Q_OBJECT

private slots:
    void framesByElement();
    void contentIsReplaced();
    void buttonsEndTheDialog_data();
    void buttonsEndTheDialog();
    void checkAcceptKeepsTheDialogOpen();
    void helpButtonAsksForTheWindowFilePath();
    void withoutCloseButtonEscapeDoesNotClose();
    void resizingSwitchesTheSizeConstraint();
};

void TestDialog::framesByElement()
{
    KVO::Dialog framed(nullptr, KVO::Dialog::Framed);
    framed.setWindowTitle(QStringLiteral("tolm:Banking - Buchungsübersicht"));
    QCOMPARE(framed.titleBar()->objectName(), QStringLiteral("frameTitleBar"));
    QCOMPARE(framed.actionBar()->objectName(), QStringLiteral("frameActionBar"));
    QVERIFY(!framed.titleBar()->isHidden());
    QCOMPARE(framed.titleBar()->findChild<QLabel*>()->text(), framed.windowTitle());
    // Nothing in the action bar: it is not shown.
    QVERIFY(framed.actionBar()->isHidden());
    auto* counter = new QLabel(QStringLiteral("2 Themen sind ausgeblendet"));
    framed.setExtraWidget(counter);
    QVERIFY(!framed.actionBar()->isHidden());
    QCOMPARE(counter->parentWidget(), framed.actionBar());

    const KVO::Dialog plain;
    QVERIFY(plain.titleBar()->isHidden());
    QCOMPARE(plain.property("element").toInt(), 0);
}

void TestDialog::contentIsReplaced()
{
    KVO::Dialog dialog(nullptr, KVO::Dialog::Framed);
    QPointer<QWidget> first = new QLabel(QStringLiteral("Seite 1"));
    dialog.setContent(first, Qt::AlignLeft);
    QCOMPARE(dialog.content(), first.data());
    QVERIFY(dialog.isAncestorOf(first));
    auto* second = new QLabel(QStringLiteral("Seite 2"));
    dialog.setContent(second);
    QVERIFY(first.isNull());
    QCOMPARE(dialog.content(), second);
}

void TestDialog::buttonsEndTheDialog_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("result");
    const int ok = KVO::DialogButton::Ok;
    const int cancel = KVO::DialogButton::Cancel;
    const int close = KVO::DialogButton::Close;
    QTest::newRow("OK") << (ok | cancel) << ok << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
                        << int(QDialog::Accepted);
    QTest::newRow("Abbrechen") << (ok | cancel) << cancel
                               << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
                               << int(QDialog::Rejected);
    QTest::newRow("button set 64") << 64 << close << QStringList{QStringLiteral("Schließen")}
                                   << int(QDialog::Rejected);
    QTest::newRow("Ja") << int(KVO::DialogButton::Yes | KVO::DialogButton::No) << int(KVO::DialogButton::Yes)
                        << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")} << int(QDialog::Accepted);
}

void TestDialog::buttonsEndTheDialog()
{
    QFETCH(int, buttons);
    QFETCH(int, pressed);
    QFETCH(QStringList, texts);
    QFETCH(int, result);
    KVO::Dialog dialog(nullptr, KVO::Dialog::Framed, buttons, buttons & KVO::DialogButton::Ok);
    QCOMPARE(buttonTexts(dialog), texts);
    dialog.show();
    QCOMPARE(dialog.pressedButton(), int(KVO::DialogButton::NoButton));
    dialog.button(KVO::DialogButton::ButtonType(pressed))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.pressedButton(), pressed);
    if (buttons & KVO::DialogButton::Ok)
        QVERIFY(dialog.button(KVO::DialogButton::Ok)->isDefault());
}

void TestDialog::checkAcceptKeepsTheDialogOpen()
{
    GuardedDialog dialog(nullptr, KVO::Dialog::Framed, KVO::DialogButton::Ok | KVO::DialogButton::Cancel,
                         KVO::DialogButton::Ok);
    dialog.show();
    dialog.button(KVO::DialogButton::Ok)->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.pressedButton(), int(KVO::DialogButton::NoButton));
    dialog.allowed = true;
    dialog.button(KVO::DialogButton::Ok)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDialog::helpButtonAsksForTheWindowFilePath()
{
    KVO::Dialog dialog(nullptr, KVO::Dialog::Framed, 64, 0, KVO::Dialog::ShowHelpButton);
    dialog.setWindowFilePath(QStringLiteral("help:///tech/steuerautomatik_tolmbanking.html"));
    auto* help = dialog.findChild<QPushButton*>(QStringLiteral("kvoDialogHelpButton"));
    QVERIFY(!help->isHidden());
    QCOMPARE(help->text(), QStringLiteral("Hilfe"));
    QSignalSpy asked(&dialog, &KVO::Dialog::helpClicked);
    help->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), dialog.windowFilePath());

    dialog.setButtons(KVO::DialogButton::Ok, KVO::DialogButton::Ok, KVO::Dialog::NoDialogFlags);
    QVERIFY(help->isHidden());
}

void TestDialog::withoutCloseButtonEscapeDoesNotClose()
{
    KVO::Dialog note(nullptr, KVO::Dialog::Framed);
    note.setCloseButtonEnabled(false);
    note.show();
    QTest::keyClick(&note, Qt::Key_Escape);
    QVERIFY(note.isVisible());
    QVERIFY(!note.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    note.close(); // the program itself may close it
    QVERIFY(!note.isVisible());

    KVO::Dialog dialog(nullptr, KVO::Dialog::Framed);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialog::resizingSwitchesTheSizeConstraint()
{
    KVO::Dialog dialog(nullptr, KVO::Dialog::Framed);
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    dialog.setResizingEnabled(true);
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetDefaultConstraint);
    QVERIFY(dialog.isSizeGripEnabled());
    dialog.resize(900, 650);
    dialog.show();
    QCOMPARE(dialog.size(), QSize(900, 650));
}

FENU_TEST_MAIN(TestDialog)
#include "tst_dialog.moc"
