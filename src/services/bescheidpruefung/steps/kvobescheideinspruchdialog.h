#pragma once

#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"
#include "widgets/dialog/kvodialog.h"

#include <QList>
#include <QPushButton>
#include <QScrollArea>
#include <QVector>

class QLabel;
class QPropertyAnimation;
class QSpacerItem;
class QToolButton;

namespace KVO {
class Button;
class GroupBox;
class IconButton;
class Label;
class RadioToggle;
} // namespace KVO

// One paragraph of the objection as a button: a click (or Space) edits it;
// its tool buttons (edit, delete, up, down) fade in under the mouse; Delete
// deletes, Ctrl+Up and Ctrl+Down move it. The paragraph type decides what
// it offers: 0 nothing, 1 editing, 2 and 3 also deleting and moving; type 3
// shows its heading and that it still lacks its reason.
class kvoBescheidEinspruchItem : public QPushButton
{
    Q_OBJECT

public:
    explicit kvoBescheidEinspruchItem(QWidget* parent = nullptr);

    void setKey(const QString& key) { m_key = key; }
    QString key() const { return m_key; }
    void setHeading(const QString& heading);
    void setText(const QString& text);
    void setType(int type);
    int type() const { return m_type; }

    QLabel* label() const { return m_label; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void deleteClicked();
    void upClicked();
    void downClicked();
    void editClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QToolButton* createToolButton(const QString& toolTip, const QString& icon, void (kvoBescheidEinspruchItem::*signal)());
    void fadeToolButtons(qreal opacity);
    void updateLabel();

    int m_type = 2;
    QString m_key;
    QString m_heading;
    QString m_text;
    QLabel* m_label;
    QToolButton* m_edit;
    QToolButton* m_delete;
    QToolButton* m_up;
    QToolButton* m_down;
    QList<QPropertyAnimation*> m_animations;
};

// The column of paragraphs: the working copy of the paragraphs and one item
// each, in the same order. Every delete, move and edit changes the copy at
// once and emits itemsChanged (a cancelled edit too).
class kvoBescheidEinspruch : public QWidget
{
    Q_OBJECT

public:
    explicit kvoBescheidEinspruch(QWidget* parent = nullptr);

    void setAbsaetze(const QVector<KVO::BescheidpruefungEinspruchAbsatz>& paragraphs);
    QVector<KVO::BescheidpruefungEinspruchAbsatz> getAbsaetze() const { return m_absaetze; }
    const QVector<kvoBescheidEinspruchItem*>& items() const { return m_items; }
    // The first paragraph still without reason (type 3); null when none.
    kvoBescheidEinspruchItem* firstOpenItem() const;

signals:
    void itemsChanged();

public slots:
    void deleteParagraph();
    void editParagraph();
    void moveParagraphUp();
    void moveParagraphDown();

private:
    kvoBescheidEinspruchItem* createItem(const KVO::BescheidpruefungEinspruchAbsatz& paragraph);
    // The item that sent the current signal; -1 for anything else.
    int senderIndex() const;
    void moveParagraph(int from, int to);
    void updateItemButtons();
    void updateTabOrder();

    QVector<KVO::BescheidpruefungEinspruchAbsatz> m_absaetze;
    QVector<kvoBescheidEinspruchItem*> m_items;
    QVBoxLayout* m_layout;
};

// Keeps its column (a layout of fixed size) as wide as the viewport allows,
// through the width of the column's spacer.
class kvoBescheidEinspruchScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    void setSpacer(QSpacerItem* spacer, int margin);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);

    QSpacerItem* m_spacer = nullptr;
    int m_margin = 0;
    const int m_scrollBarAllowance = 20;
};

// The objection editor: the letter's paragraphs, or those of one deviation,
// to review, edit, delete and reorder. exec gives 1 after "Übernehmen" or
// "Schließen" (then getAbsaetze holds the result), 0 after "Abbrechen" or
// closing. While the point is marked and a paragraph still lacks its reason,
// "Übernehmen" stays disabled; otherwise it says in a line that a reason is
// missing and keeps the dialog open.
class kvoBescheidEinspruchDialog : public KVO::Dialog
{
    Q_OBJECT

public:
    static const QString kHelpPage;

    explicit kvoBescheidEinspruchDialog(QWidget* parent = nullptr);

    // 0 shows the letter to look at ("Schließen"), any other value to edit.
    void setModus(int mode);
    void setAbsaetze(const QVector<KVO::BescheidpruefungEinspruchAbsatz>& paragraphs);
    QVector<KVO::BescheidpruefungEinspruchAbsatz> getAbsaetze() const;
    void setFrage(const QString& title, const QString& text);
    void setVorgemerkt(bool marked);
    void updateUebernehmenButton();

    kvoBescheidEinspruch* einspruch() const { return m_einspruch; }
    kvoBescheidEinspruchScrollArea* scrollArea() const { return m_scrollArea; }
    KVO::Button* uebernehmenButton() const { return m_uebernehmen; }

public slots:
    void uebernehmen();
    void doAfterShow();
    void showHelp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createButtonRow(QWidget* parent);

    kvoBescheidEinspruchScrollArea* m_scrollArea;
    KVO::GroupBox* m_frageBox;
    KVO::Label* m_frageLabel;
    KVO::RadioToggle* m_vorgemerkt;
    kvoBescheidEinspruch* m_einspruch;
    KVO::GroupBox* m_absatzBox;
    KVO::Label* m_fehltBegruendung = nullptr;
    KVO::Button* m_uebernehmen = nullptr;
    KVO::Button* m_abbrechen = nullptr;
    KVO::Button* m_schliessen = nullptr;
    KVO::IconButton* m_help = nullptr;
    QWidget* m_buttonRow = nullptr;
};
