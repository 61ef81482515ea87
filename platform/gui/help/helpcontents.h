#pragma once

#include <QByteArray>
#include <QStringList>

class QObject;
class QStandardItem;
class QStandardItemModel;

namespace KVO {

// The contents tree of the help window, from resources/help/inhalt.txt:
// one entry a line, indented by two blanks per level, "<title> | <page>" or
// "<title>" alone for a heading without a page; "# ..." is a comment. The
// line "@navigation" stands for the made pages of the topics and forms
// (HelpPages): one branch per program part of the navigation, its topics
// below it and their forms below those; "@tools" for the pages of the
// navigation's tools.
class HelpContents
{
public:
    // The item's page; empty for a heading.
    static constexpr int PageRole = 0x0100 + 1;

    // A model of the contents of the text (the program's when null); each
    // problem (a page that does not exist, a jump of more than one level)
    // goes to *errors when given and leaves its entry out.
    static QStandardItemModel* makeModel(QObject* parent, QStringList* errors = nullptr,
                                         const QByteArray* text = nullptr);
    // The first item of the model that shows the page; null when none does.
    static QStandardItem* findPage(QStandardItemModel* model, const QString& page);
};

} // namespace KVO
