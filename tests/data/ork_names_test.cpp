// Member names as the tools show them: the Unicode form behind flag 0x0200,
// OEM code pages through iconv, and never a name that is not valid UTF-8.
#include <gtest/gtest.h>

#include "tools/ork/member_names.h"

namespace {
std::vector<uint8_t> Of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(OrkNames, UnicodeFormsOfRealArchivesDecode) {
    struct VECTOR {
        std::vector<uint8_t> oem, encoded;
    };
    // Two archives from other archivers: plain high-byte units, and a copy
    // from the OEM name with a correction.
    const VECTOR vectors[] = {
        {Of("????.txt"), {0x04, 0x55, 0x42, 0x35, 0x41, 0x42, 0xc0, 0x02}},
        {{0xe2, 0xa5, 0xe1, 0xe2, '.', 't', 'x', 't'}, {0x04, 0x5f, 0x42, 0x35, 0x80, 0x60, 0x02}},
    };
    for (const VECTOR& v : vectors) {
        std::u16string name;
        ASSERT_TRUE(DecodeUnicodeName(v.oem, v.encoded, &name));
        EXPECT_EQ(Utf16ToUtf8(name), "\u0442\u0435\u0441\u0442.txt");
    }
}

TEST(OrkNames, DamagedUnicodeFormsAreRefused) {
    const std::vector<uint8_t> oem = Of("????.txt");
    std::u16string name;
    EXPECT_FALSE(DecodeUnicodeName(oem, {}, &name));                       // no high byte
    EXPECT_FALSE(DecodeUnicodeName(oem, {0x04, 0x40}, &name));             // operand missing
    EXPECT_FALSE(DecodeUnicodeName(oem, {0x04, 0xc0, 0x7f}, &name));       // copies past the OEM name
    EXPECT_FALSE(DecodeUnicodeName(oem, {0x04, 0x80, 0x10}, &name));       // two-byte unit cut short
}

TEST(OrkNames, NamesAreAlwaysValidUtf8) {
    struct CASE {
        std::string bytes;
        std::string charset;
        std::string shown;
    };
    const CASE cases[] = {
        {"\xe2\xa5\xe1\xe2.txt", "", "\u0393\u00d1\u00df\u0393.txt"},  // CP437 by default
        {"\xe2\xa5\xe1\xe2.txt", "CP866", "\u0442\u0435\u0441\u0442.txt"},
        {"\xd1\x82\xd0\xb5.txt", "", "\u0442\u0435.txt"},  // already UTF-8: kept
        {"\xff\xfe" "A", "UTF-8", "\ufffd\ufffdA"},        // bytes no charset maps
        {"dir\\file.txt", "", "dir/file.txt"},
    };
    for (const CASE& c : cases) {
        OEMCHARSET charset(c.charset);
        ASSERT_TRUE(charset.Usable()) << c.charset;
        MEMBERNAME name = NameFromField(Of(c.bytes), 0, charset);
        EXPECT_EQ(name.shown, c.shown) << c.bytes;
        EXPECT_TRUE(IsValidUtf8(name.shown));
    }
    EXPECT_FALSE(OEMCHARSET("NO-SUCH-CODEPAGE").Usable());
    EXPECT_FALSE(IsValidUtf8("\xc0\x80"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));  // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xe2\x82"));      // cut short
}

TEST(OrkNames, AUnicodeFormWinsOverTheCodePageUnlessItIsDamaged) {
    std::vector<uint8_t> field = Of("????.txt");
    field.push_back(0);
    for (uint8_t b : {0x04, 0x55, 0x42, 0x35, 0x41, 0x42, 0xc0, 0x02}) field.push_back(b);
    OEMCHARSET charset("CP866");
    EXPECT_EQ(NameFromField(field, kUnicodeName, charset).shown, "\u0442\u0435\u0441\u0442.txt");
    EXPECT_EQ(NameFromField(field, 0, charset).shown, "????.txt");  // no flag: OEM part only
    field.resize(field.size() - 6);  // the flag byte and nothing after it
    EXPECT_EQ(NameFromField(field, kUnicodeName, charset).shown, "????.txt");
}
}  // namespace
