#pragma once

#include "widgets/dialog/selectionmessageboxbase.h"

#include <QVector>

namespace KVO {
class OverviewButton;
}

namespace KvoServices {

// What the choice-box templates share, written once.
class SelectionMessageDetails
{
public:
    // The parent, or the services library's dialog parent for null.
    static QWidget* dialogParent(QWidget* parent);
    // Texts of the box (title, text, third text) with their macros expanded.
    static QString replaceMacro(const QString& text);
    // The answers' title, description and note expanded; icons unchanged.
    static KVO::SelectionMessageBoxBase::ButtonBase replaceMacros(const KVO::SelectionMessageBoxBase::ButtonBase& answer);
    // The help page asked for with the box's help button.
    static void openHelp(const QString& page);
    // A link in the box's texts (the program's own texts).
    static void openLink(const QString& link);

    // In a developer test mode and in a terminal application a choice box
    // shows nothing and gives no answer.
    static bool showsNothing();
    static bool isTerminalApplication();

    // Runs the box through the user-interaction seam and returns its result
    // code. An answer that was given without the box being shown (a script)
    // clicks the answer button of that position.
    static int run(KVO::SelectionMessageBoxBase& box, const QVector<KVO::SelectionMessageBoxBase::ButtonBase>& answers,
                   const QVector<KVO::OverviewButton*>& answerWidgets);
};

} // namespace KvoServices
