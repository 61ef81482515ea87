#include "mandverw/mvdlg.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/params/hortelparameter.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/help/fenuhelp.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/util/centerwidget.h"
#include "kvoservices/interaction/userinteraction.h"
#include "mandverw/mvdlgexchange.h"
#include "mandverw/mvmsg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kClientUpdateFlag = 4096;
constexpr int kMinimumHeight = 250;
const QString kHelpPage = QStringLiteral("tech/import_plh.html");

} // namespace

vnMVImportDialog::vnMVImportDialog(QWidget* parent, int direction, int programMode, int productYear)
    : KVO::Dialog(parent, KVO::Dialog::Framed), m_table(new QTableWidget(1, 4)), m_direction(direction), m_programMode(programMode),
      m_productYear(productYear)
{
    setObjectName(QStringLiteral("vnMVImportDialog"));
    setWindowTitle(direction == 1 ? QStringLiteral("Unterschiede beim Einladen (Mandantendaten -> Fall)")
                                  : QStringLiteral("Unterschiede beim Speichern (Fall -> Mandantendaten)"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setResizingEnabled(true);
    resize(900, kMinimumHeight);

    m_table->verticalHeader()->hide();
    m_table->setHorizontalHeaderLabels({QStringLiteral("Feldbezeichnung"), QStringLiteral("Stammdaten in der Mandantenverwaltung"),
                                        QStringLiteral("Falldaten im Steuerprogramm"),
                                        direction == 1 ? QStringLiteral("Importieren") : QStringLiteral("Speichern")});
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    m_count = vn_mvTransferStammdaten(1, direction == 1, programMode, m_table, &m_productYear);
    const int widths[] = {200, 290, 290, 100};
    for (int column = 0; column < 4; ++column)
        header->resizeSection(column, widths[column]);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    const QStringList invalid = vn_mvInvalidRows(*m_table);
    if (!invalid.isEmpty()) {
        // The client management's values as written, never as markup.
        auto* why = new QLabel(QStringLiteral("Diese Werte der Mandantenverwaltung kann der Fall nicht aufnehmen; sie "
                                              "werden nicht übernommen:\n")
                               + invalid.join(QLatin1Char('\n')));
        why->setObjectName(QStringLiteral("invalidValues"));
        why->setTextFormat(Qt::PlainText);
        why->setWordWrap(true);
        layout->addWidget(why);
    }
    auto* buttons = new QHBoxLayout;
    const QPair<Command, KVO::DialogButton::ButtonType> kinds[] = {
        {OkCommand, KVO::DialogButton::Ok}, {CancelCommand, KVO::DialogButton::Cancel}, {HelpCommand, KVO::DialogButton::Help}};
    for (const auto& kind : kinds) {
        auto* button = new QPushButton(KVO::DialogButton::label(kind.second));
        button->setObjectName(QStringLiteral("button%1").arg(int(kind.first)));
        button->setAutoDefault(false);
        const int id = kind.first;
        connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    setContent(content);

    if (QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        setMaximumHeight(screen->availableGeometry().height() - 100);
    // Tall enough for every row, as far as the screen allows.
    const int rows = m_table->horizontalHeader()->height() + m_table->verticalHeader()->length() + 2 * m_table->frameWidth();
    resize(width(), qBound(kMinimumHeight, sizeHint().height() - m_table->sizeHint().height() + rows, maximumHeight()));
    vn_centerWidget(this, parent);
}

int vnMVImportDialog::command(int id)
{
    switch (id) {
    case 1:
    case OkCommand:
        if (m_direction == 1) {
            m_count = vn_mvTransferStammdaten(3, true, m_programMode, m_table, &m_productYear);
            if (m_count != 0) {
                if (Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex()))
                    active->UpdateAll();
            }
        } else {
            m_count = vn_mvTransferStammdaten(2, false, m_programMode, m_table, &m_productYear);
        }
        accept();
        return 1;
    case 2:
    case CancelCommand: reject(); return 1;
    case HelpCommand: KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, kHelpPage); return 1;
    default: return 0;
    }
}

int vn_mvShowImportDialog(QWidget* parent, int direction, int programMode, int* productYear)
{
    vnMVImportDialog dialog(parent, direction, programMode, productYear ? *productYear : 2018);
    if (dialog.count() != 0) {
        // Only values coming into the case would leave the open forms stale;
        // the other direction leaves the user's form open.
        if (direction == 1)
            GetFensterStack(1)->KillAll();
        KvoServices::runModalDialog(dialog);
    }
    return dialog.count();
}

bool vn_mvPostClientUpdate(QObject* mainWidget)
{
    if (!mainWidget || !HortelParameter::inMVMode() || vn_mvGetMandantNr() == 0)
        return false;
    QCoreApplication::postEvent(mainWidget, new vnUpdateGuiEvent(kClientUpdateFlag));
    return true;
}
