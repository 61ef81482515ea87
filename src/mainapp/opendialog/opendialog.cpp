#include "mainapp/opendialog/opendialog.h"

#include "mainapp/vers.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/dialogs/verwaltung.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

enum Kind { OpenKind = 0, TakeoverKind = 1, SampleCaseKind = 2 };

const char* const kPathFromOpenDialog = "PathFromOpenDialog";

QString titleOf(PROGRAM_MODE mode, int kind)
{
    switch (kind) {
    case SampleCaseKind: return QStringLiteral("Musterfall öffnen");
    case TakeoverKind: return vn_modi2ModiTitle_pur(mode) + QStringLiteral(" - Datenübernahme");
    default: return vn_modi2ModiTitle_pur(mode) + QStringLiteral(" öffnen");
    }
}

KVO::Label* heading(const QString& text)
{
    auto* label = new KVO::Label(text);
    label->setStyleSheet(QStringLiteral("font-size: 20px;"));
    return label;
}

} // namespace

OpenDialog::OpenDialog(PROGRAM_MODE mode, int kind, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mode(mode),
      m_kind(kind),
      m_pages(new QListWidget(this)),
      m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("OpenDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titleOf(mode, kind));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pages->setFrameShape(QFrame::NoFrame);
    m_pages->setFocusPolicy(Qt::NoFocus);
    if (kind == SampleCaseKind) {
        addPage(QStringLiteral("Musterfälle"), makeSampleCasePage());
    } else {
        m_computerRow = m_pages->count();
        addPage(QStringLiteral("Computer"), makeComputerPage());
    }
    m_pages->setFixedWidth(qMax(m_pages->sizeHintForColumn(0) + 46, 220));
    grid->addWidget(m_pages, 0, 0);
    grid->addWidget(m_stack, 0, 1);
    grid->addWidget(makeFooter(), 1, 0, 1, 2);
    m_stack->setMinimumWidth(580);
    setMinimumHeight(595);
    m_pages->setVisible(kind != SampleCaseKind);
    m_pages->setCurrentRow(0);
    connect(m_pages, &QListWidget::currentItemChanged, this, &OpenDialog::changePage);
}

OpenDialog::~OpenDialog() = default;

void OpenDialog::addPage(const QString& title, QWidget* page)
{
    auto* item = new QListWidgetItem(title, m_pages);
    item->setSizeHint(QSize(0, 40));
    item->setData(Qt::UserRole, m_stack->addWidget(page));
}

QWidget* OpenDialog::makeComputerPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 5, 20, 20);
    layout->setSpacing(5);
    layout->addWidget(heading(QStringLiteral("Computer")));
    auto* browse = new KVO::OverviewButton(page);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setTitle(QStringLiteral("Computer durchsuchen"));
    connect(browse, &QAbstractButton::clicked, this, &OpenDialog::closeUndOeffneWeitere);
    layout->addWidget(browse);
    layout->addStretch();
    browse->setFocus();
    return page;
}

QWidget* OpenDialog::makeSampleCasePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 5, 20, 20);
    layout->addWidget(heading(QStringLiteral("Musterfälle")));
    auto* none = new KVO::Label(QStringLiteral("In dieser Programmversion sind noch keine Musterfälle vorhanden."));
    none->setObjectName(QStringLiteral("noSampleCases"));
    none->setWordWrap(true);
    layout->addWidget(none);
    layout->addStretch();
    return page;
}

QWidget* OpenDialog::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), footer);
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    return footer;
}

void OpenDialog::selectStartPage()
{
    if (m_computerRow > 0)
        m_pages->setCurrentRow(m_computerRow);
}

void OpenDialog::changePage(QListWidgetItem* item)
{
    if (item)
        m_stack->setCurrentIndex(item->data(Qt::UserRole).toInt());
}

void OpenDialog::closeUndOeffneWeitere()
{
    GetFensterStack(1)->KillAll();
    accept();
    QWidget* mainWidget = vnCommonApplication::commonMainWidget();
    if (!mainWidget)
        return;
    // A browse without a folder: the blank tells the main window that its
    // file dialog was reached from here, so a cancelled one brings this
    // dialog back.
    if (mainWidget->property(kPathFromOpenDialog).toString().isEmpty())
        mainWidget->setProperty(kPathFromOpenDialog, QStringLiteral(" "));
    const QString command = m_kind == TakeoverKind ? QStringLiteral("Backstage.Modi(%1).DueWeitere")
                                                   : QStringLiteral("Backstage.Modi(%1).OeffnenWeitere");
    QMetaObject::invokeMethod(mainWidget, "backstageAction", Qt::QueuedConnection,
                              Q_ARG(QString, command.arg(ulong(m_mode))));
}
