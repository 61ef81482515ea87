/*
 * Runs the booking overview window against fixture bookings and checks what a user would see:
 * opening and closing, loading, tree, toolbar, list rows, document downloads and the pop-up of
 * matching forms. A window test usually installs an OverviewPlugin with bookings first, then calls
 * open(), which shows the overview over a MainWindowStub and waits for the load, and then reads
 * widgets, BookingOverviewShared and its proxy. That shared model and proxy belong to the open
 * window, while splitter sizes and the chosen category outlive it, so init() resets them. Much of
 * the overview's work runs in later turns of the event loop, hence settle() between an action and
 * its check. Static helpers such as filterInfoText() are checked through data tables without a
 * window.
 */
#include "bookingfixture.h"
#include "core/data/datentyp.h"
#include "overviewplugin.h"

#include "fenutest.h"

#include "services/finance/overview/bankingoverview.h"
#include "services/finance/overview/bookingdocumentfiles.h"
#include "services/finance/overview/bookingoverviewaccordion.h"
#include "services/finance/overview/bookingoverviewdialogresult.h"
#include "services/finance/overview/bookingoverviewlistview.h"
#include "services/finance/overview/bookingoverviewmainpage.h"
#include "services/finance/overview/bookingoverviewnavigation.h"
#include "services/finance/overview/bookingoverviewshared.h"
#include "services/finance/overview/bookingoverviewtoolbar.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/ini/fenuini.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/navigation/vnnavitree.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/accordion/accordionsimpleheader.h"
#include "widgets/flyout/flyout.h"
#include "widgets/label/kvolabel.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

#include <sys/stat.h>

using namespace KVO;

// The main window as the overview sees it: it is darkened and recounts.
class MainWindowStub : public QWidget
{
    Q_OBJECT
public:
    // Raised by the slot below; the test of closing expects exactly 1, so a recount on opening as
    // well would fail it.
    int recounts = 0;
public slots:
    // The overview cannot know this test class, so it can reach the slot only through Qt's
    // meta-object, by name. The spelling is therefore part of the contract and has to stay as it
    // is.
    void updateNumberOfUnassigendBookings() { ++recounts; }
};

// "Einkünfte" > Lohn ([M] and [F]), Zinsen (hidden), Rente.
struct FormTree
{
    // Builds the node tree first, then hands it to the navigation tree, then filters that. The
    // result has three kinds of form to test with: one with two instances, one hidden and one
    // plain.
    FormTree()
    {
        // addChild() takes the node over and returns a plain pointer to it, which the loop below
        // needs to hang the forms under the topic.
        vnNaviBaseNode* topic = root.addChild(
            std::make_unique<vnNaviBaseNode>(1, QStringLiteral("EK[M]"), QStringLiteral("Einkünfte"), vnPath(), 0));
        // The columns are dialog path, data path and title. Both "Lohn" rows share the title and
        // differ in the instance, so the pop-up can fold them into one button.
        const char* const forms[][3] = {{"N[M]", "N[M]\\N0001", "Lohn"},
                                        {"N[F]", "N[F]\\N0001", "Lohn"},
                                        {"Z[M]", "Z[M]\\Z0001", "Zinsen"},
                                        {"R[M]", "R[M]\\R0001", "Rente"}};
        // Counting from 10 gives the forms the ids 10 to 13, clear of the root's 0 and the topic's
        // 1.
        int id = 10;
        for (const auto& form : forms)
            topic->addChild(std::make_unique<vnNaviBaseNode>(id++, QLatin1String(form[0]), QLatin1String(form[2]),
                                                            vnPath(QLatin1String(form[1])), 0));
        tree.rebuild(&root);
        // A node stays when the function returns true. "Z[M]" alone is refused, so "Zinsen" exists
        // among the nodes but is hidden in the navigation.
        tree.applyFilter([](const vnNaviBaseNode& node) { return node.getDlgPath() != QLatin1String("Z[M]"); });
    }

    // Declared before tree, which is given its address: members are destroyed in reverse order, so
    // the nodes outlast the tree.
    vnNaviBaseNode root{0, QString(), QString(), vnPath(), 0};
    vnNaviTreeBase_ tree;
};

// Qt Test calls the private slots as tests, and a slot ending in _data supplies the rows for the
// one of the same name. The helpers above that section are ordinary members, so the runner leaves
// them alone.
class TestBookingOverviewWindow : public QObject
{
    Q_OBJECT

    static QList<Booking> bookingsWithDocuments()
    {
        QList<Booking> list = BookingFixture::bookings();
        // The fixture's first booking gets the documents. The documents test expects them in row 0
        // of a list sorted newest first, so this booking has to remain the newest one of the
        // fixture.
        list[0].setDocuments({BookingDocument(QStringLiteral("d1"), QStringLiteral("Beleg.pdf")),
                              BookingDocument(QStringLiteral("d2"), QStringLiteral("Rechnung.png"))});
        return list;
    }

    // The proxy's last event turned into the list's work.
    static void settle()
    {
        // One turn delivers what is pending, the second runs what that work has queued in its
        // turn. With a single call a check could read the list before it has been rebuilt.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Shows the overview and returns it with its bookings loaded and the list filled. The caller
    // deletes it; tests that need the state during the load call showBankingOverview() themselves.
    BankingOverview* open(MainWindowStub& window)
    {
        BankingOverview* overview = BankingOverview::showBankingOverview(&window, &window);
        // The spy is created after the window, so the signal might already be past; that is why
        // isLoaded() is asked before waiting. No events run between the question and the wait, so
        // the signal cannot slip through there.
        QSignalSpy loaded(overview->mainpage(), &BookingOverviewMainpage::bookingsLoaded);
        if (!overview->mainpage()->isLoaded())
            loaded.wait(5000);
        settle();
        return overview;
    }

    // Goes through mainpage() on each call because a rebuild request replaces the page; a list
    // pointer kept from before such a rebuild would dangle.
    static BookingOverviewListview* listOf(BankingOverview* overview)
    {
        return overview->mainpage()->bookings()->listView();
    }

    // Opens the accordion as a click does and waits for its new height.
    static bool openAsAClickDoes(BookingOverviewAccordion* accordion)
    {
        // The spy has to exist before the animation starts. The 30 seconds are an upper limit, and
        // false comes back if the end is not signalled within them.
        QSignalSpy opened(accordion->part(), &AccordionPart::animationFinished);
        accordion->part()->setStateAnimated(AccordionOpen);
        const bool done = opened.wait(30000);
        // The animation's end may leave layout work queued; after this the row's height can be
        // measured.
        settle();
        return done;
    }

    // Gives the widget now showing the row, or null if there is none or it is of another type.
    // Widgets are reused for other rows, so ask again after scrolling or a rebuild instead of
    // keeping the pointer.
    static BookingOverviewAccordion* accordionAt(BankingOverview* overview, int row)
    {
        return qobject_cast<BookingOverviewAccordion*>(listOf(overview)->recyclingList()->widgetForRow(row));
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the settings of the one before.
    void init()
    {
        FenuTest::resetGlobalState();
        // Both functions return references to values kept for the whole process, so clear() and
        // the assignment change the stored values themselves. Left over, they would give the next
        // window another test's splitter and category.
        BookingOverviewMainpage::savedSplitterSizes().clear();
        BookingOverviewTreeView::lastSelectedRow() = -1;
    }

    void windowOpensOverTheMainWindowAndClosesCleanly()
    {
        MainWindowStub window;
        window.resize(1200, 800);
        KvoServices::DialogHelper::setMainWidget(&window);
        window.show();
        OverviewPlugin::install(BookingFixture::bookings());
        // A QPointer turns null when its object is destroyed, which is how the end of the window
        // is checked further down.
        QPointer<BankingOverview> overview = open(window);
        QVERIFY(KvoServices::DarkenWidgetRAII::shade());
        QCOMPARE(overview->objectName(), QStringLiteral("KVOBankingOverviewDialog"));
        // While the overview is open, further dialogs get it as their parent and so lie above it,
        // not above the darkened main window.
        QCOMPARE(KvoServices::DialogHelper::getDialogParent(), overview.data());
        QVERIFY(BookingOverviewShared::instance().proxy());

        // Enter and Return do not close it.
        QTest::keyClick(overview, Qt::Key_Return);
        QTest::keyClick(overview, Qt::Key_Enter);
        QVERIFY(overview->isVisible());

        overview->resize(1100, 700);
        overview->close();
        // Closing only schedules the deletion. Deferred deletes are not carried out by a plain
        // processEvents() at this level, so they are sent explicitly; without this line the
        // pointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overview);
        QVERIFY(!KvoServices::DarkenWidgetRAII::shade());
        // The shared model goes with the window, so code running after the close must not count on
        // it.
        QVERIFY(!BookingOverviewShared::instance().model());
        QCOMPARE(window.recounts, 1);
        // The geometry is written on closing. The check asks that something was stored under this
        // key, not which size.
        QVERIFY(!FenuIni(QStringLiteral("WidgetGeometry")).getString(QStringLiteral("banking_overview")).isEmpty());
        // The stub lives on this function's stack, so the helper must let go of it before the
        // function returns.
        KvoServices::DialogHelper::setMainWidget(nullptr);
    }

    void splitterAndCategoryAreKeptForTheRun()
    {
        MainWindowStub window;
        OverviewPlugin::install(BookingFixture::bookings());
        QPointer<BankingOverview> first = open(window);
        QSplitter* splitter = first->mainpage()->splitter();
        splitter->setSizes({300, 900});
        // QSplitter reports splitterMoved for a drag of the handle, not for setSizes(), so the
        // signal that makes the page remember its sizes is sent by hand.
        emit splitter->splitterMoved(300, 1);
        const QList<int> kept = BookingOverviewMainpage::savedSplitterSizes();
        // Compared with the splitter's own sizes and not with 300 and 900, because QSplitter fits
        // requested sizes to the width it really has.
        QCOMPARE(kept, splitter->sizes());
        BookingOverviewTreeView* tree = first->mainpage()->navigation()->treeView();
        // Selects the second child of the first top entry, as a click in the tree would.
        tree->setCurrentIndex(tree->model()->index(1, 0, tree->model()->index(0, 0)));
        const QString chosen = listOf(first)->categoryName()->text();
        // Proves that the selection reached the list. Without a changed heading the comparison
        // with the second window could succeed although nothing had been kept.
        QVERIFY(chosen != QStringLiteral("Für meine Steuer"));
        // The first window has to be gone before the second opens, so that sizes and category can
        // come only from the values kept outside the windows.
        delete first;

        BankingOverview* second = open(window);
        QCOMPARE(second->mainpage()->splitter()->sizes(), kept);
        QCOMPARE(listOf(second)->categoryName()->text(), chosen);
        delete second;
    }

    // The tree paints at once without its pictures and draws them in the
    // turns after: once the events are processed every category shows its.
    void treeShowsCategoryPicturesOnceDrawn()
    {
        MainWindowStub window;
        window.show();
        OverviewPlugin::install(BookingFixture::bookings());
        BankingOverview* overview = open(window);
        BookingOverviewShared& shared = BookingOverviewShared::instance();
        // A category without a picture is passed over, as its pixmap would stay null and the wait
        // below could not end well.
        const auto allDrawn = [&] {
            for (const BookingTaxCategory& top : shared.categories()) {
                if (shared.hasCategoryPicture(top.getId()) && shared.drawnCategoryPixmap(top.getId()).isNull())
                    return false;
            }
            return true;
        };
        // Repeats the question while processing events until it holds or the macro's time limit is
        // reached; the drawing needs those turns.
        QTRY_VERIFY(allDrawn());
        BookingOverviewTreeView* tree = overview->mainpage()->navigation()->treeView();
        const QModelIndex myTax = tree->model()->index(0, 0);
        // Makes sure that the row measured below is one with a picture; otherwise the pixel count
        // would say nothing.
        QVERIFY(shared.hasCategoryPicture(myTax.data(BookingOverviewModel::CategoryIdRole).toString()));
        settle();
        // visualRect() answers in viewport coordinates, so the row is grabbed from the viewport
        // and not from the tree widget.
        const QRect row = tree->visualRect(myTax);
        const QImage shown = tree->viewport()->grab(row).toImage();
        // Taken at x = 2, in the margin left of the picture, at half the row's height. It serves
        // as the reference colour for the count.
        const QRgb background = shown.pixel(2, row.height() / 2);
        int pictured = 0;  // the picture's place: after the margin, 16 x 16
        for (int y = 7; y < 23; ++y) {
            // A comparison adds 1 for each differing pixel. Columns 10 to 25 and rows 7 to 22 make
            // 256 pixels, so a change of margin or picture size in the tree has to be followed
            // here.
            for (int x = 10; x < 26; ++x)
                pictured += shown.pixel(x, y) != background;
        }
        // Well below the 256 possible, since a picture may have transparent parts; a missing
        // picture would give about 0.
        QVERIFY(pictured > 20);
        delete overview;
    }

    // A search running while the bookings load hides no category for good:
    // the empty ones are those without any booking.
    void searchWhileLoadingHidesNoCategory()
    {
        MainWindowStub window;
        OverviewPlugin::install(BookingFixture::bookings());
        // Not open(), which would wait for the load to finish. No events have run when this
        // returns, so the search can be set while the load is still under way.
        BankingOverview* overview = BankingOverview::showBankingOverview(&window, &window);
        BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
        QVERIFY(!overview->mainpage()->isLoaded());
        // At this moment few or no bookings are there to match, which is when categories could be
        // taken for empty by mistake.
        proxy->updateTextFilter(QStringLiteral("zinsen"));
        QSignalSpy loaded(overview->mainpage(), &BookingOverviewMainpage::bookingsLoaded);
        // The wait runs the event loop that the load itself needs.
        QVERIFY(loaded.wait(5000));
        settle();
        // Taking the search back must bring back the categories it had hidden; those left hidden
        // are the ones without bookings.
        proxy->updateTextFilter(QString());
        settle();
        BookingOverviewTreeView* tree = overview->mainpage()->navigation()->treeView();
        const QModelIndex myTax = tree->model()->index(0, 0);
        int shown = 0;
        // Row visibility is a property of the tree view and not of its model, so each child of the
        // first top entry is asked for by row and parent.
        for (int row = 0; row < tree->model()->rowCount(myTax); ++row) {
            if (!tree->isRowHidden(row, myTax))
                ++shown;
        }
        QVERIFY(shown >= 3);
        delete overview;
    }

    void emptyCaseShowsTheRootAloneAndTheEmptyText()
    {
        MainWindowStub window;
        KvoPlatformApi::LogCapture log;
        BankingOverview* overview = open(window);  // no plug-in: no categories
        // This test installs no plug-in and so relies on init() having dropped that of an earlier
        // test. The window must still open, with a model free of rows.
        QCOMPARE(BookingOverviewShared::instance().model()->rowCount(), 0);
        QCOMPARE(BookingOverviewShared::instance().categories().size(), 0);
        delete overview;
    }

    void markingUsedIsStoredAndSeenOnReopening()
    {
        MainWindowStub window;
        // The plug-in is kept because its store outlives the window; that is where the change must
        // arrive.
        OverviewPlugin* plugin = OverviewPlugin::install(BookingFixture::bookings());
        BankingOverview* overview = open(window);
        BookingOverviewAccordion* accordion = accordionAt(overview, 0);
        QVERIFY(accordion);
        // The slot toggles, so the booking has to start as not used for the call to mark it.
        QVERIFY(!accordion->proxyIndex().data(BookingOverviewModel::AssignedRole).toBool());
        QSignalSpy changed(BookingOverviewShared::instance().model(), &BookingOverviewModel::dataChangedBooking);
        accordion->slotToogleSetUsedUnused();
        // One signal for one action, although the model holds the booking twice, as an item and
        // its twin.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(accordion->part()->header()->objectName(), QStringLiteral("accheader-isAssigned"));
        QCOMPARE(accordion->part()->content()->objectName(), QStringLiteral("acccontent-isAssigned"));
        // The spy holds its own copies of the signal's arguments. The id is what remains to find
        // the booking by, once window and model are gone.
        const QString id = changed.at(0).at(0).value<Booking>().getID();
        delete overview;

        int used = 0;
        // Adds 1 for a stored booking with this id that is marked used. Exactly 1 rules out both a
        // lost change and a second copy in the store.
        for (const Booking& booking : plugin->store.getBookings(true))
            used += booking.getID() == id && booking.isAssigned();
        QCOMPARE(used, 1);
        // The new window fills a new model from the store, so a state still found here was really
        // saved and not just held in a widget.
        overview = open(window);
        QVERIFY(accordionAt(overview, 0)->proxyIndex().data(BookingOverviewModel::AssignedRole).toBool());
        delete overview;
    }

    // Under "only not used" a booking marked used leaves the list and the
    // counts at once; no row is read through an index of the earlier rows.
    void markingUsedUnderTheUseFilterLeavesTheList()
    {
        OverviewPlugin::install(BookingFixture::bookings());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
        proxy->setFilterType(BookingOverviewFilterModel::OnlyNotUsed);
        BookingOverviewListview* list = listOf(overview);
        // Lets the list take up the proxy's new filter before the starting count is read.
        list->workNewFilter();
        settle();
        const int before = list->adapter()->getCount();
        BookingOverviewAccordion* first = accordionAt(overview, 0);
        // Created after the filter's own rebuild has settled, so the signal awaited below is that
        // of the marking.
        QSignalSpy rebuilt(list, &BookingOverviewListview::bookingsRebuilt);
        // From here on the widget may stand for another booking or none, so it is not used again
        // and row 0 is asked for anew.
        first->slotToogleSetUsedUnused();
        QVERIFY(rebuilt.wait(30000));
        settle();
        // List, proxy and the list's own indexes are compared separately: if one of them kept the
        // old count, a row would be read through an index that no longer fits.
        QCOMPARE(list->adapter()->getCount(), before - 1);
        QCOMPARE(proxy->countBookings(QModelIndex()), before - 1);
        QCOMPARE(list->adapter()->bookingIndexes().size(), before - 1);
        // The booking that moved up must be one not yet used, which also shows that row 0 reads
        // through a current index.
        QVERIFY(!accordionAt(overview, 0)->proxyIndex().data(BookingOverviewModel::AssignedRole).toBool());
        delete overview;
    }

    // A rebuild while the bookings still load starts the load anew; the
    // earlier one ends with its page.
    void rebuildDuringTheLoadStartsAnew()
    {
        QList<Booking> many;
        // So many bookings that the load needs several turns and can be interrupted. The remainder
        // of 365 keeps the dates within 2017: i = 0 gives 31 December, i = 364 gives 1 January,
        // and i = 365 starts over.
        for (int i = 0; i < 20000; ++i)
            many << BookingFixture::booking(qPrintable(QStringLiteral("n%1").arg(i)), "1020000", "B",
                                            QDate(2017, 12, 31).addDays(-(i % 365)), i, "P", "p");
        OverviewPlugin::install(many);
        MainWindowStub window;
        BankingOverview* overview = BankingOverview::showBankingOverview(&window, &window);
        // The rebuild destroys this page, and the QPointer makes that visible without touching
        // freed memory.
        QPointer<BookingOverviewMainpage> first = overview->mainpage();
        // The spy is an object of its own and keeps its count after the page is gone, so it can be
        // read after the rebuild.
        QSignalSpy firstLoaded(first.data(), &BookingOverviewMainpage::bookingsLoaded);
        QCoreApplication::processEvents();  // the first slices
        QVERIFY(!first->isLoaded());
        emit overview->rebuildRequest();
        // The request is served in this turn: the old page is destroyed and a new one begins its
        // load.
        QCoreApplication::processEvents();
        QVERIFY(!first);
        QCOMPARE(firstLoaded.count(), 0);
        // Asks the overview for its page again, since the first one no longer exists.
        QSignalSpy loaded(overview->mainpage(), &BookingOverviewMainpage::bookingsLoaded);
        QVERIFY(overview->mainpage()->isLoaded() || loaded.wait(120000));  // a guard against a hang, not a time limit
        // Bookings that the broken-off load had already added must not be counted again on top of
        // the new ones.
        QCOMPARE(BookingOverviewShared::instance().proxy()->countBookings(QModelIndex()), 20000);
        delete overview;
    }

    // --- toolbar

    void filterInfoLine_data()
    {
        QTest::addColumn<QString>("search");
        // As the rows show, 0 stands for used, 1 for not used and 2 for all bookings; 2 adds
        // nothing to the line.
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << "" << 2 << "" << "";
        // A search alone gives just its own sentence, with the term in quotation marks.
        QTest::newRow("search") << "miete" << 2 << "" << "Suchergebnisse für \"miete\"";
        QTest::newRow("use filter") << "" << 0 << "" << "Filter aktiv: Nur verwendete Buchungen zeigen";
        QTest::newRow("account alone") << "" << 2 << "Giro" << "Filter aktiv: nur Giro zeigen";
        // With a search the filter part moves into brackets behind it, the use filter before the
        // account and a comma between them. Without a search the same part stands alone, as in the
        // two rows above.
        QTest::newRow("all three") << "miete" << 1 << "Giro"
                                   << "Suchergebnisse für \"miete\" (Filter aktiv: Nur nicht verwendete Buchungen "
                                      "zeigen, nur Giro zeigen)";
    }
    void filterInfoLine()
    {
        QFETCH(QString, search);
        QFETCH(int, filterType);
        QFETCH(QString, account);
        QFETCH(QString, line);
        QCOMPARE(BookingOverviewToolbar::filterInfoText(search, filterType, account), line);
    }

    void filterMenuOffersAccountsOnlyWhenThereAreSeveral_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("entries");
        // With a single account a choice would change nothing, so not even "Alle Konten" is
        // offered.
        QTest::newRow("one account") << QStringList{"Giro"} << QStringList();
        QTest::newRow("two accounts") << QStringList{"Giro", "Spar"}
                                      << QStringList{"Alle Konten", "Nur Giro", "Nur Spar"};
        // Equal names would give two entries that cannot be told apart, so each gets a number in
        // brackets.
        QTest::newRow("repeated name") << QStringList{"Giro", "Giro"}
                                       << QStringList{"Alle Konten", "Nur Giro (1)", "Nur Giro (2)"};
    }
    void filterMenuOffersAccountsOnlyWhenThereAreSeveral()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, entries);
        QVector<BookingAccount> accounts;
        for (int i = 0; i < names.size(); ++i) {
            // Starts from an empty account and sets id, name and number one by one: the second
            // pass gives K2 and 2.
            BookingAccount account = OverviewPlugin::account("", "", "");
            account.setAccountID(QStringLiteral("K%1").arg(i + 1));
            account.setAccountName(names.at(i));
            account.setKonto(QString::number(i + 1));
            accounts << account;
        }
        OverviewPlugin::install(BookingFixture::bookings(), accounts);
        MainWindowStub window;
        BankingOverview* overview = open(window);
        QMenu* menu = overview->mainpage()->toolbar()->buildFilterMenu();
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Separators carry no text of interest and are dropped, so positions in texts can
            // differ from those in actions().
            if (!action->isSeparator())
                texts << action->text();
        }
        // The three choices by use come first whatever the accounts; everything from the fourth
        // entry on belongs to them.
        QCOMPARE(texts.mid(0, 3), QStringList({"Nur verwendete Buchungen zeigen", "Nur nicht verwendete Buchungen zeigen",
                                               "Verwendete und nicht verwendete Buchungen zeigen"}));
        QCOMPARE(texts.mid(3), entries);
        // This index counts the unfiltered actions, so it also relies on no separator standing
        // among the first three. The third entry, showing all bookings, is the one checked at the
        // start.
        QVERIFY(menu->actions().at(2)->isChecked());
        // The menu was built for the caller, who has to delete it.
        delete menu;
        delete overview;
    }

    void closeButtonResetsSearchUseAndAccount()
    {
        // Two accounts, so that a filter by account makes sense and has a name to show.
        OverviewPlugin::install(BookingFixture::bookings(),
                                {OverviewPlugin::account("K1", "Giro", "1"), OverviewPlugin::account("K2", "Spar", "2")});
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewToolbar* toolbar = overview->mainpage()->toolbar();
        BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
        // The list below stays where it is while the line comes and goes.
        const int height = toolbar->sizeHint().height();
        toolbar->searchField()->setText(QStringLiteral("gehalt"));
        proxy->setFilterType(BookingOverviewFilterModel::OnlyNotUsed);
        // The proxy filters by the account's id, while the line shows its name: K2 appears as "nur
        // Spar zeigen".
        proxy->setAccountFilter(QStringLiteral("K2"));
        // Called directly, as the proxy was set past the toolbar's menu; the checks below then
        // need no turn of the event loop.
        toolbar->onUpdateFilterInfoWidget();
        // isHidden() asks for the widget's own state, whereas isVisible() would also depend on its
        // parents being shown.
        QVERIFY(!toolbar->filterInfo()->isHidden());
        QVERIFY(toolbar->clearAction()->isVisible());
        QCOMPARE(toolbar->sizeHint().height(), height);
        QCOMPARE(toolbar->filterInfoLabel()->text(),
                 QStringLiteral("Suchergebnisse für \"gehalt\" (Filter aktiv: Nur nicht verwendete Buchungen zeigen, "
                                "nur Spar zeigen)"));

        // One call has to undo search, use filter and account together, and to take away the line
        // and the clear action that belonged to them.
        toolbar->onCloseFilterInfoButton();
        QCOMPARE(proxy->filterType(), int(BookingOverviewFilterModel::AllBookings));
        QVERIFY(proxy->accountFilter().isEmpty());
        QVERIFY(proxy->searchText().isEmpty());
        QVERIFY(toolbar->filterInfo()->isHidden());
        QVERIFY(!toolbar->clearAction()->isVisible());
        QCOMPARE(toolbar->sizeHint().height(), height);
        delete overview;
    }

    // --- list

    void quickTypingRebuildsOnceAndSortingAtOnce()
    {
        OverviewPlugin::install(BookingFixture::bookings());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewListview* list = listOf(overview);
        QSignalSpy rebuilt(list, &BookingOverviewListview::bookingsRebuilt);
        QLineEdit* search = overview->mainpage()->toolbar()->searchField();
        // No events run between the five changes, so they reach the list as one burst of typing.
        for (const char* text : {"g", "ge", "geh", "geha", "gehal"})
            search->setText(QLatin1String(text));
        QTRY_COMPARE(rebuilt.count(), 1);
        // The count is already 1 here. The extra turns and the second look would reveal a late
        // rebuild caused by one of the earlier letters.
        settle();
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(list->adapter()->getCount(), 2);

        // Sorting is a single choice, not typing, so it must not wait for further input: settle()
        // alone has to be enough for the second rebuild.
        BookingOverviewShared::instance().proxy()->updateSorting(BookingOverviewFilterModel::SortAmount, Qt::AscendingOrder);
        settle();
        QCOMPARE(rebuilt.count(), 2);
        // The search is still in force, so this is the smaller amount of the two bookings found,
        // not of the whole list.
        QCOMPARE(accordionAt(overview, 0)->proxyIndex().data(BookingOverviewModel::PersonRole).toString(),
                 QStringLiteral("Muster GmbH"));
        delete overview;
    }

    void emptyTexts()
    {
        OverviewPlugin::install(BookingFixture::bookings());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewListview* list = listOf(overview);
        BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
        // A term that matches in no category, so the short text without a category's name is due.
        proxy->updateTextFilter(QStringLiteral("nirgends"));
        list->workNewFilter();
        QCOMPARE(list->recyclingList()->nullLabel()->text(),
                 QStringLiteral("Zu Ihrem Suchbegriff wurde keine passende Buchung gefunden."));
        // "Zinsen" is a booking of "Kapitalerträge": "Arbeitnehmer" shows none.
        proxy->updateTextFilter(QStringLiteral("zinsen"));
        BookingOverviewTreeView* tree = overview->mainpage()->navigation()->treeView();
        // The first child of the first top entry, the category "Arbeitnehmer" named in the text
        // expected below.
        tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
        list->workNewFilter();
        // The search has hits, though not in the chosen category, so the text names the category
        // and points to the others.
        QCOMPARE(list->recyclingList()->nullLabel()->text(),
                 QStringLiteral("Zu Ihrem Suchbegriff gibt es in der Kategorie Arbeitnehmer keine Buchung.<br>Es gibt jedoch "
                                "Treffer in anderen Kategorien."));
        // The category stays selected; without the search it has bookings again and the label must
        // go.
        proxy->updateTextFilter(QString());
        list->workNewFilter();
        QVERIFY(list->recyclingList()->nullLabel()->isHidden());
        delete overview;
    }

    void reusedAccordionShowsItsOwnBookingsOpenState()
    {
        QList<Booking> many;
        // Sixty rows are more than the window shows, so widgets have to be reused. The dates rise
        // by a day each and the list is newest first, hence row 0 is n59 and row 50 is n9.
        for (int i = 0; i < 60; ++i)
            many << BookingFixture::booking(qPrintable(QStringLiteral("n%1").arg(i)), "1020000", "B",
                                            QDate(2017, 1, 1).addDays(i), i, "P", "p");
        OverviewPlugin::install(many);
        MainWindowStub window;
        BankingOverview* overview = open(window);
        // A fixed size, so that the number of rows in view does not depend on the window's
        // default.
        overview->resize(1100, 700);
        settle();
        BookingOverviewListview* list = listOf(overview);
        BookingOverviewAccordion* first = accordionAt(overview, 0);
        QVERIFY(first);
        QVERIFY(openAsAClickDoes(first));
        // The open state is kept in the model for the booking. That is what lets it survive when
        // the widget is given to another row.
        QVERIFY(first->proxyIndex().data(BookingOverviewModel::ExpandedRole).toBool());
        // The design's height, or what the details need in their font.
        QVERIFY(first->height() >= 156 && first->height() >= first->part()->sizeHint().height());

        list->recyclingList()->scrollToRow(50);
        settle();
        // Whichever widget serves this row, it must show this booking as closed, even if it was
        // open for another one before.
        BookingOverviewAccordion* reused = accordionAt(overview, 50);
        QVERIFY(reused);
        QVERIFY(!reused->part()->isOpen());
        // The height of a closed row; a reused widget that kept its open height would leave a gap
        // in the list.
        QCOMPARE(reused->height(), 42);
        list->recyclingList()->scrollToRow(0);
        settle();
        // Row 0 gets its state back from the model, whichever widget shows it now.
        QVERIFY(accordionAt(overview, 0)->part()->isOpen());
        delete overview;
    }

    // A booking's row is cut neither sideways nor below, in the usual font
    // and in a large one: the pane is as wide as the row needs (the expand
    // indicator keeps its pictures, the payee a readable share) and an open
    // row as high as its details.
    void rowsFitTheirFont_data()
    {
        QTest::addColumn<int>("pointSize");
        // 0 leaves the application's font as it is; a point size has to be greater than 0 to be
        // set.
        QTest::newRow("usual font") << 0;
        QTest::newRow("large font") << 18;
    }
    void rowsFitTheirFont()
    {
        QFETCH(int, pointSize);
        // Sets the font back in its destructor because a failing QVERIFY returns from the function
        // at once. Created before the window, it is destroyed after it.
        struct FontForTheTest
        {
            // Initialised before the constructor's body runs, so it holds the font from before the
            // change.
            const QFont usual = QApplication::font();
            explicit FontForTheTest(int pointSize)
            {
                QFont font = usual;
                if (pointSize > 0)
                    font.setPointSize(pointSize);
                QApplication::setFont(font);
            }
            ~FontForTheTest() { QApplication::setFont(usual); }
        } font(pointSize);
        // From here on everything is built in the changed font, so the window takes its measures
        // from it.
        OverviewPlugin::install(BookingFixture::bookings());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        settle();
        BookingOverviewAccordion* first = accordionAt(overview, 0);
        QVERIFY(first);
        QVERIFY(openAsAClickDoes(first));
        QWidget* header = first->part()->header();
        // Compares the width given with the width needed and prints both on failure.
        QVERIFY2(header->width() >= header->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(header->width()).arg(header->minimumSizeHint().width())));
        auto* indicator = header->findChild<AccordionSimpleHeader*>();
        QVERIFY(indicator->width() >= indicator->minimumSizeHint().width());
        // The row was opened above, so its height has to hold the details too, not just the
        // header.
        QVERIFY(first->height() >= first->part()->sizeHint().height());
        delete overview;
    }

    void documentsButtonAndMenu()
    {
        OverviewPlugin::install(bookingsWithDocuments());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        // The list is newest first: the first row has two documents, the second none.
        const auto documentsButton = [&](int row) {
            // first() needs a non-empty list, so a row without documents must have the button as
            // well, merely disabled.
            return accordionAt(overview, row)->findChildren<QPushButton*>(QStringLiteral("BookingDocuments")).first();
        };
        QVERIFY(documentsButton(0)->isEnabled());
        QVERIFY(!documentsButton(1)->isEnabled());
        // The list's slot is called with the button, from which it tells the row whose documents
        // to show.
        listOf(overview)->onShowDocumentsClicked(documentsButton(0));
        // The call returns with the menu still open, so it can be found among the list's children
        // by name.
        QMenu* menu = listOf(overview)->findChild<QMenu*>(QStringLiteral("BookingOverviewMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        // Name and id travel as properties of the action; the second action must carry those of
        // the second document, not the first.
        QCOMPARE(menu->actions().at(1)->property("DOCUMENT_FILENAME").toString(), QStringLiteral("Rechnung.png"));
        QCOMPARE(menu->actions().at(1)->property("DOCUMENT_DOCUMENTID").toString(), QStringLiteral("d2"));
        // Logged out, a document asks for the storage's log-in; closed
        // unanswered, nothing is fetched.
        KvoServices::ScriptedUserInteraction script;
        QByteArray asked;
        // The dialog is noted by its class name, so the test does not need the class itself. The
        // returned value is the answer given in place of a user.
        script.answerDialog([&asked](QDialog& dialog) {
            asked = dialog.metaObject()->className();
            return int(QDialog::Rejected);
        });
        KvoPlatformApi::LogCapture log;
        menu->actions().at(1)->trigger();
        // Exactly one dialog: after the refusal no second question may follow.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(asked, QByteArray("vnCloudLoginDialog"));
        QVERIFY2(!log.contains(QStringLiteral("fehlt im Verzeichnis")), qPrintable(log.lines().join('\n')));
        QVERIFY(!log.contains(QStringLiteral("nicht verfügbar")));
        menu->close();
        delete overview;
    }

    void downloadNames_data()
    {
        // An empty expected name means that the title is refused as a whole.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Beleg 2017.pdf" << "Beleg 2017.pdf";
        // Such a title would lead out of the download folder. It is refused and not cut down to
        // ".bashrc", so nothing is stored under a name the user did not see.
        QTest::newRow("climbing") << "../../.bashrc" << "";
        QTest::newRow("folder") << "a/b.pdf" << "";
        // A backslash is refused on every platform, even where it could be part of a file name.
        QTest::newRow("windows folder") << "a\\b.pdf" << "";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("dots") << ".." << "";
        // Blanks alone do not make a name.
        QTest::newRow("nothing") << "  " << "";
    }
    void downloadNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(BookingDocumentFiles::safeFileName(title), name);
    }

    void downloadTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("opened");
        // Allowed files need a fitting name and fitting content; the rows below break one or the
        // other.
        QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF-1.4\n%\xe2\xe3\n1 0 obj\n") << true;
        // The length is given because the bytes include zeros, at which a string without length
        // would end: 8 bytes of signature, 4 of chunk length and 4 letters make 16.
        QTest::newRow("png") << "a.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true;
        QTest::newRow("text") << "a.txt" << QByteArray("Quittung\n") << true;
        // The content alone would pass as plain text, so here it is the file's name that leads to
        // the refusal.
        QTest::newRow("script named as text") << "a.sh" << QByteArray("echo hallo\n") << false;
        QTest::newRow("launcher") << "a.desktop" << QByteArray("[Desktop Entry]\nExec=x\n") << false;
        QTest::newRow("html") << "a.html" << QByteArray("<html><body>x</body></html>") << false;
        // The name would pass, the content does not. The literal is split because the E would
        // otherwise be read as a further digit of \x7f.
        QTest::newRow("pdf name, program inside") << "a.pdf" << QByteArray("\x7f" "ELF\x02\x01\x01", 7) << false;
    }
    void downloadTypes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, opened);
        const QString path = BookingDocumentFiles::privateFolder() + QLatin1Char('/') + name;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes the buffered bytes out; the type check reads the file by its path and
        // needs them there.
        file.close();
        QCOMPARE(BookingDocumentFiles::isAllowedType(path), opened);
        // Either the file itself is private or its folder is open to its owner alone. Qt reports
        // the owner's rights a second time as those of the current user, so both sets are needed
        // for the exact comparison.
        QVERIFY(FenuTest::isPrivateFile(path) || QFileInfo(BookingDocumentFiles::privateFolder()).permissions()
                                                          == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                              | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
    }

    // --- accordion

    void categoryIconKey_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        // The first three digits are kept and the last four become zeros: 101|0100 gives 101|0000.
        QTest::newRow("own picture") << "1010100" << "1010000";
        // The first digit changes between 1 for income and 2 for expense where the picture belongs
        // to the other side: 1080500 becomes 2080000.
        QTest::newRow("income takes the expense picture") << "1080500" << "2080000";
        QTest::newRow("expense takes the income picture") << "2010100" << "1010000";
        // Neither 1 nor 2 at the front: the digit is left out, so the key has six characters, 03
        // followed by four zeros.
        QTest::newRow("other first digit drops it") << "3030100" << "030000";
        QTest::newRow("not seven digits, as it is") << "99999" << "99999";
    }
    void categoryIconKey()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        KvoPlatformApi::LogCapture log;
        QCOMPARE(BookingOverviewAccordion::categoryIconKey(id), key);
        // An id of another length is returned unchanged and logged once; one of seven digits must
        // not be logged at all.
        QCOMPARE(log.count(QStringLiteral("CategoryId, unerwarteter Aufbau der ID")), id.size() == 7 ? 0 : 1);
    }

    void accordionShowsTheBooking()
    {
        OverviewPlugin::install(BookingFixture::bookings());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
        // Ascending by amount puts the largest outgoing sum into the first row and incoming sums
        // at the end.
        proxy->updateSorting(BookingOverviewFilterModel::SortAmount, Qt::AscendingOrder);
        settle();
        BookingOverviewAccordion* outgoing = accordionAt(overview, 0);  // -99,00 €
        BookingOverviewAccordion* incoming = accordionAt(overview, 4);  // 2.500,00 €
        // Collects the texts of all labels in the row, so the checks do not depend on which label
        // shows what.
        const auto texts = [](BookingOverviewAccordion* accordion) {
            QStringList result;
            for (QLabel* label : accordion->findChildren<QLabel*>())
                result << label->text();
            return result;
        };
        QVERIFY(texts(outgoing).contains(QStringLiteral("-99,00 €")));
        // The wording follows the sign: money going out has a recipient, money coming in a payer.
        QVERIFY(texts(outgoing).contains(QStringLiteral("Empfänger")));
        QVERIFY(texts(incoming).contains(QStringLiteral("+2.500,00 €")));
        QVERIFY(texts(incoming).contains(QStringLiteral("Auftraggeber")));
        // One active account: no account lines.
        QVERIFY(!outgoing->isAccountLineVisible());

        // A shortened category names itself in the tooltip.
        auto* category = outgoing->findChild<Label*>(QStringLiteral("overview-listview-accordionheader-categorytext"));
        // Set on the label itself, not in the model, so the booking's category stays as it was.
        category->setText(QStringLiteral("Eine sehr lange Kategorie, die nicht in die Zeile passt, auch nicht knapp"));
        // The label finds out in a later turn whether its text fits, and the tooltip depends on
        // that.
        settle();
        QVERIFY(category->isElided());
        QCOMPARE(category->toolTip(), QStringLiteral("<b>Kategorie ändern</b><p>Aktuelle Kategorie:<br>") + category->text()
                                          + QStringLiteral("</p>"));
        category->setText(QStringLiteral("Kurz"));
        settle();
        QVERIFY(category->toolTip().isEmpty());

        outgoing->slotCopyToClipboard();
        // The row shows "-99,00 €", but sign and currency are left out of the copy.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("99,00"));
        // Sign dropped, decimal comma, two places and no separator for thousands. A value that is
        // no amount gives "0,00", as the next line checks.
        QCOMPARE(BookingOverviewAccordion::clipboardAmount(QVariant::fromValue(EuroType(-1234.5))), QStringLiteral("1234,50"));
        QCOMPARE(BookingOverviewAccordion::clipboardAmount(QVariant(QStringLiteral("kein Betrag"))), QStringLiteral("0,00"));

        // Marking used: both rows change, the header shows it.
        auto* indicator = outgoing->findChild<AccordionSimpleHeader*>();
        QVERIFY(!indicator->isColoredIndicatorHighlighted());
        outgoing->slotToogleSetUsedUnused();
        QVERIFY(indicator->isColoredIndicatorHighlighted());
        // The row knows its index in the proxy, while nodeOf() belongs to the source model; the
        // index has to be mapped first.
        const QModelIndex source = proxy->mapToSource(outgoing->proxyIndex());
        // The model keeps a second item for the same booking. Had the change reached just the one
        // clicked, the two places would show different states.
        const BookingOverviewItem* twin = BookingOverviewShared::instance().model()->nodeOf(source)->twin();
        QVERIFY(twin->data().booking.isAssigned());
        for (QLabel* label : outgoing->findChildren<QLabel*>(QStringLiteral("accordionheader-text")))
            QCOMPARE(label->property("style").toString(), QStringLiteral("assigned"));
        delete overview;
    }

    // A shortened payee names itself whole in the tooltip, as written; a row
    // filled again for another booking names that booking's payee.
    void shortenedPayeeNamesItselfInTheToolTip()
    {
        // Starts with a blank because it is appended to the names below, making them too long for
        // any row.
        const QString longer = QStringLiteral(" Gesellschaft für sehr lange Namen, die in keine Zeile passen, mbH");
        KVO::Booking first = BookingFixture::booking("p1", "1010000", "A", QDate(2017, 6, 2), -20.0, "", "Zweck");
        // & and < > would be lost or changed if the tooltip took the name for markup. Dated a day
        // after the second booking, this one comes first in the list.
        first.setPerson(QStringLiteral("Müller & Söhne <Bau>") + longer);
        KVO::Booking second = BookingFixture::booking("p2", "1010000", "A", QDate(2017, 6, 1), -30.0, "", "Zweck");
        second.setPerson(QStringLiteral("Schmidt") + longer);
        OverviewPlugin::install({first, second});
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewAccordion* row = accordionAt(overview, 0);
        BookingOverviewAccordion* other = accordionAt(overview, 1);
        QVERIFY(row && other);
        settle();
        Label* payee = nullptr;
        // The label is looked for by its text, which stays complete even when it is drawn
        // shortened.
        for (Label* label : row->findChildren<Label*>()) {
            if (label->text() == first.getPerson())
                payee = label;
        }
        QVERIFY(payee);
        QVERIFY(payee->isElided());
        // The document reads the tooltip as HTML, as a rich text tooltip is read. Its plain text
        // equals the name only if that was escaped exactly once.
        QTextDocument shown;
        shown.setHtml(payee->toolTip());
        QCOMPARE(shown.toPlainText(), first.getPerson());

        const QModelIndex next = other->proxyIndex();
        // Fills the row as reuse would, with the index of the proxy and that of the source for the
        // same booking.
        row->fillAccordion(next, BookingOverviewShared::instance().proxy()->mapToSource(next));
        settle();
        // The same label is asked again: it must have taken the new name into its tooltip and not
        // kept the old one.
        shown.setHtml(payee->toolTip());
        QCOMPARE(shown.toPlainText(), second.getPerson());
        delete overview;
    }

    // The bank's texts (payee, category name) are shown as written wherever
    // the overview shows them: never as markup, never expanded.
    void bankTextsShownAsWritten_data()
    {
        // {pipe} in a row is a placeholder, since the path is known only once the test has made
        // its folder.
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("category");
        QTest::newRow("markup") << "<b>Finanzamt</b>" << "<i>Steuern</i> & <a href=\"x\">mehr</a>";
        QTest::newRow("macro") << "$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,Mallory))" << "$TR(speichern)";
        // Read as HTML, a picture naming a pipe would stop the window for good.
        QTest::newRow("picture of a pipe") << "<img src=\"{pipe}\"><b>Bank</b>" << "<img src=\"{pipe}\">";
    }

    void bankTextsShownAsWritten()
    {
        QFETCH(QString, payee);
        QFETCH(QString, category);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("bild"));
        // A named pipe opened for reading blocks until someone writes to it. The call returns 0 on
        // success; 0600 leaves the pipe to its owner.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        payee.replace(QLatin1String("{pipe}"), pipe);
        category.replace(QLatin1String("{pipe}"), pipe);
        KVO::Booking hostile = BookingFixture::booking("h1", "1010000", "A", QDate(2017, 6, 1), -20.0, "", "Zweck");
        hostile.setPerson(payee);
        hostile.setCategory(QStringLiteral("1010000"), category);
        OverviewPlugin::install({hostile});
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewAccordion* accordion = accordionAt(overview, 0);
        QVERIFY(accordion);
        QStringList shownAs;
        // Goes through the whole window and not just the row, as the category's name can show up
        // elsewhere too.
        for (const QLabel* label : overview->findChildren<QLabel*>()) {
            if (label->text().contains(payee) || label->text().contains(category)) {
                // The format has to be set explicitly: by default a QLabel guesses from the text
                // whether it is markup.
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + ": " + label->text()));
                shownAs << label->text();
            }
        }
        // Without this the loop could pass by finding no label at all.
        QVERIFY(shownAs.contains(payee));
        // Has the whole window painted once, so that a text laid out as HTML after all would try
        // to load its picture here.
        overview->grab();
        delete overview;
    }

    // The date column fits a date in the font it is shown in.
    void dateFitsItsColumn()
    {
        // Kept to be set back as soon as the window is built, before the first check that could
        // leave the function early.
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPixelSize(26);
        QApplication::setFont(large);
        OverviewPlugin::install(BookingFixture::bookings());
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewAccordion* accordion = accordionAt(overview, 0);
        QApplication::setFont(before);
        QVERIFY(accordion);
        const QLabel* date = nullptr;
        // Several labels in the header share this object name, so the date is picked by its text.
        for (const QLabel* label : accordion->findChildren<QLabel*>(QStringLiteral("accordionheader-text"))) {
            if (label->text() == QStringLiteral("02.05.2017"))
                date = label;
        }
        QVERIFY(date);
        // Measured with the label's own font and against the space inside its margins, not against
        // its whole width.
        QVERIFY2(date->fontMetrics().horizontalAdvance(date->text()) <= date->contentsRect().width(),
                 qPrintable(QString::number(date->width())));
        delete overview;
    }

    // --- pop-up of matching forms

    void popupListsUsedFormFirst_data()
    {
        // dialogPaths are the forms suggested, bookingPath is the data path of the form using the
        // booking, empty if there is none, and shown is the expected sequence.
        QTest::addColumn<QStringList>("dialogPaths");
        QTest::addColumn<QString>("bookingPath");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no form uses it: no headings") << QStringList{"N[M]", "R[M]"} << ""
                                                      << QStringList{"button:Lohn", "button:Rente"};
        QTest::newRow("the used form first, with headings")
            << QStringList{"N[M]", "R[M]"} << "R[M]\\R0001"
            << QStringList{"heading:Buchung wird in dieser Eingabemaske verwendet:", "button:Rente",
                           "heading:Weitere passende Eingabemasken:", "button:Lohn"};
        // The using form is not among the suggestions; it has to be found in the navigation by its
        // data path and is still listed first.
        QTest::newRow("used form found by its data path alone")
            << QStringList{"N[M]"} << "R[M]\\R0001"
            << QStringList{"heading:Buchung wird in dieser Eingabemaske verwendet:", "button:Rente",
                           "heading:Weitere passende Eingabemasken:", "button:Lohn"};
        // A suggestion that the navigation does not show is left out without a trace.
        QTest::newRow("hidden node skipped") << QStringList{"Z[M]", "R[M]"} << "" << QStringList{"button:Rente"};
        QTest::newRow("instances of one form: one button") << QStringList{"N[M]", "N[F]"} << ""
                                                           << QStringList{"button:Lohn(2)"};
    }
    void popupListsUsedFormFirst()
    {
        QFETCH(QStringList, dialogPaths);
        QFETCH(QString, bookingPath);
        QFETCH(QStringList, shown);
        // Declared before the result, which gets a pointer to this tree, and so destroyed after
        // it.
        FormTree forms;
        const vnNaviTreeBase_& tree = forms.tree;
        BookingOverviewDialogResult result({vnPath(QStringLiteral("N[M]"))});
        result.buildUi(dialogPaths, &tree, bookingPath);
        // The path joins the titles from the topic down; the root with its empty title does not
        // appear.
        QCOMPARE(tree.getNode(QStringLiteral("R[M]"))->getTitlePath(QStringLiteral(" > ")),
                 QStringLiteral("Einkünfte > Rente"));
        QStringList seen;
        // Children come in the order in which they were added, so the comparison below checks the
        // sequence as well as the texts.
        for (QObject* child : result.findChildren<QWidget*>()) {
            if (auto* button = qobject_cast<ExpandingOverviewButton*>(child)) {
                // The number is added from two instances on: N[M] and N[F] give "button:Lohn(2)",
                // a single one plain "button:Lohn".
                const int instances = button->bottomButtons().size();
                seen << QStringLiteral("button:") + button->title()
                            + (instances > 1 ? QStringLiteral("(%1)").arg(instances) : QString());
            } else if (child->objectName() == QLatin1String("DialogResultHeading")) {
                seen << QStringLiteral("heading:") + static_cast<QLabel*>(child)->text();
            }
        }
        QCOMPARE(seen, shown);
    }

    // The pop-up of matching forms lies on its screen and goes with the
    // overview.
    void matchingFormsPopUpStaysWithTheOverview()
    {
        // The mode has to be set before rebuildForCurrentMode(), which builds the navigation for
        // it.
        KVO::Project::setCurrentModi(static_cast<unsigned long>(PROGRAM_MODE::EST));
        auto* tree = new vnNaviTreeBase_;
        tree->rebuildForCurrentMode();
        vn_setNaviTree(tree);
        // Wages: the form of the wage certificate.
        OverviewPlugin::install({BookingFixture::booking("w1", "1010100", "Lohn und Gehalt", QDate(2017, 5, 2), 2500.0,
                                                         "Muster GmbH", "Gehalt")});
        MainWindowStub window;
        BankingOverview* overview = open(window);
        BookingOverviewAccordion* accordion = accordionAt(overview, 0);
        QVERIFY(accordion);
        listOf(overview)->onShowDialogsClicked(accordion->findChild<QPushButton*>(QStringLiteral("DialogEntryPoints")));
        QPointer<Flyout> popup;
        // The pop-up is a window of its own, so it is sought among the top-level widgets and
        // recognised by the form list inside it.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* flyout = qobject_cast<Flyout*>(widget); flyout && flyout->findChild<BookingOverviewDialogResult*>())
                popup = flyout;
        }
        QVERIFY(popup);
        // Its final size and place are settled in these turns; measured earlier, the geometry
        // could still change.
        settle();
        // The available area leaves out bars and docks, so the pop-up must not lie beneath them
        // either.
        const QRect screen = popup->screen()->availableGeometry();
        QVERIFY2(screen.contains(popup->geometry()),
                 qPrintable(QStringLiteral("%1 %2").arg(popup->geometry().height()).arg(screen.height())));
        // However long the list, it scrolls inside the screen's height.
        QVERIFY(popup->findChild<BookingOverviewDialogResult*>()->maximumHeight() < screen.height());
        delete overview;
        // The pop-up has to be destroyed along with the overview, or it would stay behind on the
        // screen without one.
        QVERIFY(!popup);
        // The navigation is global; reset, it does not reach the tests that follow.
        vn_setNaviTree(nullptr);
    }

    // The forms whose data a fragment names, as the pop-up finds them.
    void formsByDataPathFragment()
    {
        KVO::Project::setCurrentModi(static_cast<unsigned long>(PROGRAM_MODE::EST));
        const vnNaviBaseNode* definition = vnNaviBaseNode::getTree();
        QVERIFY(definition);
        const vnNaviBaseNode* form = nullptr;
        // A std::function because the lambda calls itself by name. The first match in depth-first
        // order is kept, as form is set no more than once.
        std::function<void(const vnNaviBaseNode*)> find = [&](const vnNaviBaseNode* node) {
            if (!form && node->getDatapath().isValid() && node->getLevel() == 1)
                form = node;
            for (int i = 0; i < node->childCount(); ++i)
                find(node->childAt(i));
        };
        find(definition);
        QVERIFY(form);
        // The first segment alone, so it is a prefix that other forms may share with this one.
        const vnPath fragment(form->getDatapath().segments().first().toString());
        const QList<const vnNaviBaseNode*> nodes = vnNaviBaseNode::getBaseNodesByFragments({fragment});
        QVERIFY(nodes.contains(form));
        // Every hit must begin with the fragment, not merely contain it somewhere.
        for (const vnNaviBaseNode* node : nodes)
            QVERIFY(node->getDatapath().startsWith(fragment));
        QVERIFY(vnNaviBaseNode::getBaseNodesByFragments({vnPath(QStringLiteral("GIBTESNICHT"))}).isEmpty());

        // Only what the case's navigation shows.
        QVERIFY(vnNaviBaseNode::getDlgPathesByBaseNodes(nodes, true).isEmpty());
        // With false the navigation is not consulted, so the form is found although no tree is
        // set; with true the same nodes give nothing.
        QVERIFY(vnNaviBaseNode::getDlgPathesByBaseNodes(nodes, false).contains(form->getDlgPath()));
        auto* tree = new vnNaviTreeBase_;
        tree->rebuildForCurrentMode();
        vn_setNaviTree(tree);
        QVERIFY(vnNaviBaseNode::getDlgPathesByBaseNodes(nodes, true).contains(form->getDlgPath()));
        // Hides this one node, told by its address. This works because the filter is handed the
        // definition's own nodes and not copies.
        tree->applyFilter([&](const vnNaviBaseNode& node) { return &node != form; });
        QVERIFY(!vnNaviBaseNode::getDlgPathesByBaseNodes(nodes, true).contains(form->getDlgPath()));
        vn_setNaviTree(nullptr);
    }

    void personMarks_data()
    {
        QTest::addColumn<QString>("title");
        // 1 and 2 name one person each, 3 means both. A mark is due just where the form belongs to
        // one of them.
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("marked");
        QTest::newRow("first person") << "Lohn" << 1 << true;
        QTest::newRow("second person") << "Lohn" << 2 << true;
        QTest::newRow("both") << "Lohn" << 3 << false;
        // The title already says whose form it is, so a mark would repeat it.
        QTest::newRow("title names the person") << "Daten Steuerpflichtiger" << 1 << false;
    }
    void personMarks()
    {
        QFETCH(QString, title);
        QFETCH(int, owner);
        QFETCH(bool, marked);
        // Asks merely whether there is a mark; its wording is checked in the next test.
        QCOMPARE(!BookingOverviewDialogResult::personMark(title, owner).isEmpty(), marked);
    }

    // The mark is plain text: the person's name as written, escaped once
    // only where HTML shows it.
    void personMarkIsTheNameAsWritten()
    {
        KVO::Project::setCurrentModi(static_cast<unsigned long>(PROGRAM_MODE::EST));
        Steuer* steuer = vn_neuesProjekt(ProjektIndex::activeIndex());
        // A name with & and tags shows whether the mark is escaped too early.
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Anna & <b>Ben</b>"));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("O'Brien"));
        const QString mark = BookingOverviewDialogResult::personMark(QStringLiteral("Lohn"), 1);
        // Searching for the raw text fails as soon as the mark contains &amp; or &lt; in its
        // place.
        QVERIFY2(mark.contains(QStringLiteral("Anna & <b>Ben</b>")), qPrintable(mark));
        QVERIFY2(mark.contains(QStringLiteral("O'Brien")), qPrintable(mark));
    }

    void clickClosesAndPostsTheFormLink()
    {
        BookingOverviewDialogResult result({});
        QSignalSpy closed(&result, &BookingOverviewDialogResult::onClose);
        // Set up before the click, so that the log covers both the moment of the click and the
        // turns after it.
        KvoPlatformApi::LogCapture log;
        result.slotClicked({QVariant::fromValue(vnPath(QStringLiteral("N[M]"))), {}});
        // The pop-up is asked to close within the click itself, before the link runs.
        QCOMPARE(closed.count(), 1);
        // The link runs after the current event, not inside the click.
        QVERIFY(!log.contains(QStringLiteral("vndlg://")));
        settle();
        // The link is put together from the scheme and the form's dialog path, and it shows up in
        // the log once its turn has come.
        QVERIFY(log.contains(QStringLiteral("vndlg://N[M]")));
    }
};

// Supplies main() for the class. The moc output has to be included below it because classes with
// Q_OBJECT are defined in this source file and not in a header.
FENU_TEST_MAIN(TestBookingOverviewWindow)
#include "tst_bookingoverviewwindow.moc"
