#pragma once

#include "core/cloud/cloudfile.h"
#include "core/recent/kvodateixml.h"
#include "gui/files/vnmusterfaelle.h"
#include "widgets/overview/overviewbutton.h"

// A button of a file grid: a recent case file (a registry entry, local or a
// cloud case), a case of the online storage, or a sample case. It keeps what
// it shows, so that the receiver of a click reads it from the button. Names
// that come from the registry or the storage show as plain text.
class vnFileButton : public KVO::OverviewButton
{
    Q_OBJECT

public:
    // How a grid shows its buttons; 0 is the one kind there is.
    enum ButtonTypeFileButton { Standard = 0 };
    // The fixed width of a button in a grid.
    static constexpr int kWidth = 250;

    vnFileButton(const kvoDateiXmlEntry& entry, QWidget* parent, int style = Standard);
    vnFileButton(const cloudFile& file, QWidget* parent);
    vnFileButton(const vnMusterfall& sample, QWidget* parent);

    // Invalid for a button of another source.
    kvoDateiXmlEntry getXmlEntry() const { return m_entry; }
    cloudFile getCloudFile() const { return m_cloudFile; }
    // The sample case's kind (1 to 5); 0 for a button of another source.
    int musterfallType() const { return m_sample.kind; }

    // As wide as kWidth, as high as its wrapped texts need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // "dd.MM.yyyy | hh:mm Uhr"; empty for an invalid time.
    static QString lastChangeText(const QDateTime& time);

private:
    void setUp(const QString& icon, const QString& title, const QString& description, const QString& note);

    kvoDateiXmlEntry m_entry;
    cloudFile m_cloudFile;
    vnMusterfall m_sample;
};
