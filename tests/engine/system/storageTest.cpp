#include "engine/system/storage.h"

#include "engine/system/linker.h"
#include "engine/system/sharedPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using RIR::CORE::storage;
using RIR::SYSTEM::linker;
using RIR::SYSTEM::sharedPointer;

namespace
{

struct payload
{
    explicit payload(int* alive_) : alive(alive_) { ++*alive; }
    ~payload() { --*alive; }
    int* alive;
};
using shared = sharedPointer<payload>;

// Opens the counter so tests can start from a given number.
template <class T> struct openStorage : storage<T>
{
    using storage<T>::uniqueIdCounter;
};

} // namespace

TEST(storage, emptyNamesAreNeverKeys)
{
    storage<linker*> s;
    linker l;
    EXPECT_FALSE(s.addEntry("", &l));
    EXPECT_EQ(s.getEntryCount(), 0);
    EXPECT_FALSE(s.isValid(""));
    EXPECT_EQ(s.getEntry(""), nullptr);
}

TEST(storage, indexFollowsInsertionAndNameLookupFollowsNameOrder)
{
    storage<linker*> s;
    linker pear, apple, fig;
    EXPECT_TRUE(s.addEntry("pear", &pear));
    EXPECT_TRUE(s.addEntry("apple", &apple));
    EXPECT_TRUE(s.addEntry("fig", &fig));
    EXPECT_FALSE(s.addEntry("apple", &pear));
    EXPECT_EQ(s.getEntry("apple"), &apple);

    EXPECT_EQ(s.getName(0), "pear");
    EXPECT_EQ(s.getName(2), "fig");
    EXPECT_EQ(s.getName(3), "");
    EXPECT_EQ(s.getName(-1), "");
    EXPECT_EQ(s.getEntry(1), &apple);
    EXPECT_EQ(s.getEntry(3), nullptr);
    EXPECT_EQ(s.getEntryCount(), 3);

    // One value under two names: the name that sorts first wins.
    storage<linker*> twice;
    twice.addEntry("pear", &pear);
    twice.addEntry("apple", &pear);
    EXPECT_EQ(twice.getName(&pear), "apple");
    EXPECT_EQ(twice.getName(&fig), "");
}

TEST(storage, renameKeepsPositionAndShareCount)
{
    int alive = 0;
    storage<shared> s;
    shared pear(new payload(&alive)), apple(new payload(&alive)), fig(new payload(&alive));
    s.addEntry("pear", pear);
    s.addEntry("apple", apple);
    s.addEntry("fig", fig);
    EXPECT_EQ(apple.getCount(), 2);

    EXPECT_TRUE(s.renameEntry("apple", "zucchini"));
    EXPECT_EQ(s.getName(0), "pear");
    EXPECT_EQ(s.getName(1), "zucchini");
    EXPECT_EQ(s.getName(2), "fig");
    EXPECT_FALSE(s.isValid("apple"));
    EXPECT_TRUE(s.getEntry("zucchini") == apple);
    EXPECT_EQ(apple.getCount(), 2);
    EXPECT_EQ(s.getEntryCount(), 3);

    struct
    {
        const char *from, *to;
    } refused[] = {{"apple", "kiwi"}, {"pear", "fig"}, {"pear", ""}, {"pear", "pear"}};
    for (const auto& r : refused)
    {
        EXPECT_FALSE(s.renameEntry(r.from, r.to)) << r.from << " -> " << r.to;
        EXPECT_EQ(s.getName(0), "pear");
        EXPECT_EQ(s.getEntryCount(), 3);
    }
}

TEST(storage, eraseReleasesSharesButNotPointers)
{
    int alive = 0;
    {
        storage<shared> s;
        s.addEntry("only", shared(new payload(&alive)));
        s.addEntry("kept", shared(new payload(&alive)));
        EXPECT_EQ(alive, 2);
        EXPECT_TRUE(s.erase("only"));
        EXPECT_FALSE(s.erase("only"));
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(s.getName(0), "kept");
    }
    EXPECT_EQ(alive, 0); // destruction releases the rest

    auto* l = new linker;
    storage<linker*> p;
    p.addEntry("l", l);
    EXPECT_TRUE(p.erase("l"));
    EXPECT_EQ(p.getEntryCount(), 0);
    delete l; // still alive after the erase
}

TEST(storage, namesHeldByTheStorageAreSafeArguments)
{
    storage<linker*> s;
    linker a, b, c;
    s.addEntry("a", &a);
    s.addEntry("b", &b);
    s.addEntry("c", &c);
    EXPECT_TRUE(s.renameEntry(s.getName(0), "d"));
    EXPECT_EQ(s.getName(0), "d");
    EXPECT_EQ(s.getEntry("d"), &a);
    EXPECT_FALSE(s.isValid("a"));
    // The last name, and one with a successor that would slide into its place.
    EXPECT_TRUE(s.erase(s.getName(2)));
    EXPECT_TRUE(s.erase(s.getName(0)));
    EXPECT_EQ(s.getEntryCount(), 1);
    EXPECT_EQ(s.getName(0), "b");
    EXPECT_EQ(s.getEntry("b"), &b);
}

TEST(storage, uniqueNamesSkipTakenOnes)
{
    storage<linker*> fresh;
    EXPECT_EQ(fresh.getUniqueId(), "RESOURCE0");
    EXPECT_EQ(fresh.getUniqueId(), "RESOURCE1");

    openStorage<linker*> s;
    linker l;
    s.addEntry("RESOURCE2", &l);
    s.uniqueIdCounter = 2;
    EXPECT_EQ(s.getUniqueId(), "RESOURCE3");
    EXPECT_EQ(s.uniqueIdCounter, 4);

    s.clear();
    EXPECT_EQ(s.getEntryCount(), 0);
    EXPECT_EQ(s.getUniqueId(), "RESOURCE4");
    openStorage<linker*> copy(s);
    EXPECT_EQ(copy.getUniqueId(), "RESOURCE5");
    EXPECT_EQ(s.getUniqueId(), "RESOURCE5");
}

TEST(storage, writesThroughAFailedLookupReachNothing)
{
    int alive = 0;
    linker l;
    storage<linker*> s;
    s.getEntry("missing") = &l;
    s.getEntry(7) = &l;
    EXPECT_EQ(s.getEntry("other"), nullptr);
    EXPECT_EQ(static_cast<const storage<linker*>&>(s).getEntry("missing"), nullptr);
    EXPECT_EQ(s.getEntryCount(), 0);
    EXPECT_EQ(s.getName(&l), "");

    {
        storage<shared> shares;
        shares.getEntry("missing") = shared(new payload(&alive));
        EXPECT_TRUE(shares.getEntry("missing").isNull());
        EXPECT_EQ(alive, 0); // the next failed lookup released the stray share
        shares.getEntry(-1) = shared(new payload(&alive));
    }
    EXPECT_EQ(alive, 0); // and destruction releases a last one
}

namespace
{

// Erases another entry of its storage when it is destroyed, as an object that
// deregisters itself from a name table does.
struct selfRemoving
{
    selfRemoving(storage<sharedPointer<selfRemoving>>* owner_, std::string other_)
        : owner(owner_), other(std::move(other_))
    {
    }
    ~selfRemoving()
    {
        erased = owner->erase(other);
        ++destroyed;
    }
    storage<sharedPointer<selfRemoving>>* owner;
    std::string other;
    bool erased = false;
    static int destroyed;
};
int selfRemoving::destroyed = 0;

} // namespace

TEST(storage, valuesReleasedByEraseOrClearMayCallBackIntoTheStorage)
{
    using ref = sharedPointer<selfRemoving>;
    selfRemoving::destroyed = 0;
    storage<ref> s;
    s.addEntry("a", ref(new selfRemoving(&s, "b")));
    s.addEntry("b", ref(new selfRemoving(&s, "none")));
    s.addEntry("c", ref(new selfRemoving(&s, "d")));
    s.addEntry("d", ref(new selfRemoving(&s, "none")));
    EXPECT_TRUE(s.erase("a")); // a's release erases b
    EXPECT_EQ(selfRemoving::destroyed, 2);
    EXPECT_EQ(s.getEntryCount(), 2);
    EXPECT_EQ(s.getName(0), "c");
    EXPECT_EQ(s.getName(1), "d");

    s.clear(); // c finds the storage already empty
    EXPECT_EQ(selfRemoving::destroyed, 4);
    EXPECT_EQ(s.getEntryCount(), 0);
}

// Positions after any mix of additions, erasures, renames and re-additions stay those of a plain list of
// names in insertion order.
TEST(storage, positionsFollowAPlainListThroughErasures)
{
    storage<linker*> s;
    std::vector<std::string> model;
    linker l;
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int step = 0; step < 20000; ++step)
    {
        const std::string name = "n" + std::to_string(next(300));
        const unsigned what = next(10);
        if (what < 5)
        {
            const bool fresh = std::find(model.begin(), model.end(), name) == model.end();
            ASSERT_EQ(s.addEntry(name, &l), fresh);
            if (fresh)
                model.push_back(name);
        }
        else if (what < 9)
        {
            auto it = std::find(model.begin(), model.end(), name);
            ASSERT_EQ(s.erase(name), it != model.end());
            if (it != model.end())
                model.erase(it);
        }
        else if (!model.empty())
        {
            const std::string renamed = name + "r";
            auto from = model.begin() + static_cast<long>(next(static_cast<unsigned>(model.size())));
            const bool free = std::find(model.begin(), model.end(), renamed) == model.end();
            ASSERT_EQ(s.renameEntry(*from, renamed), free);
            if (free)
                *from = renamed;
        }
        if (step % 97 == 0)
        {
            ASSERT_EQ(s.getEntryCount(), static_cast<int>(model.size()));
            for (size_t i = 0; i < model.size(); ++i)
                ASSERT_EQ(s.getName(static_cast<int>(i)), model[i]) << "step " << step << " place " << i;
            ASSERT_EQ(s.getName(static_cast<int>(model.size())), "");
        }
    }
}
