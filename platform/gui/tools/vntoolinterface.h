#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QWidget;
class vnToolFrameInterface;

// The side panel's tools: widgets that a tool frame right of the work area
// shows (vntoolframe.h). Parts of the program register them before main
// runs, by name:
//
//   static const vnAddToolBuildList tool(QStringLiteral("vnTaxSliderWidget"), buildTaxSliderWidget);
//   static const vnToolInterface adapter(QStringLiteral("vnTaxSliderWidgetToolFrameInterface"), newAdapter);
//
// A builder makes the tool's widget as a child of the frame (the second
// argument is the tool's id, vntoolframe.h); it names its adapter with
// vnToolInterface::setInterface. A tool without an adapter gets the plain
// vnToolFrameInterface.
using vnToolBuilder = QWidget* (*)(QWidget* frame, int id);
using vnToolInterfaceFactory = vnToolFrameInterface* (*)(QWidget* tool);

struct vnAddToolBuildList
{
    vnAddToolBuildList(const QString& name, vnToolBuilder builder);
    // Null when no tool of that name is registered.
    static vnToolBuilder builder(const QString& name);
};

struct vnToolInterface
{
    vnToolInterface(const QString& name, vnToolInterfaceFactory factory);
    static bool isRegistered(const QString& name);
    // Makes the adapter registered under the name for the tool (a child of
    // the tool, so it dies with it); false when none is registered.
    static bool setInterface(QWidget* tool, const QString& name);
    // The tool's adapter; null when it has none.
    static vnToolFrameInterface* getInterface(const QWidget* tool);
};

// What the tool frame asks of a tool. The frame calls aboutToOpen before
// open(true) and aboutToClose before open(false); the base's open shows or
// hides the tool, the other operations do nothing.
class vnToolFrameInterface : public QObject
{
    Q_OBJECT

public:
    explicit vnToolFrameInterface(QWidget* tool);
    ~vnToolFrameInterface() override;

    QWidget* tool() const { return m_tool; }

    virtual void open(bool opening);
    virtual void aboutToOpen() {}
    virtual void aboutToClose() {}
    // The tool's tab became the frame's current one, or stopped being it.
    virtual void tabActivated(bool active) {}
    // The frame got a new size (the window was resized).
    virtual void frameResized(const QSize& size) {}
    // The frame itself was shown or hidden (the start page hides it).
    virtual void frameVisibleChanged(bool visible) {}
    // The height the tool would like for a width; 0: as much as the frame has.
    virtual int preferredHeight(int width) { return 0; }

private:
    QWidget* m_tool;
};
