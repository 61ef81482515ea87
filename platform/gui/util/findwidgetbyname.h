#pragma once

#include "gui/application/vncommonapplication.h"

#include <QApplication>
#include <QString>
#include <QWidget>

// A widget of class T by its object name: the application main widget's
// child (searched with the options), else the first top-level window of
// class T with that name; an empty name matches any top-level window of
// class T. Null when none.
template <class T>
T* findWidgetByName(const QString& name, Qt::FindChildOptions options)
{
    if (QWidget* main = vnCommonApplication::appMainWidget(false)) {
        if (T* child = main->findChild<T*>(name, options))
            return child;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        T* candidate = qobject_cast<T*>(widget);
        if (candidate && (name.isEmpty() || candidate->objectName() == name))
            return candidate;
    }
    return nullptr;
}
