#include "facts/key_names.hpp"

#include <algorithm>
#include <span>

#include "text/sjis_text.hpp"

namespace bindlist {

namespace {

// A key's name in both encodings; all but the arrows are ASCII, the same in both.
struct KeyText {
    std::string_view sjis;  // cppcheck-suppress unusedStructMember
    std::string_view utf8;  // cppcheck-suppress unusedStructMember

    template <std::size_t N>
    // cppcheck-suppress noExplicitConstructor
    constexpr KeyText(const char (&ascii)[N]) : sjis(ascii, N - 1), utf8(ascii, N - 1) {}  // NOLINT
    template <std::size_t N>
    // cppcheck-suppress noExplicitConstructor
    constexpr KeyText(const TwoForms<N>& text) : sjis(text.sjis.view()), utf8(text.utf8()) {}  // NOLINT
    constexpr std::string_view in(Encoding encoding) const { return encoding == Encoding::sjis ? sjis : utf8; }
};

struct KeyNameEntry {
    std::int16_t key_code;
    KeyText name;  // cppcheck-suppress unusedStructMember
};

// The arrows' middle characters are double-byte in Shift-JIS.
constexpr auto kUp = both(u8"[↑]");     // 5B 81 AA 5D
constexpr auto kLeft = both(u8"[←]");   // 5B 81 A9 5D
constexpr auto kRight = both(u8"[→]");  // 5B 81 A8 5D
constexpr auto kDown = both(u8"[↓]");   // 5B 81 AB 5D

constexpr KeyText kUnknownKey = "????";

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
static_assert(std::is_sorted(kKeyNames.begin(), kKeyNames.end(),
                             [](const KeyNameEntry& a, const KeyNameEntry& b) { return a.key_code < b.key_code; }));
static_assert(kUp.sjis.size == 4 && kLeft.sjis.size == 4 && kRight.sjis.size == 4 && kDown.sjis.size == 4);
static_assert(kUp.utf8_size == 5 && kLeft.utf8_size == 5 && kRight.utf8_size == 5 && kDown.utf8_size == 5);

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
static_assert(std::equal(kKeyPrefixes.begin(), kKeyPrefixes.end(), kSpacePrefixes.begin(),
                         [](const PrefixEntry& key, const PrefixEntry& space) {
                             return key.shift_code == space.shift_code + 1 && key.prefix == space.prefix;
                         }));

// The control letter of key code k is the character k + 0x40.
constexpr std::string_view kControlLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
static_assert(kControlLetters.size() == 32 && kControlLetters[0x08] == 'H' &&
              kControlLetters[0x1C] == '\\');

constexpr std::string_view kSpaceKey = "[SPACE]";
constexpr std::string_view kCtrl = "[CTRL]+";
constexpr std::int16_t kNoCode = 0xFF;
constexpr std::int16_t kSpaceCode = 0x20;
constexpr std::int16_t kCtrlShift = 0x10;

constexpr std::string_view prefix_for(std::span<const PrefixEntry> table, std::int16_t shift_code) {
    const auto it = std::find_if(table.begin(), table.end(),
                                  [shift_code](const PrefixEntry& entry) { return entry.shift_code == shift_code; });
    return it == table.end() ? std::string_view{} : it->prefix;
}

constexpr std::string_view name_for(std::int16_t key_code, Encoding encoding) {
    const auto* it = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                  [key_code](const KeyNameEntry& entry) { return entry.key_code == key_code; });
    return (it == kKeyNames.end() ? kUnknownKey : it->name).in(encoding);
}

// The longest combination must fit the name buffer, in either encoding.
static_assert(prefix_for(kKeyPrefixes, 0x35).size() + name_for(0x62, Encoding::sjis).size() == kMaxKeyName);
static_assert(std::all_of(kKeyNames.begin(), kKeyNames.end(), [](const KeyNameEntry& entry) {
    return entry.name.utf8.size() <= name_for(0x62, Encoding::utf8).size();
}));

std::string_view assemble(NameBuffer& name, std::string_view prefix, std::string_view key) {
    const std::size_t size = prefix.size() + key.size();
    std::copy(prefix.begin(), prefix.end(), name.begin());
    std::copy(key.begin(), key.end(), name.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    name[size] = '\0';
    return {name.data(), size};
}

}  // namespace

std::string_view make_key_name(NameBuffer& name, std::int16_t key_code, std::int16_t shift_code,
                               Encoding encoding) {
    if (key_code == kNoCode && shift_code == kNoCode) {
        return assemble(name, {}, kDashMark);
    }
    if (key_code == kSpaceCode) {
        return assemble(name, prefix_for(kSpacePrefixes, shift_code), kSpaceKey);
    }
    if (shift_code == kCtrlShift) {
        const bool control = key_code >= 0 && key_code < static_cast<std::int16_t>(kControlLetters.size());
        return assemble(name, kCtrl,
                        control ? kControlLetters.substr(static_cast<std::size_t>(key_code), 1)
                                : std::string_view{});
    }
    return assemble(name, prefix_for(kKeyPrefixes, shift_code), name_for(key_code, encoding));
}

KeyName::KeyName(std::int16_t key_code, std::int16_t shift_code)
    : sjis_size_(static_cast<std::uint8_t>(make_key_name(sjis_, key_code, shift_code, Encoding::sjis).size())),
      utf8_size_(static_cast<std::uint8_t>(make_key_name(utf8_, key_code, shift_code, Encoding::utf8).size())) {}

}  // namespace bindlist
