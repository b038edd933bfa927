// Key naming: the text the listing shows for one key definition, a key code
// and a shift code of 0 to 255 each.
//
// The first rule that applies decides:
//   1. key 0xFF with shift 0xFF: the dash mark " -- " (no key assigned);
//   2. key 0x20: the space prefix for the shift code, then "[SPACE]";
//   3. shift 0x10: "[CTRL]+" and the control letter of key 0x00..0x1F
//      ("@", "A", ... "_"), or "[CTRL]+" alone for any other key;
//   4. otherwise the key prefix for the shift code, then the key's name, or
//      "????" for a key code without one.
// Prefixes are chosen by the exact shift code, never bit by bit. The longest
// name is "[SHIFT]+[GRPH]+[CTRL]+[ROLL DOWN]", 33 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/sjis_text.hpp"

namespace bindlist {

inline constexpr std::size_t kMaxKeyName = 33;

// A key name and its NUL.
using NameBuffer = std::array<char, kMaxKeyName + 1>;

// Writes the key name of (key_code, shift_code) into name, NUL-terminated,
// and returns it. Only the arrows differ between the encodings.
std::string_view make_key_name(NameBuffer& name, std::int16_t key_code, std::int16_t shift_code,
                               Encoding encoding = Encoding::sjis);

// The dash mark, the name of a key definition with nothing assigned.
inline constexpr std::string_view kDashMark = " -- ";

// One key definition's name in both encodings, held by value, so that what
// shows a name never needs a buffer of its own.
class KeyName {
public:
    // No name: its buffers stay unwritten, as only their first size bytes
    // are ever read, so that the facts' 248 names cost nothing until made.
    KeyName() {}  // NOLINT(modernize-use-equals-default): "= default" would zero the buffers
    KeyName(std::int16_t key_code, std::int16_t shift_code);

    std::string_view in(Encoding encoding) const {
        return encoding == Encoding::sjis ? std::string_view(sjis_.data(), sjis_size_)
                                          : std::string_view(utf8_.data(), utf8_size_);
    }
    // Nothing is assigned: the listing shows the dash mark.
    bool is_dash() const { return in(Encoding::sjis) == kDashMark; }

private:
    NameBuffer sjis_;
    NameBuffer utf8_;
    std::uint8_t sjis_size_ = 0;
    std::uint8_t utf8_size_ = 0;
};

}  // namespace bindlist
