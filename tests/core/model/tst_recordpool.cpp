#include "fenutest.h"

#include "core/model/recordpool.h"

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Place
{
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

// Sizes of every pooled class edge and one the general heap takes.
const std::size_t kSizes[] = {1, 16, 17, 40, 112, 255, 256, 257, 1000};

Place made(std::size_t number)
{
    const std::size_t size = kSizes[number % (sizeof kSizes / sizeof *kSizes)];
    Place place{static_cast<unsigned char*>(RecordPool::allocate(size)), size, static_cast<unsigned char>(number * 7 + 1)};
    std::memset(place.bytes, place.mark, size);
    return place;
}

bool intact(const Place& place)
{
    for (std::size_t i = 0; i < place.size; ++i) {
        if (place.bytes[i] != place.mark)
            return false;
    }
    return true;
}

bool allIntact(const std::vector<Place>& places)
{
    for (const Place& place : places) {
        if (!intact(place))
            return false;
    }
    return true;
}

} // namespace

class RecordPoolTest : public QObject
{
    Q_OBJECT

private slots:
    // Places handed out never overlap, also where freed ones are reused, and
    // the blocks go back once everything in them is freed.
    void placesStayApartAndBlocksGoBack()
    {
        const std::size_t before = RecordPool::heldBytes();
        std::vector<Place> places;
        for (std::size_t i = 0; i < 60000; ++i)
            places.push_back(made(i));
        QVERIFY(allIntact(places));
        const std::size_t peak = RecordPool::heldBytes();
        QVERIFY(peak > before);

        // Every other one freed and made anew, in another order of sizes.
        std::vector<Place> kept;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (i % 2)
                RecordPool::deallocate(places[i].bytes, places[i].size);
            else
                kept.push_back(places[i]);
        }
        for (std::size_t i = 0; i < 30000; ++i)
            kept.push_back(made(i + 3));
        QVERIFY(allIntact(kept));
        QVERIFY(RecordPool::heldBytes() <= peak);

        for (const Place& place : kept)
            RecordPool::deallocate(place.bytes, place.size);
        // Each size class used may keep one empty block to hand out from.
        QVERIFY(RecordPool::heldBytes() < peak / 2);
    }

    // With the pages written ahead, each thread's own warm-up begun and ended
    // while the others' go on, as when two cases load at once.
    void threadsShareThePool_data()
    {
        QTest::addColumn<bool>("writtenAhead");
        QTest::newRow("written as used") << false;
        QTest::newRow("written ahead") << true;
    }
    void threadsShareThePool()
    {
        QFETCH(bool, writtenAhead);
        std::vector<std::thread> threads;
        std::vector<int> faults(4, 0);
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t, &faults, writtenAhead] {
                for (int round = 0; round < 5; ++round) {
                    std::unique_ptr<RecordPool::WarmAhead> warm;
                    if (writtenAhead)
                        warm = std::make_unique<RecordPool::WarmAhead>();
                    std::vector<Place> places;
                    for (std::size_t i = 0; i < 10000; ++i)
                        places.push_back(made(i * 4 + std::size_t(t)));
                    faults[std::size_t(t)] += allIntact(places) ? 0 : 1;
                    for (const Place& place : places)
                        RecordPool::deallocate(place.bytes, place.size);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(faults, std::vector<int>(4, 0));
    }
};

FENU_TEST_MAIN(RecordPoolTest)
#include "tst_recordpool.moc"
