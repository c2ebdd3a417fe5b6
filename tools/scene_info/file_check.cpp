// Is a 3DS file whole? The engine's reader cuts every chunk to what its parent
// and the file hold and reads on, so a cut file loads as a smaller scene without
// a word. This walk finds where the structure breaks and says it in the file's
// own terms: which chunk, whose, and at which byte.
#include <cstdio>

#include "tools/scene_info/scene_file.h"

namespace {
const uint32_t kHeader = 6;
const int kDeepest = 32;  // far deeper than any 3DS file nests

uint32_t LittleU32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

struct SPAN {
    uint32_t start = 0;  // offset of the chunk's id in the file
    uint32_t length = 0; // as the header says
    uint16_t id = 0;
    uint64_t End() const { return (uint64_t)start + length; }
};

class FILEWALK {
public:
    FILEWALK(const uint8_t* file, size_t size) : m_File(file), m_Size(size) {}

    // Checks the children of `parent` (a chunk that holds children from
    // `offset`), whose description is `what`; false once a problem is found.
    bool Children(const SPAN& parent, uint32_t offset, const std::string& owner,
                  const std::string& what, int depth);
    FILECHECK m_Check;

private:
    uint16_t U16(uint64_t at) const {
        return at + 2 <= m_Size ? (uint16_t)(m_File[at] | m_File[at + 1] << 8) : 0;
    }
    uint32_t U32(uint64_t at) const {
        return at + 4 <= m_Size ? LittleU32(m_File + at) : 0;
    }
    std::string Text(uint64_t at, uint64_t end) const;
    std::string OwnerOf(const SPAN& chunk, const std::string& inherited) const;
    uint64_t ChildrenOffset(const SPAN& chunk) const;
    bool Report(FILESHAPE shape, const std::string& problem) {
        m_Check.shape = shape;
        m_Check.problem = problem;
        return false;
    }

    const uint8_t* m_File;
    size_t m_Size;
};

// A name as the file holds it, up to its NUL, the end or 63 characters; bytes
// that are not printable become '?', so that a message stays one plain line.
std::string FILEWALK::Text(uint64_t at, uint64_t end) const {
    std::string text;
    if (end > m_Size) end = m_Size;
    for (uint64_t i = at; i < end && m_File[i] && text.size() < 63; ++i)
        text += (m_File[i] >= 0x20 && m_File[i] < 0x7F) ? (char)m_File[i] : '?';
    return text;
}

// The first child with this id among the children from `offset`, within what
// the file holds; length 0 when there is none.
SPAN FindChild(const uint8_t* file, size_t size, const SPAN& parent, uint64_t offset, uint16_t id) {
    uint64_t end = parent.End() < size ? parent.End() : size;
    for (uint64_t at = parent.start + offset; at + kHeader <= end;) {
        SPAN child;
        child.start = (uint32_t)at;
        child.id = (uint16_t)(file[at] | file[at + 1] << 8);
        child.length = LittleU32(file + at + 2);
        if (child.length < kHeader) break;
        if (child.id == id) return child;
        at += child.length;
    }
    return SPAN();
}

// Whose chunk this is: a named object's or a material's name, a node's element.
std::string FILEWALK::OwnerOf(const SPAN& chunk, const std::string& inherited) const {
    switch (chunk.id) {
        case 0x4000:
            return Text(chunk.start + kHeader, chunk.End());
        case 0xAFFF: {
            SPAN name = FindChild(m_File, m_Size, chunk, kHeader, 0xA000);
            return name.length ? Text(name.start + kHeader, name.End()) : "";
        }
        case 0xB001: case 0xB002: case 0xB003: case 0xB004: case 0xB005: case 0xB006: case 0xB007: {
            SPAN header = FindChild(m_File, m_Size, chunk, kHeader, 0xB010);
            std::string name = header.length ? Text(header.start + kHeader, header.End()) : "";
            if (name == "$$$DUMMY") {
                SPAN instance = FindChild(m_File, m_Size, chunk, kHeader, 0xB011);
                if (instance.length) name = Text(instance.start + kHeader, instance.End());
            }
            return name;
        }
        default:
            return inherited;
    }
}

// Where the children of a chunk start, or 0 for chunks without children.
uint64_t FILEWALK::ChildrenOffset(const SPAN& chunk) const {
    switch (chunk.id) {
        case 0x4D4D: case 0x3D3D: case 0xAFFF: case 0x4100: case 0xB000:
        case 0xA010: case 0xA020: case 0xA030: case 0xA040: case 0xA041:
        case 0xA050: case 0xA052: case 0xA053: case 0xA084:
        case 0xA200: case 0xA204: case 0xA210: case 0xA220: case 0xA230: case 0xA33A:
        case 0xB001: case 0xB002: case 0xB003: case 0xB004: case 0xB005: case 0xB006: case 0xB007:
            return kHeader;
        case 0x4000: {  // after the name
            uint64_t at = chunk.start + kHeader;
            while (at < m_Size && at < chunk.End() && m_File[at]) ++at;
            return at + 1 - chunk.start;
        }
        case 0x4120:  // after the face records
            return kHeader + 2 + 8ull * U16(chunk.start + kHeader);
        case 0x4600:  // after the position
            return kHeader + 12;
        default:
            return 0;
    }
}

std::string KindOf(uint16_t id) {
    switch (id) {
        case 0x4D4D: return "main chunk";
        case 0x0002: return "version chunk";
        case 0x0100: return "master scale";
        case 0x3D3E: return "mesh version";
        case 0x3D3D: return "editor section";
        case 0xB000: return "keyframer section";
        case 0xAFFF: return "material block";
        case 0xA000: return "name chunk";
        case 0xA010: return "ambient colour";
        case 0xA020: return "diffuse colour";
        case 0xA030: return "specular colour";
        case 0xA200: return "texture map block";
        case 0xA300: return "map file name";
        case 0x4000: return "object block";
        case 0x4100: return "mesh chunk";
        case 0x4110: return "vertex list";
        case 0x4120: return "face list";
        case 0x4130: return "material group";
        case 0x4140: return "mapping coordinates";
        case 0x4150: return "smoothing groups";
        case 0x4160: return "local frame";
        case 0x4600: return "light chunk";
        case 0x4610: return "spot light chunk";
        case 0x4700: return "camera chunk";
        case 0xB001: return "ambient node";
        case 0xB002: return "object node";
        case 0xB003: return "camera node";
        case 0xB004: return "camera target node";
        case 0xB005: return "omni light node";
        case 0xB006: return "light target node";
        case 0xB007: return "spot light node";
        case 0xB008: return "segment chunk";
        case 0xB009: return "current frame chunk";
        case 0xB00A: return "keyframer header";
        case 0xB010: return "node header";
        case 0xB011: return "instance name";
        case 0xB013: return "pivot chunk";
        case 0xB030: return "node id";
        case 0xB020: return "position track";
        case 0xB021: return "rotation track";
        case 0xB022: return "scale track";
        case 0xB023: return "fov track";
        case 0xB024: return "roll track";
        case 0xB025: return "colour track";
        case 0xB026: return "morph track";
        case 0xB027: return "hotspot track";
        case 0xB028: return "falloff track";
        default: {
            char text[32];
            snprintf(text, sizeof text, "chunk 0x%04X", id);
            return text;
        }
    }
}

// "the mesh chunk of Box01", "the keyframer section", "chunk 0x1234 of Box01".
std::string Describe(uint16_t id, const std::string& owner) {
    std::string kind = KindOf(id);
    std::string text = kind.compare(0, 6, "chunk ") == 0 ? kind : "the " + kind;
    if (!owner.empty()) text += " of " + owner;
    return text;
}

bool FILEWALK::Children(const SPAN& parent, uint32_t offset, const std::string& owner,
                        const std::string& what, int depth) {
    uint64_t end = parent.End();
    uint64_t at = parent.start + (uint64_t)offset;
    while (at < end) {
        if (at >= m_Size)  // the parent's data or children are cut off
            return Report(FILE_INCOMPLETE, "ends inside " + what + " at byte " +
                                               std::to_string(m_Size) + ": the scene is incomplete");
        if (at + kHeader > end) return true;  // a few spare bytes: no chunk fits, nothing is read
        if (at + kHeader > m_Size)
            return Report(FILE_INCOMPLETE, "ends inside " + what + " at byte " +
                                               std::to_string(m_Size) + ": the scene is incomplete");
        SPAN child;
        child.start = (uint32_t)at;
        child.id = U16(at);
        child.length = U32(at + 2);
        std::string childOwner = OwnerOf(child, owner);
        std::string childWhat = Describe(child.id, childOwner);
        if (child.length < kHeader)
            return Report(FILE_DAMAGED, childWhat + " at byte " + std::to_string(at) +
                                            " claims a length of " + std::to_string(child.length) +
                                            " bytes, less than its header: nothing after it in " +
                                            what + " is read");
        if (child.End() > end && end <= m_Size)
            return Report(FILE_DAMAGED, childWhat + " at byte " + std::to_string(at) + " runs " +
                                            std::to_string(child.End() - end) +
                                            " bytes past the end of " + what +
                                            ": the scene is damaged");
        uint64_t inner = ChildrenOffset(child);
        if (inner && depth < kDeepest) {
            if (inner > child.length) inner = child.length;
            if (!Children(child, (uint32_t)inner, childOwner, childWhat, depth + 1)) return false;
        } else if (child.End() > m_Size) {
            return Report(FILE_INCOMPLETE, "ends inside " + childWhat + " at byte " +
                                               std::to_string(m_Size) + ": the scene is incomplete");
        }
        at = child.End();
    }
    return true;
}
}  // namespace

FILECHECK CheckSceneFile(const uint8_t* file, size_t size) {
    FILECHECK check;
    if (size < kHeader) {
        check.shape = FILE_TOO_SHORT;
        check.problem = "is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
                        " long, too short for a 3DS file";
        return check;
    }
    SPAN top;
    top.id = (uint16_t)(file[0] | file[1] << 8);
    top.length = LittleU32(file + 2);
    if (top.id != 0x4D4D) {
        char text[160];
        snprintf(text, sizeof text,
                 "is not a 3DS file: it starts with the bytes %02X %02X, not with the main chunk "
                 "(4D 4D)", file[0], file[1]);
        check.shape = FILE_NOT_3DS;
        check.problem = text;
        return check;
    }
    FILEWALK walk(file, size);
    if (top.length < kHeader) top.length = kHeader;
    walk.Children(top, kHeader, "", "the main chunk", 0);
    return walk.m_Check;
}
