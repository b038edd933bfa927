/*
 * Turns a key code and a shift code into text such as "[SHIFT]+[TAB]". make_key_name tries its
 * cases in a fixed order: no key at all, the space key, Ctrl with a letter, then the general
 * tables. Each case ends in assemble, which writes into the caller's buffer and returns a view of
 * it, so the view is good until that buffer is used again. The static assertions tie the tables to
 * each other and to the buffer's size.
 */
#include "key_names.hpp"

#include <algorithm>
#include <span>

#include "sjis_text.hpp"

namespace bindlist {

namespace {

struct KeyNameEntry {
    std::int16_t key_code;
    std::string_view name;  // cppcheck-suppress unusedStructMember
};

// The arrows' middle characters are double-byte.
constexpr auto kUp = sjis(u8"[↑]");     // 5B 81 AA 5D
constexpr auto kLeft = sjis(u8"[←]");   // 5B 81 A9 5D
constexpr auto kRight = sjis(u8"[→]");  // 5B 81 A8 5D
constexpr auto kDown = sjis(u8"[↓]");   // 5B 81 AB 5D

constexpr std::string_view kUnknownKey = "????";

// The space key, 0x20, has no row: make_key_name deals with it before it looks here.
constexpr auto kKeyNames = std::to_array<KeyNameEntry>({
    {0x08, "[BS]"},         //  0
    {0x09, "[TAB]"},        //  1
    {0x0D, "[CR]"},         //  2
    {0x1B, "[ESC]"},        //  3
    {0x21, "[f.1]"},        //  4
    {0x22, "[f.2]"},        //  5
    {0x23, "[f.3]"},        //  6
    {0x24, "[f.4]"},        //  7
    {0x25, "[f.5]"},        //  8
    {0x26, "[f.6]"},        //  9
    {0x27, "[f.7]"},        // 10
    {0x28, "[f.8]"},        // 11
    {0x29, "[f.9]"},        // 12
    {0x2A, "[f.10]"},       // 13
    {0x60, "[XFER]"},       // 14
    {0x61, "[ROLL UP]"},    // 15
    {0x62, "[ROLL DOWN]"},  // 16
    {0x63, "[INS]"},        // 17
    {0x64, "[DEL]"},        // 18
    {0x65, kUp},            // 19
    {0x66, kLeft},          // 20
    {0x67, kRight},         // 21
    {0x68, kDown},          // 22
    {0x69, "[HOME CLR]"},   // 23
    {0x6B, "[NFER]"},       // 24
});
static_assert(kKeyNames.size() == 25);  // and "????" for every other code
// name_for searches from the front and does not rely on this order; of two rows with one code, the
// first would be taken.
static_assert(std::ranges::is_sorted(kKeyNames, {}, &KeyNameEntry::key_code));
// Two brackets and a double-byte arrow; in UTF-8, where an arrow takes three bytes, each would be
// 5.
static_assert(kUp.size == 4 && kLeft.size == 4 && kRight.size == 4 && kDown.size == 4);

struct PrefixEntry {
    std::int16_t shift_code;
    std::string_view prefix;  // cppcheck-suppress unusedStructMember
};

// The prefix before "[SPACE]".
constexpr auto kSpacePrefixes = std::to_array<PrefixEntry>({
    {0x04, "[SHIFT]+"},
    {0x10, "[CTRL]+"},
    {0x14, "[SHIFT]+[CTRL]+"},
    {0x20, "[GRPH]+"},
    {0x30, "[GRPH]+[CTRL]+"},
    {0x34, "[SHIFT]+[GRPH]+[CTRL]+"},
});

// The prefix before a key's name: the same modifiers, their codes with 0x01 added.
constexpr auto kKeyPrefixes = std::to_array<PrefixEntry>({
    {0x05, "[SHIFT]+"},
    {0x11, "[CTRL]+"},
    {0x15, "[SHIFT]+[CTRL]+"},
    {0x21, "[GRPH]+"},
    {0x31, "[GRPH]+[CTRL]+"},
    {0x35, "[SHIFT]+[GRPH]+[CTRL]+"},
});
static_assert(kSpacePrefixes.size() == kKeyPrefixes.size());
// A new combination of modifiers needs a row in both tables, at the same place: 0x14 here goes
// with 0x15 there.
static_assert(std::ranges::equal(kKeyPrefixes, kSpacePrefixes,
                                 [](const PrefixEntry& key, const PrefixEntry& space) {
                                     return key.shift_code == space.shift_code + 1 &&
                                            key.prefix == space.prefix;
                                 }));

// The control letter of key code k is the character k + 0x40.
constexpr std::string_view kControlLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
static_assert(kControlLetters.size() == 32 && kControlLetters[0x08] == 'H' &&
              kControlLetters[0x1C] == '\\');

constexpr std::string_view kDashMark = " -- ";
constexpr std::string_view kSpaceKey = "[SPACE]";
constexpr std::string_view kCtrl = "[CTRL]+";
constexpr std::int16_t kNoCode = 0xFF;
constexpr std::int16_t kSpaceCode = 0x20;
constexpr std::int16_t kCtrlShift = 0x10;

// A shift code without a row gives an empty prefix, so the key is shown as if it were pressed
// alone.
constexpr std::string_view prefix_for(std::span<const PrefixEntry> table, std::int16_t shift_code) {
    const auto it = std::ranges::find(table, shift_code, &PrefixEntry::shift_code);
    return it == table.end() ? std::string_view{} : it->prefix;
}

constexpr std::string_view name_for(std::int16_t key_code) {
    const auto* it = std::ranges::find(kKeyNames, key_code, &KeyNameEntry::key_code);
    return it == kKeyNames.end() ? kUnknownKey : it->name;
}

// The longest combination must fit the name buffer.
static_assert(prefix_for(kKeyPrefixes, 0x35).size() + name_for(0x62).size() == kMaxKeyName);
// "[ROLL DOWN]" has 11 bytes and the longest prefix 22, so no pair from the tables passes 33. A
// longer name must raise the buffer's limit too.
static_assert(std::ranges::all_of(kKeyNames, [](const KeyNameEntry& entry) {
    return entry.name.size() <= name_for(0x62).size();
}));

// Does not check the length: the assertions above bound it. The NUL takes one place more than
// kMaxKeyName and is not counted in the view.
std::string_view assemble(NameBuffer& name, std::string_view prefix, std::string_view key) {
    const std::size_t size = prefix.size() + key.size();
    std::ranges::copy(prefix, name.begin());
    std::ranges::copy(key, name.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    name[size] = '\0';
    return {name.data(), size};
}

}  // namespace

std::string_view make_key_name(NameBuffer& name, std::int16_t key_code, std::int16_t shift_code) {
    if (key_code == kNoCode && shift_code == kNoCode) {
        return assemble(name, {}, kDashMark);
    }
    // Must come before the Ctrl case: 0x20 is past the 32 control letters, so Ctrl with space
    // would end up as a bare "[CTRL]+".
    if (key_code == kSpaceCode) {
        return assemble(name, prefix_for(kSpacePrefixes, shift_code), kSpaceKey);
    }
    if (shift_code == kCtrlShift) {
        // Key 0x08 gives "[CTRL]+H" here, not "[BS]", which needs shift 0x11 to show with Ctrl. A
        // code outside 0 to 31 gives "[CTRL]+" alone, and the check keeps substr within the
        // letters.
        const bool control = key_code >= 0 && key_code < static_cast<std::int16_t>(kControlLetters.size());
        return assemble(name, kCtrl,
                        control ? kControlLetters.substr(static_cast<std::size_t>(key_code), 1)
                                : std::string_view{});
    }
    return assemble(name, prefix_for(kKeyPrefixes, shift_code), name_for(key_code));
}

}  // namespace bindlist
