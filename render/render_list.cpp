// RENDERLIST: a doubly linked chain of entries, one heap record each.
#include "render/render_list.h"

// Members start empty, so SetSize grows the chain from nothing to the requested count.
RENDERLIST::RENDERLIST(int32_t entries) { SetSize(entries); }

RENDERLIST::~RENDERLIST() { SetSize(0); }

// The new entry links back to the old last one; on an empty list it also becomes the first entry
// and the write cursor.
void RENDERLIST::Grow() {
    RENDERENTRY* entry = new RENDERENTRY{nullptr, nullptr, m_Last};
    if (m_Last) {
        m_Last->next = entry;
    } else {
        m_First = entry;
        m_Write = entry;
    }
    m_Last = entry;
    ++m_EntryCount;
}

void RENDERLIST::RemoveLast() {
    RENDERENTRY* last = m_Last;
    m_Last = last->previous;
    if (m_Last) m_Last->next = nullptr;
    delete last;
    --m_EntryCount;
}

void RENDERLIST::SetSize(int32_t n) {
    if (n < 0) n = 0;
    while (m_EntryCount < n) Grow();
    if (m_EntryCount > n) {
        while (m_EntryCount > n) RemoveLast();
        // The write cursor steps back with the removals and rests on the new
        // last entry.
        m_Write = m_Last;
        if (n == 0) m_First = m_Write = m_Read = nullptr;
    }
    if (m_UsedCount > m_EntryCount) m_UsedCount = m_EntryCount;
    m_Read = m_First;
}

void RENDERLIST::Rewind() {
    m_Write = m_First;
    m_UsedCount = 0;
}

void RENDERLIST::Insert(OBJECT* object) {
    // Once the used count reaches the entry count or the write cursor has left the chain, each
    // insert grows by one entry and leaves the write cursor null until Rewind.
    if (m_UsedCount < m_EntryCount && m_Write) {
        m_Write->object = object;
        m_Write = m_Write->next;
    } else {
        Grow();
        m_Last->object = object;
        m_Write = nullptr;
    }
    ++m_UsedCount;
    // Reading restarts at the first entry after every insert.
    m_Read = m_First;
}

OBJECT* RENDERLIST::Next() {
    if (!m_Read) return nullptr;
    OBJECT* object = m_Read->object;
    m_Read = m_Read->next;
    return object;
}
