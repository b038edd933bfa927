// What each of the 124 functions becomes in a Mozc keymap: the (status,
// command) pairs of the rows its keys get, or none where Mozc has no such
// command, with the reason where the choice is not plain.
//
// A Mozc keymap row names the state of the conversion in which a key acts
// (its status) and the command it runs there. One function often acts in
// two states: the conversion key starts a conversion while the reading is
// being typed (Composition "Convert") and moves to the next candidate during
// one (Conversion "ConvertNext"). Rows for Suggestion and Prediction are
// never needed: Mozc looks a key up in Composition and Conversion when those
// two have no row of their own for it.
//
// The command names are those that Mozc 2.28 registers for each state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/words.hpp"

namespace bindlist {

// In the order of Mozc's own keymap editor, which is the order of the rows
// of the keymaps this program writes.
enum class MozcStatus : std::uint8_t { direct_input, precomposition, composition, conversion, suggestion, prediction };

inline constexpr std::size_t kMozcStatusCount = 6;

// "DirectInput", "Precomposition", ...
std::string_view mozc_status_name(MozcStatus status);
// The same for a note, as Mozc's settings name it in words' language.
std::string_view mozc_status_shown(MozcStatus status, const Words& words);

struct MozcCommand {
    MozcStatus status;
    std::string_view command;
};

struct MozcFunction {
    std::span<const MozcCommand> commands;  // empty: the function gets no row
    // Why the function becomes what it does, where that is not plain; for a
    // function with no row, why Mozc has none ("no such command" if empty).
    std::string_view reason;
};

// Function number 1..124.
MozcFunction mozc_function(int number);

}  // namespace bindlist
