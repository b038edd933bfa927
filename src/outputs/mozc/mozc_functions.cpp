// The table of what each function becomes in Mozc.
#include "outputs/mozc/mozc_functions.hpp"

#include <algorithm>

#include "facts/function_slots.hpp"
#include "text/words.hpp"

namespace bindlist {

namespace {

// Holds a fixed table that answers, for a function number, which Mozc command stands for it in
// each input state, and why where there is none or the match is not exact. The row helper builds
// the entries, and compile-time checks prove their order and soundness, so the lookup can index
// the table directly without searching. Two parallel lists give each state's fixed name and its
// translatable one, both indexed by the enum's value. Nothing here changes at run time.
constexpr auto kStatusNames = std::to_array<std::string_view>({
    "DirectInput",
    "Precomposition",
    "Composition",
    "Conversion",
    "Suggestion",
    "Prediction",
});
// Checks the count only. The order must follow MozcStatus's values by hand, because
// mozc_status_name uses the value as the index.
static_assert(kStatusNames.size() == kMozcStatusCount);
// The same as Mozc's settings show them in the user's language: in
// Japanese, Mozc's own Japanese names.
constexpr auto kStatusShown = std::to_array<std::string_view>({
    to_translate("DirectInput"),
    to_translate("Precomposition"),
    to_translate("Composition"),
    to_translate("Conversion"),
    to_translate("Suggestion"),
    to_translate("Prediction"),
});
// The same holds here: an entry out of order would show one state under another's name and still
// compile.
static_assert(kStatusShown.size() == kMozcStatusCount);

// Function 56 needs all four, one command for each state a row may use.
constexpr std::size_t kMaxCommands = 4;

// One function's entry. Only the first count commands are meaningful; the rest of the array stays
// empty. A reason is required where count is 0, and may also stand beside commands to say how
// Mozc's behaviour differs, as for function 30.
struct Row {
    int number = 0;
    std::array<MozcCommand, kMaxCommands> commands{};
    std::size_t count = 0;
    std::string_view reason;
};

// Short names for the states the table may use. Suggestion and prediction have none, because
// rows_are_sound refuses a row that names them.
constexpr MozcStatus kDirect = MozcStatus::direct_input;
constexpr MozcStatus kPre = MozcStatus::precomposition;
constexpr MozcStatus kComp = MozcStatus::composition;
constexpr MozcStatus kConv = MozcStatus::conversion;

// Pairs a state with a command, so that a table entry reads as "in this state, do that".
constexpr MozcCommand in(MozcStatus status, std::string_view command) {
    return {status, command};
}

// Takes the count from the number of arguments, so it cannot disagree with the commands given.
// Function 7 passes none and gets count 0, function 1 passes two and gets 2; a fifth command stops
// the build.
template <class... Commands>
constexpr Row row(int number, std::string_view reason, Commands... commands) {
    static_assert(sizeof...(Commands) <= kMaxCommands);
    return {number, {commands...}, sizeof...(Commands), reason};
}

// Dictionaries, AMET, menus, the symbol mode and the screen cursor are
// ATOK's own: nothing in Mozc does what they do.
constexpr std::string_view kDictionary = to_translate("Mozc converts with its own dictionaries only");
// Shared by functions 20 to 29.
constexpr std::string_view kAmet = to_translate("AMET has no counterpart in Mozc");
// Shared by two separate runs of functions, 65 to 79 and 114 to 120.
constexpr std::string_view kMenu = to_translate("Mozc has no menus to open from a key");
// For modes without a counterpart. Functions 80 and 85 have a longer reason of their own, as Mozc
// does have commands for the single input modes.
constexpr std::string_view kMode = to_translate("Mozc has no such mode");
// Used by function 93 and by 105 to 113.
constexpr std::string_view kSymbol = to_translate("Mozc has no symbol mode");
// Used by the last four functions, 121 to 124.
constexpr std::string_view kScreen = to_translate("the screen cursor is ATOK's own");

// One row per function, in function-number order.
constexpr auto kFunctions = std::to_array<Row>({
    row(1, "", in(kComp, "Convert"), in(kConv, "ConvertNext")),
    row(2, "", in(kComp, "Convert"), in(kConv, "ConvertNext")),
    row(3, "", in(kComp, "ConvertToHiragana"), in(kConv, "ConvertToHiragana")),
    row(4, "", in(kComp, "ConvertToFullKatakana"), in(kConv, "ConvertToFullKatakana")),
    row(5, "", in(kComp, "ConvertToHalfWidth"), in(kConv, "ConvertToHalfWidth")),
    row(6, "ATOK's 無変換 is the romaji as typed: Mozc's full-width form of it, as on F9",
        in(kComp, "ConvertToFullAlphanumeric"), in(kConv, "ConvertToFullAlphanumeric")),
    row(7, "Mozc has no code input"),
    row(8, "Mozc has no radical conversion"),
    row(9, "Mozc has no automatic conversion"),
    row(10, kDictionary),
    row(11, kDictionary),
    row(12, kDictionary),
    row(13, kDictionary),
    row(14, kDictionary),
    row(15, kDictionary),
    row(16, kDictionary),
    row(17, kDictionary),
    row(18, kDictionary),
    row(19, kDictionary),
    row(20, kAmet),
    row(21, kAmet),
    row(22, kAmet),
    row(23, kAmet),
    row(24, kAmet),
    row(25, kAmet),
    row(26, kAmet),
    row(27, kAmet),
    row(28, kAmet),
    row(29, kAmet),
    row(30, "Mozc commits the first segment, ATOK up to the focused one", in(kConv, "CommitOnlyFirstSegment")),
    row(31, "Mozc commits no single kana"),
    row(32, "", in(kComp, "Commit"), in(kConv, "Commit")),
    row(33, "Mozc commits no single character"),
    row(34, "Mozc commits no single character"),
    row(35, "Mozc cancels only the whole conversion (function 36)"),
    row(36, "", in(kConv, "Cancel")),
    row(37, "Mozc's Cancel drops the whole reading", in(kComp, "Cancel")),
    row(38, "file names are typed into DOS programs only"),
    row(39, "", in(kComp, "Backspace")),
    row(40, "", in(kComp, "Delete")),
    row(41, "", in(kComp, "MoveCursorRight")),
    row(42, "", in(kComp, "MoveCursorLeft")),
    row(43, "", in(kComp, "MoveCursorToEnd")),
    row(44, "", in(kComp, "MoveCursorToBeginning")),
    row(45, "", in(kConv, "ConvertNext")),
    row(46, "", in(kConv, "ConvertNext")),
    row(47, "", in(kConv, "ConvertPrev")),
    row(48, "", in(kConv, "ConvertNextPage")),
    row(49, "", in(kConv, "ConvertPrevPage")),
    row(50, "", in(kConv, "SegmentWidthExpand")),
    row(51, "", in(kConv, "SegmentWidthShrink")),
    row(52, "", in(kConv, "SegmentFocusRight")),
    row(53, "", in(kConv, "SegmentFocusLeft")),
    row(54, "", in(kConv, "SegmentFocusLast")),
    row(55, "", in(kConv, "SegmentFocusFirst")),
    row(56, "one key turns the input on where it is off, and off wherever it is on", in(kDirect, "IMEOn"),
        in(kPre, "IMEOff"), in(kComp, "IMEOff"), in(kConv, "IMEOff")),
    row(57, "Mozc opens its dialog only before anything is typed", in(kPre, "LaunchWordRegisterDialog")),
    row(58, "Mozc has no printer characters"),
    row(59, "the undo of a commit, right after it, when nothing is typed yet", in(kPre, "Undo")),
    row(60, "Mozc has no repeat of a commit"),
    row(61, "Mozc removes words in its dictionary tool"),
    row(62, kDictionary),
    row(63, "Mozc has no user characters"),
    row(64, kDictionary),
    row(65, kMenu),
    row(66, kMenu),
    row(67, kMenu),
    row(68, kMenu),
    row(69, kMenu),
    row(70, kMenu),
    row(71, kMenu),
    row(72, kMenu),
    row(73, kMenu),
    row(74, kMenu),
    row(75, kMenu),
    row(76, kMenu),
    row(77, kMenu),
    row(78, kMenu),
    row(79, kMenu),
    row(80, "Mozc switches to each input mode by its own command (functions 94 to 98), and steps through the kana types only (InputModeSwitchKanaType)"),
    row(81, kMode),
    row(82, kMode),
    row(83, kMode),
    row(84, "Mozc sets its punctuation in its settings"),
    row(85, "Mozc switches to each input mode by its own command (functions 94 to 98), and steps through the kana types only (InputModeSwitchKanaType)"),
    row(86, kMode),
    row(87, kMode),
    row(88, "Mozc sets its learning in its settings"),
    row(89, kMode),
    row(90, kMode),
    row(91, "Mozc has no code input"),
    row(92, kMode),
    row(93, kSymbol),
    row(94, "", in(kPre, "InputModeHiragana"), in(kComp, "InputModeHiragana"), in(kConv, "InputModeHiragana")),
    row(95, "", in(kPre, "InputModeFullKatakana"), in(kComp, "InputModeFullKatakana"),
        in(kConv, "InputModeFullKatakana")),
    row(96, "", in(kPre, "InputModeHalfKatakana"), in(kComp, "InputModeHalfKatakana"),
        in(kConv, "InputModeHalfKatakana")),
    row(97, "", in(kPre, "InputModeFullAlphanumeric"), in(kComp, "InputModeFullAlphanumeric"),
        in(kConv, "InputModeFullAlphanumeric")),
    row(98, "", in(kPre, "InputModeHalfAlphanumeric"), in(kComp, "InputModeHalfAlphanumeric"),
        in(kConv, "InputModeHalfAlphanumeric")),
    row(99, "Mozc has no fixed input without conversion"),
    row(100, "Mozc has no fixed input without conversion"),
    row(101, "Mozc has no fixed input without conversion"),
    row(102, "Mozc has no fixed input without conversion"),
    row(103, "Mozc has no fixed input without conversion"),
    row(104, "", in(kPre, "ToggleAlphanumericMode"), in(kComp, "ToggleAlphanumericMode"),
        in(kConv, "ToggleAlphanumericMode")),
    row(105, kSymbol),
    row(106, kSymbol),
    row(107, kSymbol),
    row(108, kSymbol),
    row(109, kSymbol),
    row(110, kSymbol),
    row(111, kSymbol),
    row(112, kSymbol),
    row(113, kSymbol),
    row(114, kMenu),
    row(115, kMenu),
    row(116, kMenu),
    row(117, kMenu),
    row(118, kMenu),
    row(119, kMenu),
    row(120, kMenu),
    row(121, kScreen),
    row(122, kScreen),
    row(123, kScreen),
    row(124, kScreen),
});
// Together with the order check below, this means that every number from 1 to kFunctionCount has
// exactly one row.
static_assert(kFunctions.size() == kFunctionCount);

// Position i must hold function i + 1: kFunctions[55] has to be function 56. A row left out,
// doubled or swapped breaks this at the first place where the numbers part.
constexpr bool numbered_in_order() {
    for (std::size_t i = 0; i < kFunctions.size(); ++i) {
        if (kFunctions[i].number != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}
// mozc_function relies on this when it takes number - 1 as the index; without it a misplaced row
// would quietly give another function's commands.
static_assert(numbered_in_order());

// A function without a row always says why; no function gives one state two
// commands, and none writes a row for the states Mozc falls back from.
constexpr bool rows_are_sound() {
    for (const Row& entry : kFunctions) {
        // Without commands the reason is all a caller gets, so it must not be empty. A row with
        // commands passes with or without one.
        if (entry.count == 0 && entry.reason.empty()) {
            return false;
        }
        for (std::size_t i = 0; i < entry.count; ++i) {
            const MozcStatus status = entry.commands[i].status;
            // Only the first count entries are looked at, since the unused ones behind them have
            // empty commands and would fail here.
            if (status == MozcStatus::suggestion || status == MozcStatus::prediction ||
                entry.commands[i].command.empty()) {
                return false;
            }
            // Compares each command with the later ones only, which covers every pair once:
            // function 56, with four commands, takes six comparisons. Two commands for one state
            // would leave it open which of them the key should run.
            for (std::size_t j = i + 1; j < entry.count; ++j) {
                if (entry.commands[j].status == status) {
                    return false;
                }
            }
        }
    }
    return true;
}
// Evaluated while compiling, so a bad row stops the build and costs nothing at run time.
static_assert(rows_are_sound());

}  // namespace

// Looks the state's name up in the user's language. Use this for text people read, and
// mozc_status_name where the fixed English name is needed. The status must be one of the enum's
// six values, as the index is not checked.
std::string_view mozc_status_shown(MozcStatus status, const Words& words) {
    return words.tr(kStatusShown[static_cast<std::size_t>(status)]);
}

// The same in every language, with the same condition on the status.
std::string_view mozc_status_name(MozcStatus status) {
    return kStatusNames[static_cast<std::size_t>(status)];
}

// Returns views into the constant table, so the result owns nothing and stays valid for the whole
// run. A number outside 1 to kFunctionCount, such as 0, gives a default result instead of reading
// past the table.
MozcFunction mozc_function(int number) {
    if (number < 1 || number > kFunctionCount) {
        return {};
    }
    const Row& entry = kFunctions[static_cast<std::size_t>(number - 1)];
    // The span is cut to count, so a caller's loop sees only the commands the row was given: two
    // for function 1, none for function 7. The reason is passed on untranslated.
    return {std::span<const MozcCommand>(entry.commands.data(), entry.count), entry.reason};
}

}  // namespace bindlist
