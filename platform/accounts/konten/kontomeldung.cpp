/*
 * Shows the bookkeeping's hint, error and yes/no boxes by passing the text to
 * KvoServices::Message, asking DialogHelper for the parent at each call instead of keeping one.
 * nichtGebucht opens no box; it only builds a text and logs what does not fit.
 */
#include "accounts/konten/kontomeldung.h"

#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"

namespace KontoMeldung {

void hinweis(const KvoServices::MessageText& text)
{
    KvoServices::Message::message(KvoServices::DialogHelper::getDialogParent(), QStringLiteral("Hinweis"), text);
}

void fehler(const KvoServices::MessageText& text)
{
    // Ok is the sole button passed, so the answer carries nothing and is dropped.
    KvoServices::Message::ask(KvoServices::DialogHelper::getDialogParent(), KvoServices::MessageIcon::Critical,
                              QStringLiteral("Fehler"), text, KVO::DialogButton::Ok, KVO::DialogButton::Ok,
                              KVO::DialogButton::Ok);
}

KvoServices::MessageText nichtGebucht(const QStringList& refused, const QString& topic)
{
    const KvoServices::MessageList bookings = KvoServices::MessageList::ofValues(refused);
    bookings.logUnshown(topic);
    return bookings.lines(QStringLiteral("Nicht gebucht:"));
}

bool frage(const QString& title, const KvoServices::MessageText& text)
{
    // Whatever answer is not Yes counts as No.
    return KvoServices::Message::yesNoQuestion(KvoServices::DialogHelper::getDialogParent(), title, text)
           == KVO::DialogButton::Yes;
}

} // namespace KontoMeldung
