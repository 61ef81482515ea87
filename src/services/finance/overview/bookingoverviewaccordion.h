#pragma once

#include "widgets/accordion/accordion.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace KVO {

class AccordionPart;
class AccordionSimpleHeader;
class BookingOverviewFilterModel;
class BookingOverviewModel;
class Button;
class Label;

// The header line of a booking; a right click asks for the booking's menu.
class BookingHeaderWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void onRightClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// One booking of the booking list: date, payee or payer, amount, category
// and the buttons for documents, actions and matching forms; opened, the
// account, counterpart, purpose, booking text, IBAN and BIC. The list fills
// it again for whatever booking it shows next.
class BookingOverviewAccordion : public Accordion
{
    Q_OBJECT

public:
    explicit BookingOverviewAccordion(QWidget* parent = nullptr);

    void fillAccordion(const QModelIndex& proxyIndex, const QModelIndex& sourceIndex);

    AccordionPart* part() const { return m_part; }
    QModelIndex proxyIndex() const { return m_proxyIndex; }
    bool isAccountLineVisible() const;
    // The height of the accordion in the state its part shows, closed or
    // open (with its account lines when they show): the design's height, or
    // what its header and details need in their font when that is more.
    int heightFor(bool open) const;

    // The icon key of a category id: its first three digits and "0000",
    // else the same with the first digit 1 and 2 swapped (any other first
    // digit dropped). Logs an id that is not seven characters long.
    static QString categoryIconKey(const QString& categoryId);
    // The clipboard's text of an amount: no sign, a comma for every point.
    static QString clipboardAmount(const QVariant& amount);

signals:
    void ShowDocumentsClicked(QPushButton* button);
    void ShowDialogsClicked(QPushButton* button);
    void showBookingContextMenu(QPushButton* button);

public slots:
    void onShowDocumentsClicked();
    void onShowDialogsClicked();
    void slotBookingContextMenu();
    void slotCopyToClipboard();
    void onLabelElideChanged(bool elided);
    void onLabelElideChanged();
    void slotToogleSetUsedUnused();

private:
    void build();
    void fitColumns();
    QLabel* addContentRow(int row, const QString& caption, QLabel** captionLabel = nullptr);
    // The whole text of a shortened label as its tooltip (the bank's text shown as written).
    void showWholeTextAsToolTip(Label* label);

    QPointer<BookingOverviewFilterModel> m_proxy;
    QPointer<BookingOverviewModel> m_model;
    QPersistentModelIndex m_proxyIndex;
    QPersistentModelIndex m_sourceIndex;
    AccordionPart* m_part;
    AccordionSimpleHeader* m_indicator;
    BookingHeaderWidget* m_header;
    QWidget* m_content;
    QLabel* m_date;
    Label* m_person;
    QLabel* m_amount;
    QLabel* m_categoryIcon;
    Label* m_category;
    QPushButton* m_documents;
    QPushButton* m_actions;
    Button* m_dialogs;
    QLabel* m_accountCaption = nullptr;
    QLabel* m_accountName;
    QLabel* m_accountNumber;
    QLabel* m_counterpartCaption = nullptr;
    QLabel* m_counterpart;
    QLabel* m_purpose;
    QLabel* m_bookingText;
    QLabel* m_ibanBic;
    // The used mark the style was last worked out for (-1: never): a row
    // shown again for a booking of the same mark keeps it, since polishing
    // again under the window's sheet costs a turn's worth for a page of rows.
    int m_styledUsed = -1;
    // Whether the documents button's picture is the one for documents (-1: none yet).
    int m_shownDocuments = -1;
};

} // namespace KVO
