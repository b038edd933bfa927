// The Mozc keymap: the function table, the key table, the rows made from an
// environment (conflicts, keys left out, the notes), a base keymap read and
// merged, and the command line's rules for -f mozc. The keymap's effect in
// a real Mozc is mozc_test.sh's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "facts/function_slots.hpp"
#include "outputs/mozc/mozc_functions.hpp"
#include "outputs/mozc/mozc_keymap.hpp"
#include "outputs/mozc/mozc_keys.hpp"
#include "run/messages.hpp"
#include "expected_messages.hpp"
#include "run_program.hpp"
#include "test_support.hpp"
#include "text/ascii.hpp"
#include "text/cp932.hpp"

namespace bindlist {
namespace {

// Follows key bindings from an environment's text to the keymap the program prints. Bindings are
// written as a /KEY= line, read into facts, and turned by build_mozc_keymap() into rows and notes,
// which are compared as text. The function table, the key table and the key names' normal form are
// also checked directly. Base keymaps are parsed from text and then merged with an environment's
// rows by keymap_lines(). The last tests run the program itself on files in a temporary directory
// and check its status, output and messages.
struct Binding {
    int function;
    std::int16_t shift1, key1;
    // A second key left at 0xFF, 0xFF is written as FFFF, the pair for nothing assigned.
    std::int16_t shift2 = 0xFF, key2 = 0xFF;
};

// An environment whose only bindings are these.
std::string environment(std::initializer_list<Binding> bindings) {
    // The slots' data follow one another with no separator, eight hex digits each, so a slot must
    // be written even when it has no binding; leaving one out would shift the data of those after
    // it.
    std::string line = "/KEY=";
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        // The line is in the order of the slots, not of the function numbers or of the bindings
        // given, so each slot is asked which function it belongs to.
        const int number = function_number(slot);
        std::string data = "FFFFFFFF";
        // The search does not stop at a match, so if a function is given twice the later binding
        // replaces the earlier one. A function that no slot has is dropped without a word.
        for (const Binding& b : bindings) {
            if (b.function == number) {
                // Eight hex digits and the closing NUL.
                std::array<char, 9> text{};
                // The shift code comes before its key code: {1, 0x00, 0x60, 0x04, 0x20} becomes
                // "00600420". Each code must fit in two digits, or the text grows past the buffer
                // and snprintf cuts it.
                std::snprintf(text.data(), text.size(), "%02X%02X%02X%02X", static_cast<unsigned>(b.shift1),
                              static_cast<unsigned>(b.key1), static_cast<unsigned>(b.shift2),
                              static_cast<unsigned>(b.key2));
                data = text.data();
            }
        }
        line += data;
    }
    return line + "\r\n";
}

// Takes the bindings through the environment's text and back into rows, without a base keymap. The
// notes are copied out only when the caller passes a place for them.
std::vector<std::string> rows_of(std::initializer_list<Binding> bindings, std::vector<std::string>* notes = nullptr) {
    const MozcKeymap keymap = build_mozc_keymap(test::facts_of("KEYS.UCF", environment(bindings)), test::kEnglish);
    if (notes != nullptr) {
        *notes = keymap.notes;
    }
    std::vector<std::string> lines = keymap_lines(keymap, nullptr);
    // Drops the header line, so that tests compare rows alone. This relies on keymap_lines()
    // giving at least that line, since erasing from an empty vector is undefined.
    lines.erase(lines.begin());
    return lines;
}

// Joins the function's commands, each after its status, in the order the table gives them, so the
// order is tested too. A function without commands gives an empty string.
std::string commands_of(int number) {
    std::string text;
    for (const MozcCommand& command : mozc_function(number).commands) {
        text += std::string(text.empty() ? "" : ", ") + std::string(mozc_status_name(command.status)) + " " +
                std::string(command.command);
    }
    return text;
}

TEST(MozcFunctions, EachFunctionBecomesItsCommandsInTheirStatuses) {
    struct Case {
        int number;
        const char* commands;
    } const cases[] = {
        {1, "Composition Convert, Conversion ConvertNext"},
        {3, "Composition ConvertToHiragana, Conversion ConvertToHiragana"},
        {30, "Conversion CommitOnlyFirstSegment"},
        {32, "Composition Commit, Conversion Commit"},
        {36, "Conversion Cancel"},
        {37, "Composition Cancel"},
        {41, "Composition MoveCursorRight"},
        {48, "Conversion ConvertNextPage"},
        {52, "Conversion SegmentFocusRight"},
        {56, "DirectInput IMEOn, Precomposition IMEOff, Composition IMEOff, Conversion IMEOff"},
        {57, "Precomposition LaunchWordRegisterDialog"},
        {59, "Precomposition Undo"},
        {98, "Precomposition InputModeHalfAlphanumeric, Composition InputModeHalfAlphanumeric, "
             "Conversion InputModeHalfAlphanumeric"},
        {104, "Precomposition ToggleAlphanumericMode, Composition ToggleAlphanumericMode, "
              "Conversion ToggleAlphanumericMode"},
        {7, ""},
        {10, ""},
        {65, ""},
        {124, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(commands_of(c.number), c.commands);
    }
    // Every function must either become a command or say why it does not, because the reason is
    // what the note about a left-out binding shows.
    for (int number = 1; number <= kFunctionCount; ++number) {
        const MozcFunction function = mozc_function(number);
        EXPECT_TRUE(!function.commands.empty() || !function.reason.empty()) << number;
    }
    // 0, below the loop's first number, and 125 must give an empty list of commands; no reason is
    // asked of them.
    EXPECT_TRUE(mozc_function(0).commands.empty());
    EXPECT_TRUE(mozc_function(125).commands.empty());
}

// The shift code decides how a key code is read. With 0x10 a low code is a control character whose
// letter lies 0x40 above it, so 0x08 is "Ctrl h" and 0x00 is "Ctrl @", while 0x08 with shift 0x00
// is Backspace. [SPACE] has Shift as 0x04 where the other keys here have it in 0x05, and 0x05 on
// [SPACE] is left out.
TEST(MozcKeys, EachPc98KeyBecomesItsPcKey) {
    // The key code comes first here, as in the call of mozc_key(), the reverse of the order in
    // Binding.
    struct Case {
        std::int16_t key, shift;
        const char* mozc;  // empty: left out
    } const cases[] = {
        {0x60, 0x00, "Henkan"},
        {0x6B, 0x00, "Muhenkan"},
        {0x20, 0x00, "Space"},
        {0x0D, 0x00, "Enter"},
        {0x1B, 0x00, "ESC"},
        {0x08, 0x00, "Backspace"},
        {0x61, 0x00, "PageDown"},
        {0x62, 0x00, "PageUp"},
        {0x69, 0x00, "Home"},
        {0x2A, 0x00, "F10"},
        {0x60, 0x05, "Shift Henkan"},
        {0x60, 0x11, "Ctrl Henkan"},
        {0x62, 0x35, "Ctrl Shift Alt PageUp"},
        {0x67, 0x15, "Ctrl Shift Right"},
        {0x20, 0x04, "Shift Space"},
        {0x20, 0x30, "Ctrl Alt Space"},
        {0x08, 0x10, "Ctrl h"},
        {0x00, 0x10, "Ctrl @"},
        {0x1E, 0x10, "Ctrl ^"},
        {0x1F, 0x10, ""},  // [CTRL]+_ takes Shift on a PC keyboard
        {0x41, 0x10, ""},  // "[CTRL]+" alone
        {0x6A, 0x00, ""},  // "????"
        {0x60, 0x07, ""},  // a shift code of no modifiers: the listing shows [XFER]
        {0x20, 0x05, ""},  // a key's shift code on [SPACE]
        {0xFF, 0xFF, ""},  // nothing assigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.shift << " " << c.key);
        const MozcKey key = mozc_key(c.key, c.shift);
        EXPECT_EQ(key.text, c.mozc);
        // Exactly one of the two is filled: a key with a Mozc name has no reason, and a key left
        // out must have one.
        EXPECT_EQ(key.reason.empty(), !key.text.empty());
    }
}

TEST(MozcKeymap, OneKeyGivesARowInEachStatusOfItsFunction) {
    // Function 1 has two keys and commands in two statuses, which makes four rows. Functions 52
    // and 41 share the right arrow without a conflict, because one acts in Conversion and the
    // other in Composition.
    EXPECT_EQ(rows_of({{1, 0x00, 0x60, 0x04, 0x20}, {52, 0x00, 0x67}, {41, 0x00, 0x67}}),
              (std::vector<std::string>{
                  "Composition\tHenkan\tConvert",
                  "Composition\tRight\tMoveCursorRight",
                  "Composition\tShift Space\tConvert",
                  "Conversion\tHenkan\tConvertNext",
                  "Conversion\tRight\tSegmentFocusRight",
                  "Conversion\tShift Space\tConvertNext",
              }));
}

// A conflict is settled for one status and key at a time, and the loser keeps its other keys:
// function 37 loses Ctrl u in Composition but still has ESC. The function's place counts before
// the place of the key within it, so 39's second key wins Ctrl g over 40's first.
TEST(MozcKeymap, TheFirstFunctionKeepsAKeyAndTheOtherIsNoted) {
    std::vector<std::string> notes;
    // [CTRL]+U on 3 and on 37; [CTRL]+G on 40 and 39's second key.
    EXPECT_EQ(rows_of({{3, 0x10, 0x15}, {37, 0x00, 0x1B, 0x10, 0x15}, {39, 0x00, 0x08, 0x10, 0x07}, {40, 0x10, 0x07}},
                      &notes),
              (std::vector<std::string>{
                  "Composition\tBackspace\tBackspace",
                  "Composition\tCtrl g\tBackspace",
                  "Composition\tCtrl u\tConvertToHiragana",
                  "Composition\tESC\tCancel",
                  "Conversion\tCtrl u\tConvertToHiragana",
              }));
    // A note gives the key twice, as the listing shows it and as Mozc names it, and says which
    // function holds it.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "function 37 (全文字削除) [CTRL]+U: left out of Composition, where Ctrl u is "
                         "function 3 (ひらがな(後)変換)'s",
                         "function 40 (１文字削除(カーソル位置)) [CTRL]+G: left out of Composition, where Ctrl g "
                         "is function 39 (１文字削除(カーソルの左側))'s",
                     }));
}

// What counts is the command, not the function. Four bindings name [XFER] here, two of them from
// function 1, and they end as two rows, since a repeated status, key and command is neither
// written again nor noted.
TEST(MozcKeymap, TheSameCommandTwiceIsOneRowAndNoConflict) {
    std::vector<std::string> notes;
    EXPECT_EQ(rows_of({{1, 0x00, 0x60, 0x00, 0x60}, {2, 0x00, 0x60}, {45, 0x00, 0x60}}, &notes),
              (std::vector<std::string>{"Composition\tHenkan\tConvert", "Conversion\tHenkan\tConvertNext"}));
    EXPECT_TRUE(notes.empty());
}

TEST(MozcKeymap, BindingsLeftOutAreNotedWithTheirReason) {
    std::vector<std::string> notes;
    // The bindings are given with 7 before 1, yet the notes come with 1 first. Function 65 has
    // nothing on its first key, which makes no note and does not keep its second key from being
    // looked at.
    EXPECT_TRUE(rows_of({{7, 0x00, 0x2A}, {1, 0x00, 0x6A, 0x10, 0x1F}, {65, 0xFF, 0xFF, 0x00, 0x21}}, &notes).empty());
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "function 1 (変換(次候補)１) ????: left out: the key code names no key",
                         "function 1 (変換(次候補)１) [CTRL]+_: left out: a PC keyboard has no such control key",
                         "function 7 (コード変換) [f.10]: left out: Mozc has no code input",
                         "function 65 (総ﾒﾆｭｰ) [f.1]: left out: Mozc has no menus to open from a key",
                     }));
}

// The statuses have an order of their own, not the alphabet's, as DirectInput comes before
// Precomposition and Composition. Within a status, letter case is ignored: "Ctrl a" comes before
// "Ctrl Alt PageUp" and that before "Ctrl b", where a plain byte comparison would put "Ctrl Alt
// PageUp" ahead of "Ctrl a".
TEST(MozcKeymap, RowsAreSortedByStatusThenKeyWithoutCase) {
    EXPECT_EQ(rows_of({{56, 0x11, 0x60}, {44, 0x10, 0x01}, {41, 0x31, 0x62}, {42, 0x10, 0x02}}),
              (std::vector<std::string>{
                  "DirectInput\tCtrl Henkan\tIMEOn",
                  "Precomposition\tCtrl Henkan\tIMEOff",
                  "Composition\tCtrl a\tMoveCursorToBeginning",
                  "Composition\tCtrl Alt PageUp\tMoveCursorRight",
                  "Composition\tCtrl b\tMoveCursorLeft",
                  "Composition\tCtrl Henkan\tIMEOff",
                  "Conversion\tCtrl Henkan\tIMEOff",
              }));
}

TEST(MozcKeymap, TheSamplesKeymapMatchesItsGoldenCopy) {
    const std::string golden =
        test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "tests/golden/sample.mozc.tsv");
    // Stops at once if the golden file gave no text, rather than showing the whole keymap as a
    // difference.
    ASSERT_FALSE(golden.empty());
    const FileFacts facts = test::facts_of(
        "SAMPLE.UCF", test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF"));
    std::string text;
    // The lines come without line ends, so one is added to each. The header is kept here, unlike
    // in rows_of(), because the golden copy is a whole keymap; a change in the tables, the sorting
    // or the sample changes it.
    for (const std::string& line : keymap_lines(build_mozc_keymap(facts, test::kEnglish), nullptr)) {
        text += line + "\n";
    }
    EXPECT_EQ(text, golden);
}

// The order of modifiers, extra spaces and other names for a key make no difference, and a named
// key's letter case makes none either: "F1" and "f1" are one key. Left and right modifiers stay
// apart from the plain one.
TEST(MozcKeymap, KeysAreMatchedAsMozcParsesThem) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } const cases[] = {
        {"Ctrl Shift Enter", "Shift Ctrl Return", true},
        {"ctrl  h", "Control h", true},
        {"Ctrl Control z", "Ctrl z", true},  // one modifier named twice
        {"ESC", "Escape", true},
        {"Alt F1", "Meta f1", true},
        {"Hankaku/Zenkaku", "Zenkaku", true},
        {"Ctrl h", "Ctrl H", false},  // one character is a key code, in its case
        {"Ctrl h", "Ctrl Shift h", false},
        {"LeftCtrl a", "Ctrl a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Only whether the two normal forms are equal is tested, so the form itself may change
        // freely.
        EXPECT_EQ(normalized_mozc_key(c.a) == normalized_mozc_key(c.b), c.same);
    }
}

TEST(BaseKeymap, OnlyAMozcKeymapIsTaken) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t line;  // 0: taken
    } const cases[] = {
        {"empty", "", 1},
        {"no header", "Composition\tSpace\tConvert\n", 1},
        {"another header", "status\tkey\tcommands\n", 1},
        {"a row of two fields", "status\tkey\tcommand\nComposition\tSpace Convert\n", 2},
        {"a row of four", "status\tkey\tcommand\n# c\n\nComposition\tSpace\tConvert\tx\n", 4},
        {"a later bad row", "status\tkey\tcommand\nComposition\tSpace\tConvert\nnonsense\n", 3},
        {"CR LF, a byte order mark, comments and blanks", "\xEF\xBB\xBFstatus\tkey\tcommand\r\n# c\r\n\r\n"
                                                           "Composition\tSpace\t\tConvert\r\n", 0},
        {"no line end at the end", "status\tkey\tcommand\nComposition\tSpace\tConvert", 0},
        {"a NUL in a row", std::string("status\tkey\tcommand\n# c\nComposition\tSpace\0\tConvert\n", 50), 3},
        {"a byte that is no UTF-8", "status\tkey\tcommand\nComposition\tSpace\tConvert\xFF\n", 2},
        {"Shift-JIS in a comment", "status\tkey\tcommand\n# \x83\x4C\x81\x5B\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseKeymap base;
        const auto error = parse_base_keymap(c.text, base);
        // The parser returns an error only for a text it refuses; 0 can mean "taken" because no
        // line has that number.
        EXPECT_EQ(error ? error->line : 0, c.line);
    }
}

// The environment has Shift Enter and Right in Composition, and ESC in Conversion. The first base
// row for Shift Enter in Composition gives way to the new one at the same place, though it was
// written "Shift Return"; its repeat and the Suggestion row are dropped. The row of an unknown
// status is kept as it was, and the new keys that replaced nothing follow at the end.
TEST(BaseKeymap, TheEnvironmentsKeysReplaceTheBasesInPlace) {
    BaseKeymap base;
    // A parse error is returned as a true value, so the merge is tried only when the base was
    // taken.
    ASSERT_FALSE(parse_base_keymap("status\tkey\tcommand\r\n"
                                   "# exported\n"
                                   "Precomposition\tSpace\tInsertSpace\n"
                                   "Composition\tShift Return\tCommit\n"      // [SHIFT]+[CR]: replaced
                                   "Composition\tEnter\tCommit\n"
                                   "Composition\tReturn Shift\tCommitFirstSuggestion\n"  // the same key again
                                   "Suggestion\tShift Enter\tCommitFirstSuggestion\n"    // would hide it
                                   "Prediction\tShift Enter\tCommitFirstSuggestion\n"    // Conversion has none
                                   "Conversion\tHenkan\tConvertNext\n"
                                   "UnknownStatus\tShift Enter\tCommit\n",
                                   base));
    const MozcKeymap keymap = build_mozc_keymap(
        test::facts_of("KEYS.UCF", environment({{37, 0x05, 0x0D}, {36, 0x00, 0x1B}, {41, 0x00, 0x67}})), test::kEnglish);
    EXPECT_EQ(keymap_lines(keymap, &base), (std::vector<std::string>{
                                                 "status\tkey\tcommand",
                                                 "# exported",
                                                 "Precomposition\tSpace\tInsertSpace",
                                                 "Composition\tShift Enter\tCancel",
                                                 "Composition\tEnter\tCommit",
                                                 "Prediction\tShift Enter\tCommitFirstSuggestion",
                                                 "Conversion\tHenkan\tConvertNext",
                                                 "UnknownStatus\tShift Enter\tCommit",
                                                 "Composition\tRight\tMoveCursorRight",
                                                 "Conversion\tESC\tCancel",
                                             }));
}

using Ran = test::InProcessRun;
// The words are the command line without the program's name. They are taken by value so that they
// can be moved on.
test::InProcessRun run_words(std::vector<std::string> words) {
    return test::run_in_process(std::move(words));
}

TEST(MozcCall, TakesOneFileAndABaseThatIsAKeymap) {
    test::TempDir dir;
    // Function 1 becomes two rows and function 7 has no command in Mozc, so this file has both
    // something to print and one binding to report.
    const std::string keys = dir.write("KEYS.UCF", environment({{1, 0x00, 0x60}, {7, 0x00, 0x2A}})).string();
    const std::string base = dir.write("base.tsv", "status\tkey\tcommand\nComposition\tSpace\tConvert\n").string();
    const std::string bad = dir.write("bad.tsv", "status\tkey\tcommand\n\nComposition Space Convert\n").string();

    // Without --verbose, how many bindings are left out; with it, each.
    const Ran plain = run_words({"-f", "mozc", keys});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "status\tkey\tcommand\nComposition\tHenkan\tConvert\nConversion\tHenkan\tConvertNext\n");
    // The report goes to standard error and leaves the status at 0, so standard output holds the
    // keymap alone and can be saved as it is.
    EXPECT_EQ(plain.err, "bindlist: " + keys + ": 1 binding left out of the keymap; '--verbose' names it\n");
    const Ran verbose = run_words({"-v", "-f", "mozc", keys});
    EXPECT_EQ(verbose.out, plain.out);
    EXPECT_EQ(verbose.err, "bindlist: " + keys + ": function 7 (コード変換) [f.10]: left out: Mozc has no code input\n");

    // With --sjis the notes are the DOS bytes: CP932, CR LF, the path as
    // DOS shows it.
    const Ran dos = run_words({"--sjis", "--verbose", "-f", "mozc", keys});
    EXPECT_EQ(dos.status, 0);
    // --sjis changes the notes, not the keymap, which stays the same bytes with plain line feeds.
    EXPECT_EQ(dos.out, plain.out);
    EXPECT_EQ(test::dump(dos.err), test::dump("bindlist: " + test::upper_cased(keys) + ": function 7 (" +
                                              to_cp932("コード変換") + ") [f.10]: left out: Mozc has no code input\r\n"));

    const Ran merged = run_words({"-f", "mozc", "--mozc-base=" + base, keys});
    EXPECT_EQ(merged.status, 0) << merged.err;
    // The base's row stays first and the environment's rows are added after it, as none of them
    // has the key the base has.
    EXPECT_EQ(merged.out, "status\tkey\tcommand\nComposition\tSpace\tConvert\nComposition\tHenkan\tConvert\n"
                          "Conversion\tHenkan\tConvertNext\n");

    // A file that is not listed gives no keymap, and its own status.
    const Ran missing = run_words({"-f", "mozc", keys + ".no"});
    // 255 is the status of a file that could not be listed; the wrong calls below end with 64
    // instead.
    EXPECT_EQ(missing.status, 255);
    EXPECT_EQ(missing.out, "");

    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::string message;
    } const cases[] = {
        {"two files", {"-f", "mozc", keys, keys}, "format 'mozc' is one file's document, and 2 files are given"},
        {"a base without -f mozc", {"--mozc-base=" + base, keys}, "option '--mozc-base' goes with '-f mozc'"},
        {"standard input twice", {"-f", "mozc", "--mozc-base", "-", "-"},
         "standard input cannot be both the file and the Mozc keymap"},
        {"a base that is no keymap", {"-f", "mozc", "--mozc-base", bad, keys},
         "the Mozc keymap " + quoted_ascii(bad) +
             ", line 3: not a row of three fields separated by tabs: status, key and command"},
        {"a base that is not there", {"-f", "mozc", "--mozc-base", bad + ".no", keys},
         "cannot read the Mozc keymap " + quoted_ascii(bad + ".no") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran got = run_words(c.words);
        EXPECT_EQ(got.status, 64);
        // A wrong call must print no part of a keymap, not even the header, whatever the reason
        // for refusing it.
        EXPECT_EQ(got.out, "");
        // The messages in the table leave out the program's name and the pointer to --help, which
        // are the same for all of them.
        EXPECT_EQ(got.err, "bindlist: " + c.message + "; see 'bindlist --help'\n");
    }
}

// A base keymap is read whole up to 1 MiB, the most a Mozc keymap is; a
// byte more is refused, rather than read without end.
TEST(MozcCall, ABaseOfMoreThanOneMibIsRefused) {
    test::TempDir dir;
    const std::string keys = dir.write("KEYS.UCF", environment({{1, 0x00, 0x60}})).string();
    const std::string head = "status\tkey\tcommand\n";
    const std::string row = "Composition\tSpace\tConvert\n";
    std::string keymap = head;
    // Adds whole rows as long as they fit, so that no row is cut in two. With 1 MiB as the limit,
    // the header's 19 bytes and 40,329 rows of 26 make 1,048,573 bytes.
    while (keymap.size() + row.size() <= kMaxBaseKeymap) {
        keymap += row;
    }
    // Fills the rest up to exactly the limit, three bytes in that count, so this file tests the
    // largest size that is taken.
    keymap.resize(kMaxBaseKeymap, '\n');  // empty lines, which a keymap may hold
    const std::string whole = dir.write("whole.tsv", keymap).string();
    const Ran taken = run_words({"-f", "mozc", "--mozc-base=" + whole, keys});
    EXPECT_EQ(taken.status, 0) << taken.err;
    // The extra byte is one more empty line, which is valid in itself, so only the size can be the
    // reason for refusing the file.
    const std::string larger = dir.write("larger.tsv", keymap + "\n").string();
    const Ran refused = run_words({"-f", "mozc", "--mozc-base=" + larger, keys});
    EXPECT_EQ(refused.status, 64);
    EXPECT_EQ(refused.err, "bindlist: the Mozc keymap " + quoted_ascii(larger) +
                               " is larger than 1 MiB, which no Mozc keymap is; see 'bindlist --help'\n");
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Standard input named as a file is standard input still: the same file as
// the keymap and as the environment file is the usage error that "-" twice
// is, told by what was opened, not by how it was named.
TEST(MozcOutput, StandardInputNamedTwiceUnderAnotherNameIsAUsageError) {
    const test::TempDir dir;
    // A real keymap is piped in, so the call cannot fail just because standard input does not
    // parse as a base.
    const std::string keymap = test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "tests/golden/sample.mozc.tsv");
    test::RunOptions piped;
    piped.input = keymap;
    // This runs as a process of its own with a piped input, since /dev/stdin names what the
    // process itself has open.
    const test::RunResult got = test::run_program({"-f", "mozc", "--mozc-base=/dev/stdin", "-"}, dir.path(), piped);
    EXPECT_EQ(got.status, 64);
    EXPECT_EQ(got.out, "");
    // The words differ from those for "-" given twice, which name standard input; here the two are
    // only known to be one file.
    EXPECT_EQ(got.err, "bindlist: the file and the Mozc keymap are one file; see 'bindlist --help'\n");
}
#endif

}  // namespace
}  // namespace bindlist
