#include "fenutest.h"

#include "base/log/vnlog.h"
#include "core/commands/wmcommand.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QWidget>

namespace {

// Records the commands it receives, in order, and answers with id + 1.
class RecordingWidget : public QWidget, public vnCommandReceiver
{
public:
    QList<unsigned> received;
    QStringList texts;

    long receiveCommand(vnCommandEvt* evt) override
    {
        received.append(evt->id());
        if (evt->hasStringValue())
            texts.append(evt->stringValue());
        return evt->id() + 1;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == vnEvent::EventType) {
            receiveCommand(static_cast<vnCommandEvt*>(e));
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

class CommandTest : public QObject
{
    Q_OBJECT

private slots:
    void constructorsFillTheFields()
    {
        QObject target;
        vnCommandEvt shortForm(&target, CommandId::SaveCase);
        QCOMPARE(int(shortForm.type()), 1001);
        QCOMPARE(shortForm.message(), 273u);
        QCOMPARE(shortForm.id(), CommandId::SaveCase);
        QCOMPARE(shortForm.parameter(), 0u);
        QCOMPARE(shortForm.paramType(), 0);

        vnCommandEvt longForm(&target, 0x12345, 42);
        QCOMPARE(longForm.idWord(), 0x12345u);
        QCOMPARE(longForm.id(), 0x2345);
        QCOMPARE(longForm.parameter(), 42u);
        QCOMPARE(longForm.target(), &target);
    }

    void stringValueWithoutTextAsserts()
    {
        KvoPlatformApi::LogCapture capture;
        vnCommandEvt evt(nullptr, 1, 5);
        QVERIFY(evt.stringValue().isEmpty());
        QCOMPARE(capture.count(QStringLiteral("HAS_STRING_VALUE == m_LParamType Kein Stringwert gesetzt.")), 1);
        evt.setStringValue(QStringLiteral("x"));
        QCOMPARE(evt.paramType(), 6);
        QCOMPARE(evt.stringValue(), QStringLiteral("x"));
        QCOMPARE(capture.lines().size(), 1);
    }

    void postedCommandsRunAfterSentOnes()
    {
        RecordingWidget widget;
        PostQtWmCommand(widget, 10, 0);
        PostQtWmCommand(widget, 11, QStringLiteral("Backstage.Modi(1)"));
        QCOMPARE(SendQtWmCommand(widget, 20, 0), 21L);
        QCOMPARE(widget.received, (QList<unsigned>{20}));
        QCoreApplication::sendPostedEvents(&widget);
        QCOMPARE(widget.received, (QList<unsigned>{20, 10, 11}));
        QCOMPARE(widget.texts, QStringList{QStringLiteral("Backstage.Modi(1)")});
    }

    void sendToPlainWidgetReportsNotHandled()
    {
        QWidget plain;
        QCOMPARE(SendQtWmCommand(plain, 5, 0), 0L);
    }
};

FENU_TEST_MAIN(CommandTest)
#include "tst_commands.moc"
