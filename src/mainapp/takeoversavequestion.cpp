#include "mainapp/takeoversavequestion.h"

#include "gui/style/vnicons.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

int askToSaveAfterTakeover(QWidget* parent, const QString& text)
{
    using Box = KvoServices::SelectionMessage<int>;
    const QVector<Box::Button> answers{
        {0, kvo_getPixmap(QStringLiteral("ICON_SPEICHERN"), 24, 0), QStringLiteral("Datei jetzt $TR(speichern)"),
         QString(), QString()},
        {1, kvo_getPixmap(QStringLiteral("ICON_SEITEVOR"), 24, 0), QStringLiteral("Weiter (später $TR(speichern))"),
         QString(), QString()},
    };
    Box box(parent, QStringLiteral("Jetzt $TR(speichern)?"), text, QString(), answers, KVO::DialogButton::NoButton,
            QString());
    box.exec();
    // A box closed without a choice means later.
    return box.selectedValue() == 0 ? 0 : 1;
}
