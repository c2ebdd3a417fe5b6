// RENDERLIST: the per-effect list of mesh objects that UpdateScene fills and
// DrawScene reads. Entries are kept between frames: Rewind only moves the write
// cursor, so the frame loop allocates nothing once a list is large enough.
#pragma once

#include <cstdint>

struct OBJECT;

struct RENDERENTRY {
    OBJECT* object;
    RENDERENTRY* next;
    RENDERENTRY* previous;
};

// The size every effect's list starts with.
enum { RENDERLIST_START_ENTRIES = 100 };

class RENDERLIST {
public:
    explicit RENDERLIST(int32_t entries = RENDERLIST_START_ENTRIES);
    ~RENDERLIST();
    RENDERLIST(const RENDERLIST&) = delete;
    RENDERLIST& operator=(const RENDERLIST&) = delete;

    // Appends one empty entry at the end.
    void Grow();
    // Grows to n entries, or removes entries from the end down to n; then the used
    // count is lowered to the entry count and reading starts again from the first.
    void SetSize(int32_t n);
    // Filling starts again at the first entry; the entries keep their objects
    // until Insert overwrites them.
    void Rewind();
    // Stores the object at the write cursor, growing the list when it is full.
    void Insert(OBJECT* object);
    // The object at the read cursor (possibly none), then the cursor moves on;
    // none once the cursor has left the list. Readers stop at the first none.
    OBJECT* Next();
    // Reading starts again from the first entry.
    void RestartReading() { m_Read = m_First; }

    RENDERENTRY* m_First = nullptr;
    RENDERENTRY* m_Write = nullptr;
    RENDERENTRY* m_Last = nullptr;
    RENDERENTRY* m_Read = nullptr;
    int32_t m_EntryCount = 0;
    int32_t m_UsedCount = 0;

private:
    void RemoveLast();
};
