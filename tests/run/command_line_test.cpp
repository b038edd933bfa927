#include "run/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bindlist {
namespace {

// Puts a program name in front, since the parser takes its words the way main receives them. A row
// of the table can then hold just what a user types after that name.
Settings parse(std::vector<std::string> words) {
    words.insert(words.begin(), "bindlist");
    // The pointers are taken only after the insert above. That insert moves the strings, and a
    // short string may keep its characters inside itself, so a pointer taken earlier could dangle.
    // They stay valid until this function returns, as words is its own copy.
    std::vector<const char*> args;
    for (const std::string& word : words) {
        args.push_back(word.c_str());
    }
    return parse_command_line(args);
}

// Leaves kind as a new Settings has it, so the rows without an option word also pin that default.
// For Action::usage the rows pass no files: two names, as in "a.ucf b.ucf", are expected to leave
// none in the result.
Settings dos(std::vector<std::string> files, Action action = Action::list) {
    Settings settings;
    settings.files = std::move(files);
    settings.action = action;
    return settings;
}

// The output is looked up by its lower-case name, so the row with "-f TSV" expects the very output
// that "tsv" finds, and a row that names no format expects the one "--format=list" gives.
Settings modern(std::vector<std::string> files, std::string format = "list",
                EncodingChoice encoding = EncodingChoice::automatic, bool wide = false) {
    Settings settings;
    settings.kind = CallKind::modern;
    settings.files = std::move(files);
    settings.output = find_output(format);
    settings.encoding = encoding;
    settings.wide_ambiguous = wide;
    return settings;
}

Settings modern_action(Action action) {
    Settings settings = modern({});
    settings.action = action;
    return settings;
}

// so_far is what the parser had gathered when it stopped. "a -f" has already taken the file a, so
// that row passes modern({"a"}); "-x a" stops before a and expects no file. In "-ux" the u is read
// before the x is refused, so UTF-8 stays set. The default is a modern call because an error here
// comes with an option word.
Settings usage_error(std::string error, Settings so_far = modern({})) {
    so_far.action = Action::usage_error;
    so_far.error = std::move(error);
    return so_far;
}

TEST(CommandLine, WordsBecomeOneSettingsValue) {
    struct Case {
        std::vector<std::string> words;
        Settings expected;
    };
    const Case cases[] = {
        // DOS calls: no option word, one file or the usage text.
        {{"keys.ucf"}, dos({"keys.ucf"})},
        {{}, dos({}, Action::usage)},
        {{"a.ucf", "b.ucf"}, dos({}, Action::usage)},
        {{"-"}, dos({"-"})},  // a lone "-" is no option word: standard input
        {{"-", "-"}, dos({}, Action::usage)},
        {{""}, dos({""})},
        {{"./-u"}, dos({"./-u"})},
        // One option word anywhere makes a modern call.
        {{"-u", "a.ucf"}, modern({"a.ucf"}, "list", EncodingChoice::utf8)},
        {{"a.ucf", "--utf-8"}, modern({"a.ucf"}, "list", EncodingChoice::utf8)},
        {{"a.ucf", "--utf8"}, modern({"a.ucf"}, "list", EncodingChoice::utf8)},  // as iconv spells it
        {{"a.ucf", "-u", "b.ucf", "-"}, modern({"a.ucf", "b.ucf", "-"}, "list", EncodingChoice::utf8)},
        {{"--sjis", "a"}, modern({"a"}, "list", EncodingChoice::sjis)},
        {{"-u", "--sjis", "a"}, modern({"a"}, "list", EncodingChoice::sjis)},  // the last one wins
        {{"-ftsv", "a"}, modern({"a"}, "tsv")},
        {{"-f", "json", "a"}, modern({"a"}, "json")},
        {{"-f", "TSV", "a"}, modern({"a"}, "tsv")},  // a format's name in any letter case
        {{"--format=Mozc", "a"}, modern({"a"}, "mozc")},
        {{"--format=list", "a"}, modern({"a"}, "list")},
        {{"--format", "tsv", "a"}, modern({"a"}, "tsv")},
        {{"--form=json", "a"}, modern({"a"}, "json")},  // an unambiguous abbreviation
        {{"-uf", "json", "a"}, modern({"a"}, "json", EncodingChoice::utf8)},
        {{"--wide-ambiguous", "a"}, modern({"a"}, "list", EncodingChoice::automatic, true)},
        {{"--", "-u"}, modern({"-u"})},  // "--" ends the options and is itself an option word
        {{"a", "--", "-f", "--"}, modern({"a", "-f", "--"})},
        {{"--", "-"}, modern({"-"})},
        {{"-f", "mozc", "a"}, modern({"a"}, "mozc")},
        {{"--mozc-base=base.tsv", "a", "-fmozc"},
         [] {
             Settings s = modern({"a"}, "mozc");
             s.option_file = "base.tsv";
             s.option = "mozc-base";
             return s;
         }()},
        // Help and version: the first of them ends the parse.
        {{"--help"}, modern_action(Action::help)},
        {{"-h", "--bogus"}, modern_action(Action::help)},
        {{"/?"}, modern_action(Action::help)},  // as Windows programs take it
        {{"/?", "a.ucf"}, dos({}, Action::usage)},
        {{"/?x"}, dos({"/?x"})},
        {{"a.ucf", "-V"}, [] {
             Settings s = modern({"a.ucf"});
             s.action = Action::version;
             return s;
         }()},
        {{"--version", "--help"}, modern_action(Action::version)},
        // Usage errors: one line naming the problem.
        {{"--bogus"}, usage_error("unknown option '--bogus'")},
        {{"--bogus=1", "a"}, usage_error("unknown option '--bogus'")},
        {{"-x", "a"}, usage_error("unknown option '-x'")},
        {{"-ux", "a"}, usage_error("unknown option '-x'", modern({}, "list", EncodingChoice::utf8))},
        {{"-\xE3\x81\x82"}, usage_error("unknown option '-\\xE3'")},
        {{"a", "-f"}, usage_error("option '-f' needs a value", modern({"a"}))},
        {{"a", "--format"}, usage_error("option '--format' needs a value", modern({"a"}))},
        {{"-f", "xml", "a"}, usage_error("unknown format 'xml' (list, tsv, json, files, diff, mozc, svg or ucf)")},
        {{"-f", "", "a"}, usage_error("unknown format '' (list, tsv, json, files, diff, mozc, svg or ucf)")},
        {{"-f", "x\x7F\\", "a"}, usage_error("unknown format 'x\\x7F\\x5C' (list, tsv, json, files, diff, mozc, svg or ucf)")},  // DEL, backslash
        {{"--help=yes"}, usage_error("option '--help' takes no value")},
        {{"-u"}, usage_error("no file given", modern({}, "list", EncodingChoice::utf8))},
        {{"--"}, usage_error("no file given")},
        {{"-h", "-x"}, modern_action(Action::help)},
        {{"-x", "-h"}, usage_error("unknown option '-x'")},
        // JSON is UTF-8 by its standard; the last of -u and --sjis wins.
        {{"-f", "json", "--sjis", "a"},
         usage_error("'--sjis' does not go with '-f json', which is always UTF-8",
                     modern({"a"}, "json", EncodingChoice::sjis))},
        {{"--sjis", "-u", "-f", "json", "a"}, modern({"a"}, "json", EncodingChoice::utf8)},
        {{"--sjis", "-ftsv", "a"}, modern({"a"}, "tsv", EncodingChoice::sjis)},  // the messages in DOS bytes
        {{"--sjis", "-f", "svg", "a"}, modern({"a"}, "svg", EncodingChoice::sjis)},
        {{"--sjis", "-f", "files", "a"}, modern({"a"}, "files", EncodingChoice::sjis)},
        {{"--sjis", "-f", "ucf", "a"}, modern({"a"}, "ucf", EncodingChoice::sjis)},
        {{"--sjis", "-f", "diff", "a", "b"}, modern({"a", "b"}, "diff", EncodingChoice::sjis)},
        // A document of two files: more words are wrong at once; one may
        // stand for two, which the run counts.
        {{"-f", "diff", "a"}, modern({"a"}, "diff")},
        {{"-f", "diff", "a", "b"}, modern({"a", "b"}, "diff")},
        {{"-f", "diff", "a", "b", "c"},
         usage_error("format 'diff' compares two files, and 3 files are given", modern({"a", "b", "c"}, "diff"))},
        {{"-f", "ucf", "a", "b"},
         usage_error("format 'ucf' is one file's document, and 2 files are given", modern({"a", "b"}, "ucf"))},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& word : c.words) {
            words += " [" + word + "]";
        }
        SCOPED_TRACE("words:" + words);
        const Settings got = parse(c.words);
        EXPECT_EQ(got.kind, c.expected.kind);
        EXPECT_EQ(got.action, c.expected.action);
        EXPECT_EQ(got.files, c.expected.files);
        EXPECT_EQ(got.output, c.expected.output);
        EXPECT_EQ(got.encoding, c.expected.encoding);
        EXPECT_EQ(got.wide_ambiguous, c.expected.wide_ambiguous);
        EXPECT_EQ(got.error, c.expected.error);
    }
}

// getopt_long keeps its state between calls, and may reorder what it is
// given: a parse must neither see an earlier one nor change the caller's words.
TEST(CommandLine, ParsesAfreshAndLeavesTheWordsAlone) {
    // The error falls inside a cluster: u is taken and x refused, which leaves getopt_long in the
    // middle of a word, the state most likely to leak into the next call.
    const std::vector<const char*> first = {"bindlist", "a.ucf", "-ux"};
    EXPECT_EQ(parse_command_line(first).action, Action::usage_error);
    // The option stands between two files, the order in which getopt_long would move words about.
    const std::vector<const char*> args = {"bindlist", "a.ucf", "-u", "b.ucf"};
    const std::vector<const char*> before = args;
    const Settings got = parse_command_line(args);
    EXPECT_EQ(got.action, Action::list);
    EXPECT_EQ(got.files, (std::vector<std::string>{"a.ucf", "b.ucf"}));
    // Compares the pointers, not the text behind them, so even two words that had changed places
    // would show.
    EXPECT_EQ(args, before);
}

}  // namespace
}  // namespace bindlist
