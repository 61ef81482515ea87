// Scrolls a recycling list of accordion rows and prints how long it took and
// how many row widgets it needed, so a change to the list can be compared
// against the previous figures. Some rows are open and taller, as in the
// booking overview. Every step is painted at once (repaint), as a screen
// shows it: the figures include the rows' painting.
// Usage: QT_QPA_PLATFORM=offscreen bench_recyclinglist [number of rows, default 100000]

#include "widgets/accordion/accordion.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/accordion/accordionsimpleheader.h"
#include "widgets/recycling/recyclinglist.h"
#include "widgets/recycling/recyclinglistadapter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTextStream>

namespace {
class AccordionAdapter : public KVO::RecyclingListAdapter
{
public:
    explicit AccordionAdapter(int count)
        : m_count(count)
    {
    }

    QWidget* getView(int position, QWidget* reusable, QWidget* parent) override
    {
        auto* accordion = qobject_cast<KVO::Accordion*>(reusable);
        if (!accordion) {
            ++made;
            accordion = new KVO::Accordion(parent, KVO::Accordion::List);
            auto* part = new KVO::AccordionPart;
            auto* header = new KVO::AccordionSimpleHeader(part);
            header->setColoredIndicatorVisible(true);
            part->setHeader(header);
            part->setContent(new QLabel(QStringLiteral("Konto, Auftraggeber, Verwendungszweck")));
            accordion->addPart(part);
        }
        const bool open = position % 7 == 0;
        KVO::AccordionPart* part = accordion->parts().first();
        auto* header = static_cast<KVO::AccordionSimpleHeader*>(part->header());
        header->setLeftText(QStringLiteral("Buchung %1").arg(position));
        header->setRightText(QStringLiteral("-%1,00 €").arg(position % 500));
        part->setState(open ? KVO::AccordionOpen : KVO::AccordionClosed);
        accordion->resize(accordion->width(), open ? 156 : 42);
        return accordion;
    }

    int getCount() override { return m_count; }

    int made = 0;

private:
    int m_count;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTextStream out(stdout);
    AccordionAdapter adapter(count);
    KVO::RecyclingList list;
    list.setSpacing(10);
    list.setVerticalMargins(10, 10);
    list.resize(900, 700);
    // The whole first screen in one turn, so that its time is measured.
    list.setMakingBudget(INT_MAX);
    list.show();

    QElapsedTimer timer;
    timer.start();
    list.setAdapter(&adapter);
    out << "first screen of " << count << " rows: " << timer.restart() << " ms\n";

    QScrollBar* bar = list.verticalScrollBar();
    const int steps = 2000;
    for (int step = 0; step < steps; ++step) {
        bar->setValue(bar->value() + 40);
        list.repaint();
    }
    out << steps << " scroll steps of 40 px, each painted: " << timer.restart() << " ms\n";

    const int jumps = 500;
    for (int jump = 0; jump < jumps; ++jump) {
        bar->setValue(int(qint64(bar->maximum()) * ((jump * 7919) % jumps) / jumps));
        list.repaint();
    }
    out << jumps << " jumps across the list, each painted: " << timer.restart() << " ms\n";

    list.slotResetAll();
    out << "reset: " << timer.elapsed() << " ms; row widgets made: " << adapter.made << "\n";
    return 0;
}
