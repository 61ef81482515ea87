#pragma once

#include <QSplitter>

// The splitter of a work-area page between its content and a side panel
// (an info box, an info centre): side by side on white, a thin handle; the
// content takes the width the panel leaves, neither can be pushed away.
// Where the content does not get the width it asks for, the panel narrows
// down to its minimum first.
class vnCentralSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit vnCentralSplitter(QWidget* parent = nullptr);

    void setPanes(QWidget* content, QWidget* panel);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
