#pragma once

#include "widgets/flyout/flyout.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The fly-out "Urteile und Gesetze": the legal sources of the common topics
// (laws, court rulings, administrative instructions), each a page of the
// help. A click opens the page through the program's help link and closes
// the fly-out; a click outside closes it too. It deletes itself when closed.
class kvoUrteilFlyout : public KVO::Flyout
{
    Q_OBJECT

public:
    // Shown at once, pointing at the parent.
    explicit kvoUrteilFlyout(QWidget* parent);

    struct Topic
    {
        QString title;
        QStringList pages;
    };
    // The topics and their pages, in the order shown.
    static const QVector<Topic>& topics();
};
