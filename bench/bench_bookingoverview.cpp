// The booking overview on many bookings: a filter change on its proxy
// against a QSortFilterProxyModel doing the same work at once, the opening of
// the window (first painted window, the longest stall of the event loop,
// total load), a search typed letter by letter (the longest stall, the time
// until the list follows), the search cleared (the longest stall, the time
// until the list shows every booking again) and the memory per booking of
// the store and of the overview.
// Usage: bench_bookingoverview [bookings, default 100000] [--shot picture.png]
// [--opening] (under a display, or QT_QPA_PLATFORM=offscreen; --shot saves
// the opened window with its first booking open and a search typed;
// --opening leaves out the filter changes, for a profile of the opening).

#include "services/finance/overview/bankingoverview.h"
#include "services/finance/overview/bookingoverviewaccordion.h"
#include "services/finance/overview/bookingoverviewdata.h"
#include "services/finance/overview/bookingoverviewfiltermodel.h"
#include "services/finance/overview/bookingoverviewitem.h"
#include "services/finance/overview/bookingoverviewlistview.h"
#include "services/finance/overview/bookingoverviewmainpage.h"
#include "services/finance/overview/bookingoverviewmodel.h"
#include "services/finance/overview/bookingoverviewshared.h"
#include "services/finance/overview/bookingoverviewtoolbar.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/bookingjsonwriter.h"
#include "core/macro/macrotext.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "accounts/booking/bookingplugin.h"
#include "accounts/booking/bookingstore.h"
#include "widgets/accordion/accordionpart.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <malloc.h>

namespace {

QTextStream out(stdout);

// The banking plug-in over a store, as a case holds its bookings.
class StorePlugin : public KVO::BookingPlugin
{
public:
    StorePlugin() : KVO::BookingPlugin(0) {}
    QList<KVO::Booking> getBookings(bool all) override { return store.getBookings(all); }
    QList<KVO::Booking> getBookingRange(bool all, int from, int count, int& total) override
    {
        return store.getBookingRange(all, from, count, total);
    }
    KVO::BookingAccounts getVisibleBookingAccounts() override { return store.visibleAccounts(); }
    KVO::BookingStore store;
};

qint64 statusKilobytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

qint64 residentKilobytes()
{
    return statusKilobytes("VmRSS:");
}

qint64 peakKilobytes()
{
    return statusKilobytes("VmHWM:");
}

// The time of the first paint of a widget, on the clock given.
struct PaintWatch : QObject
{
    PaintWatch(QWidget* widget, const QElapsedTimer& clock) : m_clock(clock) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && first < 0)
            first = m_clock.elapsed();
        return false;
    }
    qint64 first = -1;

private:
    const QElapsedTimer& m_clock;
};

// Seeded: the same bookings every run. About 1 % of them pay "Zahnarzt".
// Made a delivery at a time, so that the bench holds no more of them at once
// than a service sends, and the process's peak is the program's.
class Generator
{
public:
    Generator()
    {
        const std::function<void(const KVO::BookingTaxCategory&)> collect = [&](const KVO::BookingTaxCategory& category) {
            if (category.getSubCategories().isEmpty())
                m_leaves << category;
            for (const KVO::BookingTaxCategory& sub : category.getSubCategories())
                collect(sub);
        };
        for (const KVO::BookingTaxCategory& top : KVO::BookingTaxCategory::builtInTree())
            collect(top);
    }

    QList<KVO::Booking> next(int count)
    {
        const char* const people[] = {"Muster GmbH", "Stadtwerke", "Versicherung AG", "Finanzamt", "Vermieter Meier",
                                      "Kita Sonnenschein", "Apotheke", "Spendenverein e.V."};
        QList<KVO::Booking> bookings;
        bookings.reserve(count);
        for (const int end = m_made + count; m_made < end; ++m_made) {
            const int i = m_made;
            const KVO::BookingTaxCategory& category = m_leaves.at(int(m_random.bounded(m_leaves.size())));
            KVO::Booking booking;
            booking.setID(QStringLiteral("B%1").arg(i));
            booking.setSource(QStringLiteral("KONTOLUPE"));
            booking.setAccountID(i % 3 ? QStringLiteral("K1") : QStringLiteral("K2"));
            booking.setCategory(category.getId(), category.getName());
            booking.setDate(QDate(2017, 1, 1).addDays(int(m_random.bounded(365))));
            booking.setTime(QTime(0, 0).addSecs(int(m_random.bounded(86400))));
            booking.setAmount(EuroType::fromCents(qint64(m_random.bounded(400000)) - 200000));
            const bool rare = i % 100 == 0;
            booking.setPerson(rare ? QStringLiteral("Zahnarzt Dr. Weiß") : QLatin1String(people[i % 8]));
            booking.setPurpose({QStringLiteral("%1 Rechnung %2").arg(rare ? "Zahnarzt" : i % 2 ? "Abschlag" : "Beitrag").arg(i),
                                QStringLiteral("Kundennr. %1").arg(m_random.bounded(100000))});
            booking.setBookingText(i % 2 ? QStringLiteral("Lastschrift") : QStringLiteral("Gutschrift"));
            booking.setIBAN(QStringLiteral("DE%1").arg(m_random.bounded(1000000000), 20, 10, QLatin1Char('0')));
            booking.setBIC(QStringLiteral("BANKDEFFXXX"));
            booking.setAssigned(i % 5 == 0);
            bookings << booking;
        }
        return bookings;
    }

private:
    QRandomGenerator m_random{20171231};
    QVector<KVO::BookingTaxCategory> m_leaves;
    int m_made = 0;
};

QList<KVO::Booking> generate(int count)
{
    return Generator().next(count);
}

// Maps every row of a proxy, as the views have once they showed them.
void mapAll(QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        if (model->hasChildren(child))
            mapAll(model, child);
    }
}

// Wall and CPU time of a piece of work, in ms, and the longest turn of the
// event loop it took.
struct Cost
{
    double wall = 0;
    double cpu = 0;
    double longestTurn = 0;
};

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The work, then turns of the event loop until the proxy has worked out its
// change (it works in slices, a turn each).
Cost measured(const KVO::BookingOverviewFilterModel* proxy, const std::function<void()>& work)
{
    Cost cost;
    const double cpuStart = cpuMs();
    QElapsedTimer wall;
    wall.start();
    work();
    cost.longestTurn = wall.nsecsElapsed() / 1e6;
    while (proxy && proxy->isArranging()) {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents();
        cost.longestTurn = std::max(cost.longestTurn, turn.nsecsElapsed() / 1e6);
    }
    cost.wall = wall.nsecsElapsed() / 1e6;
    cost.cpu = cpuMs() - cpuStart;
    return cost;
}

QString figures(const Cost& cost, bool turns)
{
    QString text = QStringLiteral("%1 / %2").arg(cost.wall, 0, 'f', 1).arg(cost.cpu, 0, 'f', 1);
    if (turns)
        text += QStringLiteral(", longest turn %1").arg(cost.longestTurn, 0, 'f', 1);
    return text;
}

// The baseline: a QSortFilterProxyModel doing the same work at once: the
// same search through the same matcher, categories passing, dates
// compared as dates.
class PlainProxy : public QSortFilterProxyModel
{
public:
    explicit PlainProxy(KVO::BookingOverviewModel* model) : m_model(model) { setSourceModel(model); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const KVO::BookingOverviewItem* node = m_model->nodeOf(parent)->child(row);
        if (!node->isBooking() || filterRegExp().pattern().isEmpty())
            return true;
        return m_search.matches(filterRegExp(), *node);
    }
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QDate& a = m_model->nodeOf(left)->data().booking.getDate();
        const QDate& b = m_model->nodeOf(right)->data().booking.getDate();
        return a != b ? a < b : left.row() < right.row();
    }

private:
    KVO::BookingOverviewModel* m_model;
    mutable KVO::SearchMatcher m_search;
};

void compareFilters(int count)
{
    const QVector<KVO::BookingTaxCategory> tree = KVO::BookingTaxCategory::builtInTree();
    const QList<KVO::ItemData> items = KVO::buildBookingItems(generate(count), KVO::TaxCategoryIndex(tree));
    KVO::BookingOverviewModel model(items, tree);
    auto* ours = new KVO::BookingOverviewFilterModel(&model);
    ours->setSourceModel(&model);
    PlainProxy plain(&model);
    plain.setDynamicSortFilter(true);
    plain.sort(0, Qt::DescendingOrder);
    mapAll(ours);
    mapAll(&plain);

    out << "Filter changes over " << count << " bookings (" << 2 * count
        << " rows), ms wall / CPU: ours (in slices; the longest turn of the event loop) against a "
           "QSortFilterProxyModel doing the same work at once\n";
    const auto search = [&](const char* label, const QString& text) {
        const QRegExp expression(text.isEmpty() ? QString() : text + QLatin1Char('*'), Qt::CaseInsensitive,
                                 QRegExp::Wildcard);
        const Cost a = measured(ours, [&] { ours->updateTextFilter(text); });
        mapAll(ours);
        const Cost b = measured(nullptr, [&] {
            plain.setFilterRegExp(expression);
            mapAll(&plain);
        });
        out << QStringLiteral("  %1: %2 | %3 (%4 of %5 bookings pass)\n")
                   .arg(QLatin1String(label))
                   .arg(figures(a, true))
                   .arg(figures(b, false))
                   .arg(ours->countBookings(QModelIndex()))
                   .arg(count);
    };
    search("search, about 1 %", QStringLiteral("zahnarzt"));
    search("search, about 50 %", QStringLiteral("abschlag"));
    search("wildcard", QStringLiteral("rech?ung 1*7"));
    search("clearing", QString());
    const auto change = [&](const char* label, const std::function<void()>& work) {
        out << QStringLiteral("  %1: %2\n").arg(QLatin1String(label)).arg(figures(measured(ours, work), true));
    };
    change("use filter on", [&] { ours->setFilterType(KVO::BookingOverviewFilterModel::OnlyNotUsed); });
    change("use filter off", [&] { ours->setFilterType(KVO::BookingOverviewFilterModel::AllBookings); });
    change("account filter on", [&] { ours->setAccountFilter(QStringLiteral("K2")); });
    change("account filter off", [&] { ours->setAccountFilter(QString()); });
    change("sort by amount", [&] { ours->updateSorting(KVO::BookingOverviewFilterModel::SortAmount, Qt::AscendingOrder); });
}

// Opens the overview and watches the event loop with a 1 ms timer.
void openWindow(int count, const QString& shot)
{
    // The overview opens from a window the user already sees, whose text
    // has loaded the fonts and whose toolbar and menu have loaded the icon
    // table, the icon theme, the SVG pictures and the colours: the window's
    // own first paint is not the overview's. It is up before the case's
    // bookings are read, as the program's main window is: the platform's
    // start-up work after the first window (without a session bus the D-Bus
    // library starts a helper process, whose fork makes every page of the
    // process copy-on-write) then falls on a small process, not on one
    // holding the bookings.
    QWidget window;
    window.resize(1300, 860);
    QLabel caption(QStringLiteral("fenu"), &window);
    QPalette captionColours = caption.palette();
    captionColours.setColor(QPalette::WindowText, vn_getColor(QStringLiteral("COLOR_TEXT")));
    caption.setPalette(captionColours);
    QLabel toolbarIcon(&window);
    toolbarIcon.move(0, 30);
    toolbarIcon.setPixmap(kvo_getPixmap(QStringLiteral("ICON_SUCHEN"), 16, 0));
    // The overview's own command, with its picture, in the program's menu.
    QLabel commandIcon(&window);
    commandIcon.move(20, 30);
    commandIcon.setPixmap(kvo_getPixmap(QStringLiteral("ICON_BANKING"), 16, 0));
    QElapsedTimer clock;
    clock.start();
    PaintWatch windowPainted(&window, clock);
    window.show();
    while (windowPainted.first < 0 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    while (clock.elapsed() < windowPainted.first + 500)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // The bookings arrive in deliveries, as a service sends them; what the
    // bench makes for a delivery is given back before the store is measured.
    malloc_trim(0);
    const qint64 before = residentKilobytes();
    auto* plugin = new StorePlugin;
    qint64 fileBytes = 0;
    {
        Generator generator;
        constexpr int kDelivery = 10000;
        for (int from = 0; from < count; from += kDelivery) {
            qint32 a = 0, b = 0, c = 0;
            plugin->store.setBookings(KVO::Booking::toJSON(generator.next(std::min(kDelivery, count - from))),
                                      QStringLiteral("KONTOLUPE"), a, b, c);
        }
        // What the case file holds of them: one compact JSON row each.
        KVO::BookingJsonWriter writer;
        for (const KVO::Booking& booking : plugin->store.bookings())
            fileBytes += writer.object(booking).size();
    }
    KVO::BookingAccounts chosen;
    for (const char* id : {"K1", "K2"}) {
        KVO::BookingAccount account;
        account.setAccountID(QLatin1String(id));
        account.setSource(QStringLiteral("KONTOLUPE"));
        account.setAccountName(QStringLiteral("Girokonto %1").arg(QLatin1String(id)));
        chosen.appendAccount(account);
    }
    plugin->store.setVisibleBookingAccountIds(chosen.toJSON(), false);
    KVO::BookingFactory::instance()->addPlugin(0, plugin);
    malloc_trim(0);
    const qint64 withStore = residentKilobytes();
    const qint64 peakWithStore = peakKilobytes();
    qint64 last = 0;
    qint64 longest = 0;
    QStringList stalls;  // those over a frame: where the time goes
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        if (now - last > 16)
            stalls << QStringLiteral("%1 ms ending at %2 ms").arg(now - last).arg(now);
        last = now;
    });
    // Watches the event loop afresh from now; answers the time it starts at.
    const auto watchFromNow = [&] {
        longest = 0;
        stalls.clear();
        last = clock.elapsed();
        beat.start(1);
        return last;
    };
    clock.start();
    beat.start(1);
    const double cpuStart = cpuMs();
    KVO::BankingOverview* overview = KVO::BankingOverview::showBankingOverview(&window, &window);
    overview->resize(1250, 820);
    const qint64 shown = clock.elapsed();
    const double cpuShown = cpuMs() - cpuStart;
    PaintWatch painted(overview, clock);
    while (!overview->mainpage()->isLoaded() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 loaded = clock.elapsed();
    const double cpuLoaded = cpuMs() - cpuStart;
    KVO::BookingOverviewListview* list = overview->mainpage()->bookings()->listView();
    while (!list->recyclingList()->widgetForRow(0) && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 firstBooking = clock.elapsed();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    const qint64 openingLongest = longest;
    const QStringList openingStalls = stalls;

    // A word typed letter by letter, a letter every 150 ms, into the search
    // field; then until the list shows its result.
    longest = 0;
    stalls.clear();
    QLineEdit* field = overview->mainpage()->toolbar()->searchField();
    const QString word = QStringLiteral("zahnarzt");
    // When the list showed the whole word's result: the wait after the last
    // letter does not count.
    qint64 rebuiltAt = 0;
    KVO::BookingOverviewFilterModel* proxy = KVO::BookingOverviewShared::instance().proxy();
    QObject::connect(list, &KVO::BookingOverviewListview::bookingsRebuilt, [&] {
        if (proxy->searchText() == word && !proxy->isArranging())
            rebuiltAt = clock.elapsed();
    });
    qint64 lastKey = 0;
    const double cpuTyping = cpuMs();
    for (int letter = 1; letter <= word.size(); ++letter) {
        field->setText(word.left(letter));
        lastKey = clock.elapsed();
        while (clock.elapsed() < lastKey + 150)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    while (rebuiltAt == 0 && clock.elapsed() < lastKey + 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool rebuilt = rebuiltAt > 0;
    const qint64 followed = rebuiltAt - lastKey;
    const double typingCpu = cpuMs() - cpuTyping;
    beat.stop();
    const qint64 withOverview = residentKilobytes();
    const qint64 typingLongest = longest;
    const QStringList typingStalls = stalls;
    const int found = proxy->countBookings(QModelIndex());

    // The search field cleared: until the list shows every booking again,
    // then 500 ms more of the event loop watched.
    qint64 clearedAt = 0;
    QObject::connect(list, &KVO::BookingOverviewListview::bookingsRebuilt, [&] {
        if (proxy->searchText().isEmpty() && !proxy->isArranging() && clearedAt == 0)
            clearedAt = clock.elapsed();
    });
    const qint64 clearStart = watchFromNow();
    const double clearCpuStart = cpuMs();
    field->clear();
    while (clearedAt == 0 && clock.elapsed() < clearStart + 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double clearCpu = cpuMs() - clearCpuStart;
    while (clock.elapsed() < clearedAt + 500)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    beat.stop();
    const qint64 clearLongest = longest;
    const QStringList clearStalls = stalls;

    // The baseline: a bare dialog of the overview's size opened over the same
    // window, one label in it. Its first paint fills a new window's backing
    // store, as the overview's does.
    const qint64 bareStart = watchFromNow();
    const double bareCpuStart = cpuMs();
    auto* bare = new QDialog(&window);
    new QLabel(QStringLiteral("fenu"), bare);
    bare->resize(overview->size());
    bare->show();
    const qint64 bareMade = clock.elapsed() - bareStart;
    PaintWatch barePainted(bare, clock);
    while (barePainted.first < 0 && clock.elapsed() < bareStart + 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    const double bareCpu = cpuMs() - bareCpuStart;
    beat.stop();
    delete bare;
    out << QStringLiteral("Opening on %1 bookings: window made after %2 ms, first painted after %3 ms, all "
                          "bookings loaded after %4 ms, first booking shown after %5 ms; longest event-loop stall "
                          "%6 ms (goal: at most 33 ms)\n")
               .arg(count)
               .arg(shown)
               .arg(painted.first)
               .arg(loaded)
               .arg(firstBooking)
               .arg(openingLongest);
    out << QStringLiteral("CPU time of the opening (the bench's own thread and the platform's): window made %1 ms, "
                          "all bookings loaded %2 ms\n")
               .arg(cpuShown, 0, 'f', 0)
               .arg(cpuLoaded, 0, 'f', 0);
    out << QStringLiteral("Stalls over one frame (16 ms): %1\n").arg(openingStalls.join(QStringLiteral(", ")));
    out << QStringLiteral("Baseline, a bare dialog of the same size over the same window: made after %1 ms, first "
                          "painted after %2 ms, longest stall %3 ms, CPU %4 ms\n")
               .arg(bareMade)
               .arg(barePainted.first - bareStart)
               .arg(longest)
               .arg(bareCpu, 0, 'f', 0);
    out << QStringLiteral("Typing \"%1\" letter by letter (150 ms apart): longest event-loop stall %2 ms (goal: at "
                          "most 33 ms); the list showed the result %3 ms after the last letter (%4 bookings); CPU time from the first "
                          "letter to the result %5 ms\n")
               .arg(word)
               .arg(typingLongest)
               .arg(rebuilt ? QString::number(followed) : QStringLiteral("never"))
               .arg(found)
               .arg(typingCpu, 0, 'f', 0);
    out << QStringLiteral("Stalls over one frame while typing: %1\n").arg(typingStalls.join(QStringLiteral(", ")));
    out << QStringLiteral("Clearing the search: the list showed all %1 bookings %2 ms after (CPU %3 ms); longest "
                          "event-loop stall %4 ms (goal: at most 33 ms); stalls over one frame: %5\n")
               .arg(proxy->countBookings(QModelIndex()))
               .arg(clearedAt > 0 ? QString::number(clearedAt - clearStart) : QStringLiteral("never"))
               .arg(clearCpu, 0, 'f', 0)
               .arg(clearLongest)
               .arg(clearStalls.join(QStringLiteral(", ")));
    out << QStringLiteral("Memory per booking: store %1 bytes (%2 bytes in the case file), overview %3 bytes "
                          "(resident growth / bookings); resident before the bookings %5 MB; peak of the process %4 MB (%6 MB until "
                          "the bookings were stored)\n")
               .arg(double(withStore - before) * 1024 / count, 0, 'f', 0)
               .arg(double(fileBytes) / count, 0, 'f', 0)
               .arg(double(withOverview - withStore) * 1024 / count, 0, 'f', 0)
               .arg(double(peakKilobytes()) / 1024, 0, 'f', 0)
               .arg(double(before) / 1024, 0, 'f', 0)
               .arg(double(peakWithStore) / 1024, 0, 'f', 0);

    if (!shot.isEmpty()) {
        KVO::BookingOverviewListview* list = overview->mainpage()->bookings()->listView();
        if (auto* first = qobject_cast<KVO::BookingOverviewAccordion*>(list->recyclingList()->widgetForRow(0)))
            first->part()->setStateAnimated(KVO::AccordionOpen);
        overview->mainpage()->toolbar()->searchField()->setText(QStringLiteral("Zahnarzt"));
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 1500)
            QApplication::processEvents();
        overview->grab().save(shot);
        out << "Picture: " << shot << "\n";
    }

    // Closing: the overview's "Schließen" (it hides, then deletes itself in
    // a later turn) and the booking button's count asked for as its deletion
    // begins, as the main window then does; the event loop watched for
    // 500 ms after.
    qint32 open = -1;
    qint64 closed = -1;
    double closeCpu = 0;
    const qint64 closeStart = watchFromNow();
    const double closeCpuStart = cpuMs();
    QObject::connect(overview, &QObject::destroyed, [&] {
        open = plugin->store.countUnassignedBookings(QStringLiteral("KONTOLUPE"));
        closed = clock.elapsed() - closeStart;
        closeCpu = cpuMs() - closeCpuStart;
    });
    overview->reject();
    const qint64 hidden = clock.elapsed() - closeStart;
    // An event loop of its own: a deletion the overview put off waits for
    // one, as it does in the program (processEvents alone never runs it).
    QEventLoop afterClosing;
    QTimer::singleShot(int(std::max<qint64>(0, closeStart + 500 - clock.elapsed())), &afterClosing,
                       &QEventLoop::quit);
    afterClosing.exec();
    beat.stop();
    out << QStringLiteral("Closing: the overview hidden in %1 ms; its deletion began and the booking button counted "
                          "%2 open bookings %3 ms after the click (CPU %4 ms); longest event-loop stall in the 500 ms "
                          "after %5 ms (goal: at most 50 ms); stalls over one frame: %6\n")
               .arg(hidden)
               .arg(open)
               .arg(closed)
               .arg(closeCpu, 0, 'f', 0)
               .arg(longest)
               .arg(stalls.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's colours in its style sheets and the user's font sizes
    // and colour scheme, as the application sets them at start.
    vn_setMacroColorLookup([](const QString& key) {
        const QColor color = vn_getColor(key);
        return color.isValid() ? color.name() : QString();
    });
    vn_applyUserStyle();
    int count = 100000;
    QString shot;
    bool filters = true;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--shot") && i + 1 < argc)
            shot = QString::fromLocal8Bit(argv[++i]);
        else if (argument == QLatin1String("--opening"))
            filters = false;
        else if (argument.toInt() > 0)
            count = argument.toInt();
    }
    openWindow(count, shot);
    if (filters)
        compareFilters(count);
    out.flush();
    return 0;
}
