#include "gui/wizard/kvooverlaywizzarddialog.h"

#include "core/macro/macrotext.h"
#include "gui/wizard/kvooverlaywizzardpage.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

kvoOverlayWizzardDialog::kvoOverlayWizzardDialog(QWidget* parent, const QString& title, Qt::WindowFlags flags, int,
                                                 const QString& finishKey)
    : QDialog(parent, flags),
      m_progress(new QLabel(this)),
      m_stack(new QStackedWidget(this)),
      m_back(new QPushButton(QStringLiteral("Zurück"), this)),
      m_forward(new QPushButton(this)),
      m_finish(new QPushButton(this)),
      m_cancel(new QPushButton(QStringLiteral("Abbrechen"), this))
{
    setWindowTitle(title);
    setModal(true);
    setButtonKey(m_forward, QStringLiteral("doweiter"));
    setButtonKey(m_finish, finishKey);
    m_forward->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, &kvoOverlayWizzardDialog::back);
    connect(m_forward, &QPushButton::clicked, this, &kvoOverlayWizzardDialog::forward);
    connect(m_finish, &QPushButton::clicked, this, &kvoOverlayWizzardDialog::finish);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void kvoOverlayWizzardDialog::setButtonKey(QPushButton* button, const QString& key)
{
    button->setText(vn_translate(key));
}

void kvoOverlayWizzardDialog::setProgressVisible(bool visible)
{
    m_progress->setVisible(visible);
}

void kvoOverlayWizzardDialog::appendPage(kvoOverlayWizzardPage* page)
{
    page->setWizard(this);
    m_pageList.append(page);
    m_stack->addWidget(page);
}

void kvoOverlayWizzardDialog::overjumpPage(bool skip, int resId)
{
    if (skip)
        m_skipped.insert(resId);
    else
        m_skipped.remove(resId);
    updateButtons();
}

int kvoOverlayWizzardDialog::showWizzard(int state)
{
    if (state != kShowState)
        return 0;
    initDialog();
    showPage(neighbour(-1, 1));
    if (m_current < 0)
        return 0;
    fitWidthToTitleAndText();
    const int result = KvoServices::runModalDialog(*this);
    return result == kCompleted ? kCompleted : 0;
}

void kvoOverlayWizzardDialog::initDialog()
{
}

void kvoOverlayWizzardDialog::fitWidthToTitleAndText()
{
    // Measured in the wizard's own font, so that the font size setting
    // still fits: the title as a title bar shows it (bold, beside the
    // window's buttons) and lines of text that read as lines.
    constexpr int kCharactersPerLine = 60;
    constexpr int kTitleBarButtons = 4;
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int wanted = qMax(title.horizontalAdvance(windowTitle()) + kTitleBarButtons * title.height() * 2,
                            fontMetrics().averageCharWidth() * kCharactersPerLine);
    // A wizard of a fixed width keeps it.
    if (wanted > minimumWidth() && minimumWidth() != maximumWidth())
        setMinimumWidth(qMin(wanted, maximumWidth()));
}

kvoOverlayWizzardPage* kvoOverlayWizzardDialog::currentPage() const
{
    return m_pageList.value(m_current);
}

int kvoOverlayWizzardDialog::neighbour(int from, int step) const
{
    for (int index = from + step; index >= 0 && index < m_pageList.size(); index += step) {
        if (!m_skipped.contains(m_pageList.at(index)->resId()))
            return index;
    }
    return -1;
}

void kvoOverlayWizzardDialog::showPage(int index)
{
    kvoOverlayWizzardPage* page = m_pageList.value(index);
    if (!page)
        return;
    m_current = index;
    if (!page->isXmlRead())
        page->tryToReadXml();
    page->initBeforeShow();
    m_stack->setCurrentWidget(page);
    m_progress->setText(QStringLiteral("Schritt %1 von %2").arg(index + 1).arg(m_pageList.size()));
    updateButtons();
    page->doBeforeShow();
    page->doAfterShow();
}

void kvoOverlayWizzardDialog::updateButtons()
{
    if (m_current < 0)
        return;
    const bool last = neighbour(m_current, 1) < 0;
    m_forward->setVisible(!last);
    m_finish->setVisible(last);
    m_cancel->setVisible(!last || m_cancelOnLastPage);
    m_back->setVisible(neighbour(m_current, -1) >= 0 && !(last && m_noReturnFromLastPage));
}

void kvoOverlayWizzardDialog::handleButtonAction(int action)
{
    if (action != kForwardAction)
        return;
    if (neighbour(m_current, 1) < 0)
        finish();
    else
        forward();
}

bool kvoOverlayWizzardDialog::pageAccepts()
{
    // A page that logs in or asks the user may lead to another forward
    // request while it is asked; only the first counts.
    kvoOverlayWizzardPage* page = currentPage();
    if (!page || m_asking)
        return false;
    m_asking = true;
    const bool accepted = page->eingabeOk();
    m_asking = false;
    return accepted;
}

void kvoOverlayWizzardDialog::forward()
{
    if (!pageAccepts())
        return;
    // The page may have skipped pages while it was asked.
    const int next = neighbour(m_current, 1);
    if (next < 0)
        done(kCompleted);
    else
        showPage(next);
}

void kvoOverlayWizzardDialog::back()
{
    if (!m_back->isHidden())
        showPage(neighbour(m_current, -1));
}

void kvoOverlayWizzardDialog::finish()
{
    if (pageAccepts())
        done(kCompleted);
}
