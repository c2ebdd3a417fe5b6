// Unicode forms of member names and OEM code-page conversion.
#include "tools/ork/member_names.h"

#include <iconv.h>

#include <cerrno>

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Encodes one code point as 1 to 4 UTF-8 bytes chosen by its range; for example 0xE9 gives 0xC3
// 0xA9. Utf16ToUtf8, its only caller, passes no surrogate and nothing above 0x10FFFF.
void AppendUtf8(uint32_t code, std::string* out) {
    if (code < 0x80) {
        *out += (char)code;
    } else if (code < 0x800) {
        *out += (char)(0xC0 | code >> 6);
        *out += (char)(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += (char)(0xE0 | code >> 12);
        *out += (char)(0x80 | (code >> 6 & 0x3F));
        *out += (char)(0x80 | (code & 0x3F));
    } else {
        *out += (char)(0xF0 | code >> 18);
        *out += (char)(0x80 | (code >> 12 & 0x3F));
        *out += (char)(0x80 | (code >> 6 & 0x3F));
        *out += (char)(0x80 | (code & 0x3F));
    }
}

// Reads the encoded form one byte at a time; any read past its end marks the
// whole form damaged.
class ENCODEDREADER {
public:
    // Holds a reference, not a copy, so the vector must outlive the reader; DecodeUnicodeName's
    // own parameter does.
    explicit ENCODEDREADER(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    // Refuses rather than reads past the end; each caller turns that refusal into an immediate
    // false.
    bool Next(uint8_t* value) {
        if (AtEnd()) return false;
        *value = bytes_[at_++];
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

// No name is longer than the longest name field.
constexpr size_t kMaxUnits = 0xFFFF;
}  // namespace

// The form starts with a high byte, then flag bytes that each carry four 2-bit operations, read
// from the top bits down, each followed by its operands. Operation 0 adds one byte as a unit; 1
// adds a byte with the high byte above it; 2 adds a little-endian pair; 3 copies a run of OEM
// bytes. For example, flag 0x1B gives operations 0, 1, 2, 3 in turn.
bool DecodeUnicodeName(const std::vector<uint8_t>& oem, const std::vector<uint8_t>& encoded,
                       std::u16string* name) {
    name->clear();
    ENCODEDREADER in(encoded);
    uint8_t high = 0;
    if (!in.Next(&high)) return false;
    uint8_t flagByte = 0;
    int operationsLeft = 0;
    // Stops when the encoded bytes run out, so any unused operations left in the last flag byte
    // are ignored. A step only starts while the name is under 0xFFFF units.
    while (!in.AtEnd() && name->size() < kMaxUnits) {
        if (operationsLeft == 0) {
            if (!in.Next(&flagByte)) return false;
            operationsLeft = 4;
        }
        int operation = flagByte >> 6;
        flagByte = (uint8_t)(flagByte << 2);
        operationsLeft--;
        uint8_t a = 0, b = 0;
        switch (operation) {
            case 0:
                if (!in.Next(&a)) return false;
                name->push_back(a);
                break;
            case 1:
                if (!in.Next(&a)) return false;
                name->push_back((char16_t)(a + 256 * high));
                break;
            case 2:
                if (!in.Next(&a) || !in.Next(&b)) return false;
                name->push_back((char16_t)(a + 256 * b));
                break;
            default: {
                uint8_t length = 0;
                if (!in.Next(&length)) return false;
                bool corrected = (length & 0x80) != 0;
                uint8_t correction = 0;
                if (corrected && !in.Next(&correction)) return false;
                // A run is 2 to 129 units: length 0x83 means corrected, with 3 + 2 = 5 units. Each
                // unit takes the OEM byte at the name's current length, so a run that reaches past
                // the OEM name fails the decode.
                int count = (length & 0x7F) + 2;
                for (int i = 0; i < count; i++) {
                    size_t at = name->size();
                    if (at >= oem.size()) return false;
                    name->push_back(corrected
                                        ? (char16_t)((uint8_t)(oem[at] + correction) + 256 * high)
                                        : (char16_t)oem[at]);
                }
                break;
            }
        }
    }
    return true;
}

// Joins a high surrogate and the low one after it into one code point. For example, 0xD83D 0xDE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        uint32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u), &out);
            i++;
        } else if (unit == 0 || (unit >= 0xD800 && unit < 0xE000)) {
            out += kReplacement;
        } else {
            AppendUtf8(unit, &out);
        }
    }
    return out;
}

// Refuses a bad lead byte, a sequence cut off by the end, a missing continuation byte, and
// overlong forms (C0 80 decodes to 0, below the 0x80 floor). It also refuses values above 0x10FFFF
// and surrogates.
bool IsValidUtf8(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t lead = (uint8_t)bytes[i];
        int more = 0;
        uint32_t code = 0, lowest = 0;
        if (lead < 0x80) {
            i++;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1, code = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, code = lead & 0x0F, lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, code = lead & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        if (i + more >= bytes.size()) return false;
        for (int k = 1; k <= more; k++) {
            uint8_t next = (uint8_t)bytes[i + k];
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
        i += more + 1;
    }
    return true;
}

// With no charset, explicit_ stays false, which lets ToUtf8 pass UTF-8 names through. A failed
// iconv_open leaves converter_ null, and ToUtf8 then keeps only ASCII.
OEMCHARSET::OEMCHARSET(const std::string& charset)
    : name_(charset.empty() ? "CP437" : charset), explicit_(!charset.empty()) {
    iconv_t converter = iconv_open("UTF-8", name_.c_str());
    if (converter != (iconv_t)-1) converter_ = converter;
}

OEMCHARSET::~OEMCHARSET() {
    if (converter_) iconv_close((iconv_t)converter_);
}

std::string OEMCHARSET::ToUtf8(const std::string& oem) const {
    // Only without an explicit charset is a name that already reads as UTF-8 returned unchanged.
    if (!explicit_ && IsValidUtf8(oem)) return oem;
    if (!converter_) {
        std::string out;
        // Without a converter, each byte of 0x80 or above becomes one U+FFFD.
        for (char c : oem) out += (uint8_t)c < 0x80 ? std::string(1, c) : kReplacement;
        return out;
    }
    iconv_t converter = (iconv_t)converter_;
    // The one converter serves every call on this object, so its shift state is reset before each
    // name.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* in = const_cast<char*>(oem.data());
    size_t inLeft = oem.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outAt = buffer;
        size_t outLeft = sizeof buffer;
        // Converts into a 256-byte buffer and appends what each round wrote. E2BIG only means the
        // buffer filled, so the loop goes round again.
        size_t done = iconv(converter, &in, &inLeft, &outAt, &outLeft);
        out.append(buffer, (size_t)(outAt - buffer));
        if (done == (size_t)-1 && errno != E2BIG) {
            // A byte the charset has no character for (or a cut-off sequence).
            out += kReplacement;
            // Skips exactly one input byte and resets the state, so conversion resumes just after
            // the bad byte.
            in++;
            inLeft--;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // A converter is trusted, but what leaves here is always well formed.
    return IsValidUtf8(out) ? out : std::string(kReplacement);
}

MEMBERNAME NameFromField(const std::vector<uint8_t>& field, uint16_t flags,
                         const OEMCHARSET& charset) {
    MEMBERNAME name;
    // zero ends as the index of the first zero byte, or as the field size when there is none; in
    // that case no Unicode form is read.
    size_t zero = 0;
    while (zero < field.size() && field[zero] != 0) zero++;
    std::vector<uint8_t> oem(field.begin(), field.begin() + zero);
    name.oem.assign(oem.begin(), oem.end());
    std::u16string unicode;
    if ((flags & kUnicodeName) && zero < field.size()) {
        std::vector<uint8_t> encoded(field.begin() + zero + 1, field.end());
        // A damaged or empty decode leaves hasUnicode false, so the shown name comes from the OEM
        // bytes instead.
        name.hasUnicode = DecodeUnicodeName(oem, encoded, &unicode) && !unicode.empty();
    }
    name.shown = name.hasUnicode ? Utf16ToUtf8(unicode) : charset.ToUtf8(name.oem);
    for (char& c : name.shown)
        if (c == '\\') c = '/';
    return name;
}
