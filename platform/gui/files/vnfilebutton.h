#pragma once

#include "core/cloud/cloudfile.h"
#include "core/recent/kvodateixml.h"
#include "gui/files/vnmusterfaelle.h"
#include "widgets/overview/overviewbutton.h"

// The framework's button of one file: a known case file (an entry of the
// registry kvoDateiXml, local or a cloud case), a case of the online
// storage, or a sample case. A card with an icon (file, cloud mark or sample
// case), the name, where it lies (its folder, or the online storage and
// account) or the sample's description, and for a registry entry its kind
// and last change. It keeps what it shows, so that the receiver of a click
// reads it from the button. Names and paths come from outside and show as
// plain text; a path too long for the card is shortened in its middle, the
// tooltip holds it whole.
//
// A registry entry's button can carry a pin (setPinnable): drawn at the top
// right while the entry is pinned or the mouse is over the card. A click on
// the card is clicked(); a click on the pin asks to change it (togglePinn),
// and setPinned changes the button's copy and reports it (entryChanged), so
// that the owner stores it.
class vnFileButton : public KVO::OverviewButton
{
    Q_OBJECT

public:
    // The kind of buttons a grid (vnCloudFileGridWidget) shows: light cards,
    // the one kind there is.
    enum ButtonTypeFileButton { Standard = 0 };
    // The width of every file button.
    static constexpr int kWidth = 250;

    vnFileButton(const kvoDateiXmlEntry& entry, QWidget* parent, int style = Standard);
    vnFileButton(const cloudFile& file, QWidget* parent, int style = Standard);
    vnFileButton(const vnMusterfall& sample, QWidget* parent, int style = Standard);

    // Invalid for a button of another source.
    kvoDateiXmlEntry getXmlEntry() const { return m_entry; }
    cloudFile getCloudFile() const { return m_cloudFile; }
    // The sample case's kind (1 to 5); 0 for a button of another source.
    int musterfallType() const { return m_sample.kind; }

    // Only a valid registry entry's button takes a pin.
    void setPinnable(bool pinnable);
    bool isPinnable() const { return m_pinnable; }
    void setPinned(bool pinned);
    // Where the pin lies in the button (empty without a pin).
    QRect pinRect() const;

    // kWidth wide, as high as its wrapped texts need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void togglePinn(vnFileButton* button);
    void entryChanged(kvoDateiXmlEntry entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    explicit vnFileButton(QWidget* parent);
    void setUp(const QString& icon, const QString& title, const QString& description, const QString& note);
    // The width left to the texts beside the icon (and the pin).
    int textWidth() const;

    kvoDateiXmlEntry m_entry;
    cloudFile m_cloudFile;
    vnMusterfall m_sample;
    bool m_pinnable = false;
    bool m_pinPressed = false;
};
