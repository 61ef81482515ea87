#pragma once

#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"

#include <QDate>
#include <QFrame>
#include <QPair>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace KVO {

class BescheidpruefungWizardData;
class Button;
class Label;

// One box of the info centre: a title (big or normal) with a button that
// hides the box, an HTML text whose links go to the link dispatcher as
// program text, and hair lines above (separators 1 or 3) and below (2 or 3).
class BescheidpruefungInfocenterInfoWidget : public QFrame
{
    Q_OBJECT

public:
    BescheidpruefungInfocenterInfoWidget(bool bigTitle, int separators, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setText(const QString& html);
    void setHideButtonVisible(bool visible);
    void setTitleHidden(bool hidden);

    Label* titleLabel() const { return m_title; }
    Label* textLabel() const { return m_text; }
    Button* hideButton() const { return m_hideButton; }

signals:
    void hideWidget();

private:
    Label* m_title;
    Label* m_text;
    Button* m_hideButton;
};

// "Ihre vorgemerkten Punkte": one button per point marked for an objection;
// a click names the point's notice variable (property "varname").
class BescheidpruefungInfocenterEinspruecheWidget : public QWidget
{
    Q_OBJECT

public:
    BescheidpruefungInfocenterEinspruecheWidget(const BescheidpruefungPunkte& points, QWidget* parent = nullptr);

signals:
    void einspruchClicked(const QString& variable);

public slots:
    void buttonclicked();
};

// The narrow panel beside the check page and the result step: the points
// marked for an objection, an info box the step fills, and the objection
// deadline, which the user can close for good for this case (the case's
// file property "FallEinspruchsfristanzeigeVerstecken").
class BescheidpruefungInfocenter : public QWidget
{
    Q_OBJECT

public:
    BescheidpruefungInfocenter(BescheidpruefungWizardData* data, QWidget* parent = nullptr);

    void setInfoText(const QString& title, const QString& text);
    void setEinspruchsfristText(const QString& title, const QString& text);
    // The deadline box from the check data's deadline.
    void updateEinspruchsfristText();
    // Title and text of the deadline box for a deadline (invalid: unknown)
    // that is the days away (negative: passed).
    static QPair<QString, QString> einspruchsfristTexte(const QDate& frist, int tage);

    BescheidpruefungInfocenterInfoWidget* infoWidget() const { return m_info; }
    BescheidpruefungInfocenterInfoWidget* einspruchsfristWidget() const { return m_frist; }
    // Null while no point is marked.
    BescheidpruefungInfocenterEinspruecheWidget* einspruecheWidget() const { return m_einsprueche; }

signals:
    void einspruchClicked(const QString& variable);

public slots:
    void setEinsprueche(const KVO::BescheidpruefungPunkte& points);
    // The user closed the deadline box: it stays hidden for this case.
    void setEinspruchEingelegt();

private:
    BescheidpruefungWizardData* m_data;
    QWidget* m_content;
    QScrollArea* m_scrollArea;
    BescheidpruefungInfocenterEinspruecheWidget* m_einsprueche = nullptr;
    BescheidpruefungInfocenterInfoWidget* m_info;
    BescheidpruefungInfocenterInfoWidget* m_frist;
};

} // namespace KVO
