/*
 * Puts a folder on the flat overview button, whose description serves as the bottom text.
 */
#include "gui/files/ordnerbutton.h"

OrdnerButton::OrdnerButton(const QString& title, QWidget* parent)
    : KVO::OverviewButton(parent, KVO::OverviewButton::Flat)
{
    setObjectName(QStringLiteral("OrdnerButton"));
    setPlainTexts();
    setTitle(title);
}

void OrdnerButton::setBottomText(const QString& text)
{
    setDescription(text);
}
