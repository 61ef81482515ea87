/*
 * Hands out the one observer, built at the first call.
 */
#include "gui/guide/vndialogobserver.h"

vnDialogObserver* vnDialogObserver::getDialogObserver()
{
    static vnDialogObserver observer;
    return &observer;
}
