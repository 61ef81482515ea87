#include "gui/tools/vntoolframe.h"

#include "base/log/vnlog.h"
#include "gui/tools/vntabwidget.h"
#include "gui/tools/vntoolinterface.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

struct ToolEntry
{
    int id;
    const char* name;
    const char* title;
};

const ToolEntry toolTable[] = {
    {vnToolFrame::TaxSliderTool, "vnTaxSliderWidget", "Steuerschieber"},
    {vnToolFrame::TaxMeterTool, "vnTachoWidget", "Steuertacho"},
};

const ToolEntry* entryOf(int id)
{
    for (const ToolEntry& entry : toolTable) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// A tool's adapter; a tool that named none gets the plain one.
vnToolFrameInterface* adapterOf(QWidget* tool)
{
    vnToolFrameInterface* adapter = vnToolInterface::getInterface(tool);
    return adapter ? adapter : new vnToolFrameInterface(tool);
}

} // namespace

vnToolFrame::vnToolFrame(QWidget* parent) : QWidget(parent), m_tabs(new vnTabWidget(this))
{
    setObjectName(QStringLiteral("vnToolFrame"));
    // Tools lay themselves out for the width they get; a width of their
    // own keeps the work area's splitter from squeezing them.
    setFixedWidth(kDefaultWidth);
    // A tool shorter than the frame continues on the tools' background.
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Base));
    setPalette(background);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* current = m_tabs->widget(index);
        tellOpenTools([current](vnToolFrameInterface* adapter) { adapter->tabActivated(adapter->tool() == current); });
    });
}

vnToolFrame::~vnToolFrame() = default;

QString vnToolFrame::toolName(int id)
{
    const ToolEntry* entry = entryOf(id);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

bool vnToolFrame::isTipsPage(const vnPath& path)
{
    if (!path.isValid())
        return false;
    const QString& first = path.segments().first().name;
    return first == QLatin1String("TRICKS") || first == QLatin1String("TIPPS");
}

QWidget* vnToolFrame::buildTool(int id)
{
    if (QWidget* built = m_tools.value(id))
        return built;
    const ToolEntry* entry = entryOf(id);
    if (!entry) {
        vn_logWarning(QStringLiteral("Werkzeug %1 gibt es nicht").arg(id));
        return nullptr;
    }
    const vnToolBuilder builder = vnAddToolBuildList::builder(QString::fromLatin1(entry->name));
    // Every tool of the table is registered by the program before main.
    if (!builder) {
        vn_logWarning(QStringLiteral("Werkzeug %1 (%2) ist nicht registriert").arg(QLatin1String(entry->name)).arg(id));
        return nullptr;
    }
    QWidget* tool = builder(this, id);
    if (!tool)
        return nullptr;
    tool->hide();
    m_tools.insert(id, tool);
    return tool;
}

bool vnToolFrame::openTool(int id)
{
    QWidget* tool = buildTool(id);
    if (!tool)
        return false;
    vnToolFrameInterface* adapter = adapterOf(tool);
    if (m_tabs->indexOf(tool) < 0) {
        adapter->aboutToOpen();
        m_tabs->addTab(tool, QString::fromUtf8(entryOf(id)->title));
        adapter->open(true);
        fitTool(tool);
        emit openToolsChanged();
    }
    m_tabs->setCurrentWidget(tool);
    return true;
}

void vnToolFrame::closeTool(int id)
{
    QWidget* tool = m_tools.value(id);
    const int index = tool ? m_tabs->indexOf(tool) : -1;
    if (index < 0)
        return;
    vnToolFrameInterface* adapter = adapterOf(tool);
    adapter->aboutToClose();
    m_tabs->removeTab(index);
    tool->setParent(this);
    adapter->open(false);
    emit openToolsChanged();
}

bool vnToolFrame::isToolOpen(int id) const
{
    QWidget* tool = m_tools.value(id);
    return tool && m_tabs->indexOf(tool) >= 0;
}

bool vnToolFrame::hasOpenTools() const
{
    return m_tabs->count() > 0;
}

void vnToolFrame::pageOpened(const QString& dlgPath)
{
    const vnPath path(dlgPath);
    if (!isTipsPage(path)) {
        closeTool(TaxSliderTool);
        return;
    }
    if (openTool(TaxSliderTool))
        emit trickPath(path);
}

void vnToolFrame::fitTool(QWidget* tool)
{
    const int height = adapterOf(tool)->preferredHeight(width());
    tool->setMaximumHeight(height > 0 ? height : QWIDGETSIZE_MAX);
}

void vnToolFrame::tellOpenTools(const std::function<void(vnToolFrameInterface*)>& call)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        call(adapterOf(m_tabs->widget(i)));
}

void vnToolFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_tabs->count(); ++i)
        fitTool(m_tabs->widget(i));
    tellOpenTools([event](vnToolFrameInterface* adapter) { adapter->frameResized(event->size()); });
}

void vnToolFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tellOpenTools([](vnToolFrameInterface* adapter) { adapter->frameVisibleChanged(true); });
}

void vnToolFrame::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    tellOpenTools([](vnToolFrameInterface* adapter) { adapter->frameVisibleChanged(false); });
}
