#pragma once

#include "core/cloud/cloudfile.h"
#include "core/recent/kvodateixml.h"
#include "gui/files/vnfilebutton.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QGridLayout;

// A grid of file buttons (vnFileButton) that fills its width: as many
// columns as fit, at least one. Filled once by one of the set functions;
// a click on any button is reported with the button.
class vnCloudFileGridWidget : public QWidget
{
    Q_OBJECT

public:
    vnCloudFileGridWidget(vnFileButton::ButtonTypeFileButton type, QWidget* parent);

    // The cases of the online storage, in list order. The dialog type (0:
    // the open dialog) and the last-change flag (true: each button shows
    // when its case last changed) are what the callers pass; buttons show
    // the last change whenever the storage knows it.
    void setFileList(const QList<cloudFile>& files, int dialogType, bool withLastChange);
    // Recent-file entries, in list order.
    void setXmlEntries(const QList<kvoDateiXmlEntry>& entries);
    // The sample cases whose configurator exists (vnMusterfaelle::available).
    void setMusterfaelle();

    QList<vnFileButton*> buttons() const { return m_buttons; }

signals:
    void buttonClicked(QAbstractButton* button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void add(vnFileButton* button);
    int columnsForWidth(int width) const;
    void arrange(int columns);

    QGridLayout* m_grid;
    QList<vnFileButton*> m_buttons;
    int m_columns = 0;
};
