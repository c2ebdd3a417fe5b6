// An index of a scene array's records by name, built once when a reader needs
// many lookups (a node table of thousands of nodes over an editor section of as
// many objects). It answers what a walk of the array would: the first record in
// array order whose name equals the one asked for exactly (letter case counts).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

template <class RECORD>
class NAMEINDEX {
public:
    NAMEINDEX() = default;
    // The records' names must stay where they are while the index is used.
    NAMEINDEX(RECORD* records, uint32_t count) {
        m_First.reserve(count);
        for (uint32_t i = 0; i < count; ++i) m_First.emplace(records[i].name, &records[i]);
    }

    RECORD* Find(const char* name) const {
        auto found = m_First.find(name);
        return found == m_First.end() ? nullptr : found->second;
    }

private:
    // emplace keeps the first record of a name: later ones are never reached.
    std::unordered_map<std::string_view, RECORD*> m_First;
};
