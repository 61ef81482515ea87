#pragma once

#include <QObject>

class QEvent;

namespace KvoServices {

// While it lives, the modal window the user is asked in stays above the
// windows it blocks: a window of its parent chain shown or activated meanwhile
// (the main window taking the start page's place after a takeover) is put
// back behind it, so that the box is never covered and out of reach.
class ModalAbove : public QObject
{
public:
    ModalAbove();
    ~ModalAbove() override;
    ModalAbove(const ModalAbove&) = delete;
    ModalAbove& operator=(const ModalAbove&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace KvoServices
