// Member names as a person reads them. A file header's name field holds the
// name in the archiver's OEM code page and, when flag 0x0200 is set, a zero
// byte and an encoded UTF-16 form of the same name after it. The tools show
// and write names in UTF-8: the Unicode form when there is a sound one,
// otherwise the OEM bytes converted from a code page (CP437 unless the user
// names another). The engine's own lookup goes on matching the OEM bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// File-header flag: the name field carries a Unicode form after the OEM name.
constexpr uint16_t kUnicodeName = 0x0200;

// Decodes the encoded form (the bytes after the zero byte) against the OEM
// name into UTF-16 code units. False when the form is damaged (it reads past
// its own end or past the OEM name), in which case the OEM name is to be used.
bool DecodeUnicodeName(const std::vector<uint8_t>& oem, const std::vector<uint8_t>& encoded,
                       std::u16string* name);

// UTF-16 as UTF-8; a lone surrogate or a zero unit becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);

// Whether bytes are well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(const std::string& bytes);

// Turns OEM bytes into UTF-8 through iconv.
class OEMCHARSET {
public:
    // charset empty: CP437, and names that already are valid UTF-8 are kept as
    // they are (archives written on Unix and by ork store UTF-8).
    explicit OEMCHARSET(const std::string& charset = "");
    ~OEMCHARSET();
    OEMCHARSET(const OEMCHARSET&) = delete;
    OEMCHARSET& operator=(const OEMCHARSET&) = delete;

    // False when iconv does not know the charset.
    bool Usable() const { return converter_ != nullptr; }
    const std::string& Name() const { return name_; }

    // Always valid UTF-8: bytes the charset cannot convert become U+FFFD.
    std::string ToUtf8(const std::string& oem) const;

private:
    std::string name_;
    bool explicit_ = false;
    void* converter_ = nullptr;
};

// The name of a member as the tools show it: from the whole name field (name
// size bytes) and the header flags; "\" becomes "/".
struct MEMBERNAME {
    std::string oem;          // the bytes before the zero byte, as stored
    std::string shown;        // valid UTF-8, "/" as separator
    bool hasUnicode = false;  // flag 0x0200 and a sound Unicode form
};
MEMBERNAME NameFromField(const std::vector<uint8_t>& field, uint16_t flags,
                         const OEMCHARSET& charset);
