// RENDERLIST: growth, rewinding without clearing, reading up to the first none.
#include <gtest/gtest.h>

#include <vector>

#include "render/render_list.h"
#include "scene/scene.h"

namespace {

// Puts the read cursor back at the first entry and collects objects until Next returns null, so
// entries left over from before a Rewind are read too.
std::vector<OBJECT*> ReadAll(RENDERLIST* list) {
    std::vector<OBJECT*> objects;
    list->RestartReading();
    while (OBJECT* object = list->Next()) objects.push_back(object);
    return objects;
}

TEST(RenderList, StartsWithOneHundredEmptyEntries) {
    RENDERLIST list;
    EXPECT_EQ(list.m_EntryCount, 100);
    EXPECT_EQ(list.m_UsedCount, 0);
    EXPECT_EQ(list.m_Write, list.m_First);
    EXPECT_EQ(list.Next(), nullptr);  // never filled: none at once
    int chained = 0;
    // Walks the next links from m_First: only the first entry lacks a previous link, and the chain
    // holds all 100 entries.
    for (RENDERENTRY* e = list.m_First; e; e = e->next) {
        EXPECT_EQ(e->previous == nullptr, e == list.m_First);
        ++chained;
    }
    EXPECT_EQ(chained, 100);
}

TEST(RenderList, InsertPastTheEndGrowsAndKeepsTheOrder) {
    std::vector<OBJECT> objects(101);
    RENDERLIST list;
    for (OBJECT& object : objects) list.Insert(&object);
    EXPECT_EQ(list.m_EntryCount, 101);
    EXPECT_EQ(list.m_UsedCount, 101);
    // The 101st Insert grew the list by exactly one entry, and once every entry is filled the
    // write cursor has run past m_Last.
    EXPECT_EQ(list.m_Write, nullptr);
    std::vector<OBJECT*> read = ReadAll(&list);
    ASSERT_EQ(read.size(), 101u);
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], &objects[i]);
    // The grown list keeps its entries: the next filling allocates nothing.
    list.Rewind();
    // Refilling after Rewind reuses the grown entries, so the count and the last entry's address
    // stay the same.
    RENDERENTRY* last = list.m_Last;
    for (OBJECT& object : objects) list.Insert(&object);
    EXPECT_EQ(list.m_EntryCount, 101);
    EXPECT_EQ(list.m_Last, last);
}

TEST(RenderList, RewindKeepsStaleEntriesUntilOverwritten) {
    OBJECT a = {}, b = {}, c = {}, d = {};
    RENDERLIST list(4);
    for (OBJECT* object : {&a, &b, &c}) list.Insert(object);
    list.Rewind();
    EXPECT_EQ(list.m_UsedCount, 0);
    EXPECT_EQ(list.m_Write, list.m_First);
    EXPECT_EQ(ReadAll(&list), (std::vector<OBJECT*>{&a, &b, &c}));
    list.Insert(&d);
    // d overwrites only the first entry; b and c stay readable because Rewind clears nothing.
    EXPECT_EQ(ReadAll(&list), (std::vector<OBJECT*>{&d, &b, &c}));
}

TEST(RenderList, InsertMovesTheReadCursorBackToTheFirstEntry) {
    OBJECT a = {}, b = {};
    RENDERLIST list(2);
    list.Insert(&a);
    EXPECT_EQ(list.Next(), &a);
    list.Insert(&b);
    // Insert sends the read cursor back to the first entry, so a is read again.
    EXPECT_EQ(list.Next(), &a);
    EXPECT_EQ(list.Next(), &b);
    EXPECT_EQ(list.Next(), nullptr);  // the cursor has left the list
    EXPECT_EQ(list.Next(), nullptr);
}

TEST(RenderList, SetSizeShrinksGrowsAndReleases) {
    OBJECT a = {}, b = {}, c = {};
    RENDERLIST list(5);
    for (OBJECT* object : {&a, &b, &c}) list.Insert(object);
    // Shrinking below the used count drops c and clips m_UsedCount to 2. The chain then ends at
    // the second entry, writing points at that last entry and reading at the first.
    list.SetSize(2);
    EXPECT_EQ(list.m_EntryCount, 2);
    EXPECT_EQ(list.m_UsedCount, 2);
    EXPECT_EQ(list.m_Write, list.m_Last);
    EXPECT_EQ(list.m_Last->next, nullptr);
    EXPECT_EQ(list.m_Read, list.m_First);
    EXPECT_EQ(ReadAll(&list), (std::vector<OBJECT*>{&a, &b}));

    // Size 0 releases every entry and leaves all four pointers null.
    list.SetSize(0);
    EXPECT_EQ(list.m_EntryCount, 0);
    EXPECT_EQ(list.m_UsedCount, 0);
    EXPECT_EQ(list.m_First, nullptr);
    EXPECT_EQ(list.m_Last, nullptr);
    EXPECT_EQ(list.m_Write, nullptr);
    EXPECT_EQ(list.m_Read, nullptr);
    EXPECT_EQ(list.Next(), nullptr);

    list.Insert(&c);  // an empty list grows for its first object
    EXPECT_EQ(list.m_EntryCount, 1);
    EXPECT_EQ(list.m_First, list.m_Last);
    // Growing keeps c; the added entries are empty and end the reading.
    list.SetSize(3);
    EXPECT_EQ(list.m_EntryCount, 3);
    EXPECT_EQ(ReadAll(&list), (std::vector<OBJECT*>{&c}));
}

TEST(RenderList, GrowOnAnEmptyListMakesItsOnlyEntryTheWriteCursor) {
    RENDERLIST list(0);
    // Grow on an empty list makes the new entry the write cursor, so the next Insert fills it
    // without growing again.
    list.Grow();
    EXPECT_EQ(list.m_EntryCount, 1);
    EXPECT_EQ(list.m_First, list.m_Last);
    EXPECT_EQ(list.m_Write, list.m_First);
    OBJECT a = {};
    list.Insert(&a);
    EXPECT_EQ(list.m_EntryCount, 1);
    EXPECT_EQ(list.m_First->object, &a);
}

}  // namespace
