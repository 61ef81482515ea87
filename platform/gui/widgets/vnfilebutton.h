#pragma once

#include "core/recent/kvodateixml.h"

#include <QAbstractButton>

// The framework's button of one known case file (an entry of the registry
// kvoDateiXml): a card with the file's kind, its name, where it lies (its
// folder, or the online storage and account) and its last change, and a pin
// at the top right. Names and paths are drawn as plain text, shortened
// with "…" where they do not fit; the tooltip holds the whole path.
//
// The button keeps its own copy of the entry. A click on the card is
// clicked(); a click on the pin asks to change the pin (togglePinn), and
// setPinned changes the copy and reports it (entryChanged), so that the
// owner stores it.
//
// Styles: 0 for a dark background (light text), 1 for a light background.
class vnFileButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum Style { OnDark = 0, OnLight = 1 };

    vnFileButton(const kvoDateiXmlEntry& entry, QWidget* parent, int style = OnDark);

    kvoDateiXmlEntry getXmlEntry() const { return m_entry; }
    void setPinned(bool pinned);
    // Where the pin lies in the button.
    QRect pinRect() const;

    QSize sizeHint() const override;

signals:
    void togglePinn(vnFileButton* button);
    void entryChanged(kvoDateiXmlEntry entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString placeText() const;

    kvoDateiXmlEntry m_entry;
    int m_style;
    bool m_pinPressed = false;
};
