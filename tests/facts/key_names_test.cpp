#include "facts/key_names.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

struct NameCase {
    int key_code;
    int shift_code;
    std::string_view name;
};

// Grouped by the rule that decides.
constexpr NameCase kNameCases[] = {
    // Both codes 0xFF: no key. A single 0xFF names a key like any code.
    {0xFF, 0xFF, " -- "},
    {0xFF, 0x00, "????"},
    {0x00, 0xFF, "????"},
    // Space: its own prefixes, checked before the control rule.
    {0x20, 0x00, "[SPACE]"},
    {0x20, 0xFF, "[SPACE]"},
    {0x20, 0x04, "[SHIFT]+[SPACE]"},
    {0x20, 0x05, "[SPACE]"},
    {0x20, 0x10, "[CTRL]+[SPACE]"},
    {0x20, 0x14, "[SHIFT]+[CTRL]+[SPACE]"},
    {0x20, 0x20, "[GRPH]+[SPACE]"},
    {0x20, 0x24, "[SPACE]"},
    {0x20, 0x30, "[GRPH]+[CTRL]+[SPACE]"},
    {0x20, 0x34, "[SHIFT]+[GRPH]+[CTRL]+[SPACE]"},
    // Shift code 0x10: control letters, or [CTRL]+ alone.
    {0x00, 0x10, "[CTRL]+@"},
    {0x08, 0x10, "[CTRL]+H"},
    {0x1C, 0x10, "[CTRL]+\\"},
    {0x1F, 0x10, "[CTRL]+_"},
    {0x21, 0x10, "[CTRL]+"},
    {0xFF, 0x10, "[CTRL]+"},
    // Key prefixes: exact shift codes only.
    {0x08, 0x11, "[CTRL]+[BS]"},
    {0x08, 0x05, "[SHIFT]+[BS]"},
    {0x08, 0x04, "[BS]"},
    {0x08, 0x25, "[BS]"},
    {0x08, 0x01, "[BS]"},
    {0x09, 0x15, "[SHIFT]+[CTRL]+[TAB]"},
    {0x0D, 0x21, "[GRPH]+[CR]"},
    {0x1B, 0x31, "[GRPH]+[CTRL]+[ESC]"},
    {0x62, 0x35, "[SHIFT]+[GRPH]+[CTRL]+[ROLL DOWN]"},
    // The key name table.
    {0x21, 0x00, "[f.1]"},
    {0x29, 0x00, "[f.9]"},
    {0x2A, 0x00, "[f.10]"},
    {0x60, 0x00, "[XFER]"},
    {0x61, 0x31, "[GRPH]+[CTRL]+[ROLL UP]"},
    {0x63, 0x00, "[INS]"},
    {0x64, 0x00, "[DEL]"},
    {0x65, 0x00, "[\x81\xAA]"},  // [↑]
    {0x66, 0x00, "[\x81\xA9]"},  // [←]
    {0x67, 0x05, "[SHIFT]+[\x81\xA8]"},  // [→]
    {0x68, 0x00, "[\x81\xAB]"},  // [↓]
    {0x69, 0x31, "[GRPH]+[CTRL]+[HOME CLR]"},
    {0x6B, 0x00, "[NFER]"},
    {0x6A, 0x00, "????"},
    {0x00, 0x00, "????"},
    {0x00, 0x05, "[SHIFT]+????"},
    {0x2B, 0x00, "????"},
};

TEST(KeyNames, FirstMatchingRuleDecides) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "key " << c.key_code << " shift " << c.shift_code);
        NameBuffer name{};
        const std::string_view got = make_key_name(name, static_cast<std::int16_t>(c.key_code),
                                                   static_cast<std::int16_t>(c.shift_code));
        EXPECT_EQ(dump(got), dump(c.name));
        EXPECT_EQ(std::strlen(name.data()), got.size()) << "the buffer holds the name and its NUL";
    }
}

// The name buffer is reused for every row: a short name after a long one
// must not keep the long one's tail.
TEST(KeyNames, EveryPairFitsTheBufferAndLeavesNoTail) {
    std::size_t longest = 0;
    NameBuffer name{};
    for (int shift = 0; shift < 256; ++shift) {
        for (int key = 0; key < 256; ++key) {
            make_key_name(name, 0x62, 0x35);
            const std::string_view got =
                make_key_name(name, static_cast<std::int16_t>(key), static_cast<std::int16_t>(shift));
            ASSERT_LE(got.size(), kMaxKeyName);
            ASSERT_EQ(std::strlen(name.data()), got.size());
            longest = std::max(longest, got.size());
        }
    }
    EXPECT_EQ(longest, 33U);
}

}  // namespace
}  // namespace bindlist
