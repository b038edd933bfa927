// The modern call's outputs from one decoded file: the UTF-8 listing in
// terminal columns, TSV and JSON, each checked against the listing's facts
// and not against a copy of an output; the terminal rule; and the DOS call's
// bytes, pinned over thousands of generated files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "expected_messages.hpp"
#include "facts/file_facts.hpp"
#include "generated_inputs.hpp"
#include "outputs/json_output.hpp"
#include "outputs/svg/svg_output.hpp"
#include "run/messages.hpp"
#include "outputs/list_output.hpp"
#include "run/run_flow.hpp"
#include "text/language.hpp"
#include "text/sjis_text.hpp"
#include "outputs/file_name_text.hpp"
#include "test_support.hpp"
#include "outputs/tsv_output.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {
namespace {

using test::dump;

using Ran = test::InProcessRun;

// Says which of the two streams the run takes for a terminal. The default is neither, so a test
// that gives no Terminals runs as if both streams were redirected.
struct Terminals {
    bool out = false;
    bool err = false;
};

// Every test but the one that calls run() directly drives the program through this. The words
// leave out the program name. The default of out_failing_from is the largest std::size_t, a point
// no output reaches, so standard output works unless a test passes a smaller number; 0 makes it
// fail from the start.
Ran run_words(std::vector<std::string> words, Terminals terminals = {},
              std::size_t out_failing_from = static_cast<std::size_t>(-1)) {
    return test::run_in_process(std::move(words), {terminals.out, terminals.err, out_failing_from});
}

// Built from the source directory fixed at build time, so the tests find the sample whatever
// directory they run in.
std::string sample_path() {
    return (std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples" / "SAMPLE.UCF").string();
}

// Keeps empty parts, and text that ends in the separator gives one last empty part: "a\nb\n"
// splits into "a", "b" and "". Empty text gives one empty part, not none. The line counts expected
// below therefore have 1 added, and an empty TSV field still counts as a field.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The row the listing shows for these fields, built from the layout's rules
// alone: the label padded to 32 columns, key name 1 padded to 24, key name 2.
std::string listing_row(int number, const std::string& function, const std::string& key1, const std::string& key2) {
    // The number stands right-aligned in three places: 7 gives "  7 : " and 124 gives "124 : ".
    // The subtraction is unsigned, so a number of four digits would wrap round to a huge count of
    // blanks; the functions stop at 124.
    std::string label = std::to_string(number);
    label = std::string(3 - label.size(), ' ') + label + " : " + function;
    // Pads by display columns, not by bytes: 変換 is 6 bytes in UTF-8 but 4 columns. Text as wide as
    // the field or wider gets no blank at all, and what follows moves right. Ambiguous characters
    // count one column, so the result matches only listings made without --wide-ambiguous.
    const auto padded = [](const std::string& text, std::size_t width) {
        const std::size_t columns = display_width(text, AmbiguousWidth::narrow);
        return text + std::string(columns < width ? width - columns : 0, ' ');
    };
    // A function without a key is an empty string for the caller, which is what a TSV field holds
    // and what the test makes of a JSON null; the listing shows the dash mark there.
    const auto shown = [](const std::string& key) { return key.empty() ? std::string(kDashMark) : key; };
    return padded(label, 32) + padded(shown(key1), 24) + shown(key2);
}

TEST(OutputFormats, Utf8ListingAlignsEveryRowInColumns) {
    // The facts are read here straight from the file's bytes, while the listings below come from
    // whole runs of the program, so each row is compared with what was decoded and not with other
    // printed text.
    const FileFacts facts = test::facts_of(sample_path(), test::read_file(sample_path()));
    ASSERT_EQ(facts.scan, ScanResult::found);
    struct Case {
        const char* what;
        std::vector<std::string> words;
        // Has to fit the words: the words choose how wide the program takes an arrow to be, and
        // the measure is how this test counts it. With a mismatch, rows with arrows would seem out
        // of line.
        Measure measure;
        Encoding encoding;
    };
    const Case cases[] = {
        {"UTF-8, arrows one column", {"-u", sample_path()}, Measure::columns, Encoding::utf8},
        {"UTF-8, arrows two columns", {"-u", "--wide-ambiguous", sample_path()}, Measure::wide_columns,
         Encoding::utf8},
        {"the DOS bytes, counted in bytes", {"--sjis", sample_path()}, Measure::bytes, Encoding::sjis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran got = run_words(c.words);
        ASSERT_EQ(got.status, 0) << dump(got.err);
        const bool crlf = c.encoding == Encoding::sjis;
        std::vector<std::string> lines = split(got.out, '\n');
        // Four header lines, one row for each of the 124 functions, and the empty part that split
        // gives after the last line end.
        ASSERT_EQ(lines.size(), 4U + 124U + 1U);
        EXPECT_EQ(lines.back(), "");
        lines.pop_back();
        for (std::string& line : lines) {
            // Checked in both directions: each line of the DOS bytes must end in CR, and no UTF-8
            // line may. It is an ASSERT so that pop_back below never meets an empty line.
            ASSERT_EQ(!line.empty() && line.back() == '\r', crlf) << dump(line);
            if (crlf) {
                line.pop_back();
            }
        }
        const auto width = [&](std::string_view text) { return text_width(text, c.measure); };
        // The bracket ends at column 79, or further on for a long path.
        EXPECT_GE(width(lines[0]), 79U);
        // Unlike the title, these three lines have exact widths, whatever the path is.
        EXPECT_EQ(width(lines[1]), 79U);
        EXPECT_EQ(width(lines[2]), 70U);
        EXPECT_EQ(width(lines[3]), 79U);
        for (const FunctionRow& row : facts.rows) {
            SCOPED_TRACE("function " + std::to_string(row.number));
            const std::string_view label = row.label(c.encoding);
            const std::string_view key_name1 = row.key1.in(c.encoding);
            const std::string_view key_name2 = row.key2.in(c.encoding);
            // Functions count from 1 and the header takes indexes 0 to 3, so function 1 is at
            // index 4 and function 124 at index 127.
            const std::string& line = lines[static_cast<std::size_t>(3 + row.number)];
            ASSERT_EQ(line.substr(0, label.size()), label);
            // Must hold before the subtraction below, which is unsigned: a line shorter than the
            // name would wrap round, and substr would throw.
            ASSERT_GE(line.size(), key_name2.size());
            EXPECT_EQ(line.substr(line.size() - key_name2.size()), key_name2);
            // Key name 2 is cut off by its length in bytes; the width of what is left is then the
            // column where the name starts.
            const std::string before_name2 = line.substr(0, line.size() - key_name2.size());
            // Key name 1 at column 32, key name 2 at 56 unless key name 1
            // is 24 wide or more.
            EXPECT_LE(width(label), 32U);
            // A key name 1 of 18 columns is filled up to 24, which puts key name 2 at 56; one of
            // 26 columns pushes it to 58.
            EXPECT_EQ(width(before_name2), 32 + std::max<std::size_t>(24, width(key_name1)));
            // The search starts past the label, so that the same characters inside a function's
            // name cannot be taken for the key.
            EXPECT_EQ(width(line.substr(0, line.find(key_name1, label.size()))), 32U);
        }
    }
}

TEST(OutputFormats, Utf8TitleEndsAtColumn79WhenThePathFits) {
    struct Case {
        const char* what;
        std::string path;
        Measure measure;
        std::size_t columns;
    };
    const std::string kana_path = "設定/キー.ucf";  // 13 columns
    // The sums behind the limits: the heading is ■ and eleven full-width characters, 23 columns,
    // or 24 with a wide ■. The bracket is the path plus 23: two for each of 〔 and 〕, two blanks
    // and 17 for the stamp. So 23 + 23 + 33 = 79 with a narrow ■ and 24 + 23 + 32 = 79 with a wide
    // one; each further column of path moves the end by one.
    const Case cases[] = {
        {"short path, ■ one column", "A.UCF", Measure::columns, 79},
        {"short path, ■ two columns", "A.UCF", Measure::wide_columns, 79},
        {"full-width characters count two", kana_path, Measure::columns, 79},
        {"the longest path that fits the DOS bytes", std::string(32, 'p'), Measure::columns, 79},
        {"a one-column ■ leaves room for one more", std::string(33, 'p'), Measure::columns, 79},
        {"one more pushes it one column", std::string(34, 'p'), Measure::columns, 80},
        {"a two-column ■ leaves no such room", std::string(33, 'p'), Measure::wide_columns, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::StringSink sink;
        TextWriter out(sink, LineEnd::lf);
        // Only the header is printed, from a path given as text, so no file of that name has to
        // exist.
        print_list_header(out, c.path, "94-03-07 09:02:10", {Encoding::utf8, c.measure});
        // The writer may still hold text back, so it is flushed before the sink is read; the other
        // tests that write to a sink keep the same order.
        ASSERT_TRUE(out.flush());
        const std::string title = sink.text.substr(0, sink.text.find('\n'));
        EXPECT_EQ(text_width(title, c.measure), c.columns) << title;
        // 22 is a count of bytes: two blanks, 17 for the stamp and three for 〕 in UTF-8.
        EXPECT_EQ(title.substr(title.size() - 22), "  94-03-07 09:02:10\xE3\x80\x95");  // ends in 〕
    }
}

// A file made for the tests: function 1 on [XFER] and [SPACE], function 124
// on [SHIFT]+[CTRL]+[↑] and nothing, function 40 on [CTRL]+\ and [CTRL]+_.
FileFacts made_facts(std::string_view typed, std::optional<DosDateTime> stamp = test::kSampleStamp) {
    // A slot is eight hexadecimal digits, four for each of two keys: two for the shift, two for
    // the code. FFFF means no key. The place of a slot is not its function's number: index 8
    // belongs to function 1, index 122 to function 124 and index 1 to function 40.
    std::vector<std::string> slots(160, "FFFFFFFF");
    // Shift 00 with code 60 is [XFER], shift 00 with code 20 is [SPACE].
    slots[8] = "00600020";
    slots[122] = "1565FFFF";
    slots[1] = "101C101F";
    // The slots go through the same parsing as a file's text, so the facts are decoded and not
    // filled in by hand.
    return test::facts_of(typed, test::key_line(slots), stamp);
}

// Gives the facts of a file that could not be read, without touching the disk: the input carries
// the failure in place of bytes, and read_facts takes it from there.
FileFacts failed_facts(std::string_view typed, Failure failure) {
    test::MemoryInput input(std::move(failure));
    return read_facts(typed, input);
}

// Runs a renderer through its whole life in the order it needs: begin, then file once for each of
// the facts, then end. The renderer must have been built on this same out, and out on this same
// sink, or the text returned would not be its own. It returns all the sink holds, so each document
// needs a fresh sink.
std::string rendered(Renderer&& renderer, test::StringSink& sink, TextWriter& out,
                     std::initializer_list<const FileFacts*> files) {
    renderer.begin();
    for (const FileFacts* facts : files) {
        renderer.file(*facts);
    }
    renderer.end();
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in a
    // function that returns void.
    EXPECT_TRUE(out.flush());
    return sink.text;
}

TEST(OutputFormats, TsvEscapesItsFieldsAndAgreesWithTheListing) {
    // Tab, LF, CR and backslash escaped; ESC, DEL and a C1 control (U+0085)
    // shown as U+FFFD, so that a name cannot drive a terminal.
    const FileFacts facts = made_facts("dir\\with\ttab\nand\r\x1B[31m\x7F\xC2\x85.ucf");
    const FileFacts missing = failed_facts("missing.ucf", Fault::not_found);
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    rendered(TsvRenderer(out), sink, out, {&facts, &missing});
    std::vector<std::string> lines = split(sink.text, '\n');
    // The heading, the 124 rows of the good file, and the empty part after the last line end.
    ASSERT_EQ(lines.size(), 1U + 124U + 1U) << "a file that failed gives no row";
    EXPECT_EQ(lines[0], "path\tnumber\tfunction\tkey1\tkey2\tshift1\tcode1\tshift2\tcode2");
    // A real backslash is doubled, while tab, LF and CR become a backslash and a letter. Only the
    // ESC byte is replaced, so "[31m" stays as plain text. The two bytes of U+0085 are one
    // character and give one U+FFFD.
    const std::string path = "dir\\\\with\\ttab\\nand\\r\uFFFD[31m\uFFFD\uFFFD.ucf";
    // The heading is at index 0, so the index of a row is also its function's number.
    EXPECT_EQ(lines[1], path + "\t1\t変換(次候補)１\t[XFER]\t[SPACE]\t00\t60\t00\t20");
    EXPECT_EQ(lines[124], path + "\t124\t画面カーソル上移動\t[SHIFT]+[CTRL]+[↑]\t\t15\t65\tFF\tFF");
    // Compared from the number on. The tabs of the path are escaped, so the first match of a tab,
    // 2 and a tab is the number field. A missing key is an empty name, but its shift and code are
    // still given as FF.
    EXPECT_EQ(lines[2].substr(lines[2].find("\t2\t")), "\t2\t変換(次候補)２\t\t\tFF\tFF\tFF\tFF");
    EXPECT_EQ(lines[40].substr(lines[40].find("\t40\t")), "\t40\t１文字削除(カーソル位置)\t[CTRL]+\\\\\t[CTRL]+_\t10\t1C\t10\t1F");
}

TEST(OutputFormats, JsonParsesBackAndMendsAPathThatIsNotUtf8) {
    // On the heap, as the run keeps facts: the node build's stack is small.
    const auto listed = std::make_unique<FileFacts>(made_facts("keys/\x83\x61.ucf"));
    const auto missing = std::make_unique<FileFacts>(failed_facts("missing.ucf", Fault::not_found));
    const auto unstamped = std::make_unique<FileFacts>(made_facts("-", std::nullopt));
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    rendered(JsonRenderer(out, test::kEnglish), sink, out, {listed.get(), missing.get(), unstamped.get()});
    ASSERT_EQ(sink.text.back(), '\n');
    const nlohmann::json doc = nlohmann::json::parse(sink.text);  // throws on anything but JSON
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), 3U);

    const nlohmann::json& first_file = doc[0];
    EXPECT_EQ(first_file["path"], "keys/\xEF\xBF\xBD" "a.ucf");
    EXPECT_EQ(first_file["modified"], "1994-03-07T09:02:10");
    ASSERT_EQ(first_file["functions"].size(), 124U);
    const nlohmann::json& first = first_file["functions"][0];
    EXPECT_EQ(first["number"], 1);
    EXPECT_EQ(first["name"], "変換(次候補)１");
    const nlohmann::json keys = nlohmann::json::parse(
        R"([{"name": "[XFER]", "shift": 0, "key": 96}, {"name": "[SPACE]", "shift": 0, "key": 32}])");
    EXPECT_EQ(first["keys"], keys);
    const nlohmann::json none = nlohmann::json::parse(R"({"name": null, "shift": 255, "key": 255})");
    EXPECT_EQ(first_file["functions"][123]["keys"][1], none);
    EXPECT_EQ(first_file["functions"][39]["keys"][0]["name"], "[CTRL]+\\");
    EXPECT_FALSE(first_file.contains("status"));

    const nlohmann::json failed = {{"path", "missing.ucf"},
                                   {"status", 255},
                                   {"reason", "not-found"},
                                   {"error", "missing.ucf: cannot be opened: No such file or directory"}};
    EXPECT_EQ(doc[1], failed);
    EXPECT_TRUE(doc[2]["modified"].is_null());
}

// A folder entry's stamp that is no date and time (tools leave all zeros,
// or all ones) is null in JSON, and the listing shows its words as they
// stand; the last day of February where it has one is a date.
TEST(OutputFormats, JsonGivesNullForAStampThatIsNoDate) {
    struct Case {
        DosDateTime words;
        const char* modified;  // nullptr for null
        const char* listing;
    } const cases[] = {
        {{0x0000, 0x0000}, nullptr, "80-00-00 00:00:00"},
        {{0xFFFF, 0xFFFF}, nullptr, "207-15-31 31:63:62"},
        {{0x1C5D, 0x0000}, nullptr, "94-02-29 00:00:00"},            // 1994 was no leap year
        {{0x305D, 0x0000}, "2004-02-29T00:00:00", "104-02-29 00:00:00"},  // 2004 was
        {{0x1C67, 0xBF7D}, "1994-03-07T23:59:58", "94-03-07 23:59:58"},
        {{0x1C67, 0xC000}, nullptr, "94-03-07 24:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        const FileFacts facts = test::facts_of("KEYS.UCF", test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) /
                                                                            "examples/SAMPLE.UCF"),
                                               c.words);
        EXPECT_EQ(stamp_text(facts.stamp, StampForm::listing).view(), c.listing);
        test::StringSink sink;
        TextWriter out(sink, LineEnd::lf);
        rendered(JsonRenderer(out, test::kEnglish), sink, out, {&facts});
        const nlohmann::json doc = nlohmann::json::parse(sink.text);
        if (c.modified == nullptr) {
            EXPECT_TRUE(doc[0]["modified"].is_null()) << doc[0]["modified"];
        } else {
            EXPECT_EQ(doc[0]["modified"], c.modified);
        }
    }
}

// A file without a key-definition line is a failure in the document, not a
// listing of 124 empty functions.
TEST(OutputFormats, JsonOfAFileWithoutAKeyLineIsItsStatusAndMessage) {
    const FileFacts plain = test::facts_of("plain.ucf", "/DIC=A\r\n");
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    const nlohmann::json doc = nlohmann::json::parse(rendered(JsonRenderer(out, test::kEnglish), sink, out, {&plain}));
    const nlohmann::json expected = {
        {{"path", "plain.ucf"}, {"status", 1}, {"reason", "no-key-line"}, {"error", "plain.ucf: no key-definition line (/KEY=..)"}}};
    EXPECT_EQ(doc, expected);
}

// A control character of a path shows as U+FFFD wherever a terminal may
// show the path: the UTF-8 title, the UTF-8 message and JSON's error.
TEST(OutputFormats, AControlCharacterOfAPathShowsAsReplacement) {
    const FileFacts listed = made_facts("e\x1B[31mx.ucf");
    const FileFacts missing = failed_facts("e\x1B[31mx.ucf", Fault::not_found);
    const std::string shown = "e\uFFFD[31mx.ucf";

    test::StringSink title;
    TextWriter title_out(title, LineEnd::lf);
    print_listing(title_out, listed, {Encoding::utf8, Measure::columns});
    ASSERT_TRUE(title_out.flush());
    const std::string title_line = title.text.substr(0, title.text.find('\n'));
    EXPECT_NE(title_line.find("〔" + shown + "  94-03-07 09:02:10〕"), std::string::npos) << title_line;
    EXPECT_EQ(title.text.find('\x1B'), std::string::npos);

    test::StringSink message;
    TextWriter message_out(message, LineEnd::lf);
    print_file_error(message_out, missing, Encoding::utf8);
    ASSERT_TRUE(message_out.flush());
    EXPECT_EQ(message.text, "bindlist: " + shown + ": cannot be opened: No such file or directory\n");

    test::StringSink json;
    TextWriter json_out(json, LineEnd::lf);
    const nlohmann::json doc = nlohmann::json::parse(rendered(JsonRenderer(json_out, test::kEnglish), json, json_out, {&missing}));
    EXPECT_EQ(doc[0]["error"], shown + ": cannot be opened: No such file or directory");
}

// A renderer words what it shows in the language it is given, whatever
// the process speaks: JSON's "error" and the picture's legend follow the
// Words the run hands them.
TEST(OutputFormats, ARendererSpeaksTheLanguageItIsGiven) {
    set_language(Language::english);
    const FileFacts missing = failed_facts("GONE.UCF", Failure(Fault::not_found));
    const Words japanese(Language::japanese);
    test::StringSink json;
    TextWriter json_out(json, LineEnd::lf);
    const nlohmann::json doc = nlohmann::json::parse(rendered(JsonRenderer(json_out, japanese), json, json_out, {&missing}));
    EXPECT_EQ(doc[0]["error"], "GONE.UCF を開けません(ファイルまたはディレクトリがありません)。");
    test::StringSink svg;
    TextWriter svg_out(svg, LineEnd::lf);
    const FileFacts sample = made_facts("KEYS.UCF");
    rendered(SvgRenderer(svg_out, japanese), svg, svg_out, {&sample});
    EXPECT_NE(svg.text.find(japanese.tr("Before a label: %s; none: the key alone").substr(0, 6)), std::string::npos);
    EXPECT_EQ(svg.text.find("Before a label"), std::string::npos);
}

// The document is laid out byte for byte as nlohmann::json's dump(2) lays
// out the same values, whatever its strings hold.
TEST(OutputFormats, JsonIsLaidOutAsNlohmannDumpsIt) {
    std::string every_control = "ctl";
    for (char c = 1; c < 0x20; ++c) {
        every_control += c;
    }
    // On the heap, as the run keeps facts: the node build's stack is small.
    const auto controls = std::make_unique<FileFacts>(made_facts(every_control + "\x7F\"quoted\"\\back.ucf"));
    const auto invalid = std::make_unique<FileFacts>(failed_facts("\xFF\xC3(.ucf", system_failure(EACCES)));
    const auto no_key = std::make_unique<FileFacts>(test::facts_of("plain.ucf", "/DIC=A\r\n"));
    struct Case {
        const char* what;
        std::initializer_list<const FileFacts*> files;
    };
    const Case cases[] = {
        {"no file at all", {}},
        {"one file", {controls.get()}},
        {"listed and failed files", {controls.get(), invalid.get(), no_key.get(), controls.get()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::StringSink sink;
        TextWriter out(sink, LineEnd::lf);
        const std::string text = rendered(JsonRenderer(out, test::kEnglish), sink, out, c.files);
        const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(text, doc.dump(2, ' ', false) + "\n");
    }
}

// Each file's object reaches the writer when its facts do, before the next
// file is read: the document never waits for the end of the run.
TEST(OutputFormats, JsonWritesEachFileAsItsFactsArrive) {
    const FileFacts facts = made_facts("a.ucf");
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    JsonRenderer json(out, test::kEnglish);
    json.begin();
    json.file(facts);
    ASSERT_TRUE(out.flush());
    const std::string after_one = sink.text;
    EXPECT_EQ(after_one.substr(0, 5), "[\n  {");
    EXPECT_EQ(after_one.substr(after_one.size() - 4), "\n  }") << "the first object is whole";
    json.file(facts);
    json.end();
    ASSERT_TRUE(out.flush());
    EXPECT_EQ(sink.text.substr(0, after_one.size()), after_one);
    EXPECT_EQ(nlohmann::json::parse(sink.text).size(), 2U);
}

// Writes generated files, each with a key-definition line among noise.
std::vector<std::string> generated_files(const test::TempDir& dir, int count, unsigned seed) {
    test::FileGenerator generator(seed);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string name = "gen" + std::to_string(i) + ".ucf";
        // The key-definition line comes first, ahead of the noise.
        dir.write(name, "/KEY=" + generator.slot_data() + "\r\n" + generator.file(), 763030931);
        paths.push_back((dir.path() / name).string());
    }
    return paths;
}

TEST(OutputFormats, TsvAndJsonAgreeWithTheListingForEveryFunction) {
    const test::TempDir dir;
    std::vector<std::string> files = generated_files(dir, 40, 77);
    files.push_back(sample_path());

    // The first word is the option and the files follow it, so replacing words[0] runs the same
    // files in the same order in another format.
    std::vector<std::string> words = {"-u"};
    words.insert(words.end(), files.begin(), files.end());
    const Ran listing = run_words(words);
    words[0] = "--format=tsv";
    const Ran tsv = run_words(words);
    words[0] = "--format=json";
    const Ran json = run_words(words);
    for (const Ran* ran : {&listing, &tsv, &json}) {
        ASSERT_EQ(ran->status, 0) << dump(ran->err);
        // Only the warnings of slots that are not hexadecimal, the same for each.
        for (const std::string& line : split(ran->err, '\n')) {
            EXPECT_TRUE(line.empty() || line.find("are not all hexadecimal digits") != std::string::npos ||
                        line.find("the key-definition line ends early") != std::string::npos)
                << line;
        }
        EXPECT_EQ(ran->err, listing.err);
    }

    // The listing rows of every file, in order, without the headers.
    std::vector<std::string> rows;
    for (const std::string& listed : split(listing.out, '\n')) {
        // A row has its number in columns 0 to 2, a blank at 3 and the colon at 4. The test of the
        // size keeps shorter lines from being read past their end.
        if (listed.size() > 4 && listed[3] == ' ' && listed[4] == ':') {
            rows.push_back(listed);
        }
    }
    // Guards the indexes used below, and would also show a header line taken for a row.
    ASSERT_EQ(rows.size(), files.size() * 124);

    const std::vector<std::string> tsv_lines = split(tsv.out, '\n');
    ASSERT_EQ(tsv_lines.size(), 1 + rows.size() + 1);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc.size(), files.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Tabs inside a field are escaped, so each tab found here parts two fields, and split
        // keeps the empty ones of missing keys.
        const std::vector<std::string> fields = split(tsv_lines[i + 1], '\t');
        ASSERT_EQ(fields.size(), 9U);
        // Each file gives exactly 124 rows, so row 130 belongs to file 1 and there to function 7:
        // 130 / 124 is 1, and 130 % 124 is 6, counted from 0.
        const std::size_t file = i / 124;
        std::string escaped_path;  // a Windows path's backslashes are doubled
        for (const char c : files[file]) {
            escaped_path += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
        EXPECT_EQ(fields[0], escaped_path);
        const int number = std::stoi(fields[1]);
        EXPECT_EQ(number, static_cast<int>(i % 124) + 1);
        EXPECT_EQ(listing_row(number, fields[2], fields[3], fields[4]), rows[i]) << "TSV row " << i;

        const nlohmann::json& function = doc[file]["functions"][i % 124];
        // A key that is not set has null for its name, from which get<std::string> would throw;
        // the empty string is what listing_row takes for no key.
        const auto name = [](const nlohmann::json& key) {
            return key["name"].is_null() ? std::string() : key["name"].get<std::string>();
        };
        EXPECT_EQ(listing_row(function["number"], function["name"], name(function["keys"][0]),
                              name(function["keys"][1])),
                  rows[i])
            << "JSON function " << i;
        // Turns one byte into two digits: 96 is 6 * 16 + 0 and gives "60". It holds for 0 to 255;
        // a larger value would index past the digits.
        const auto hex = [](int value) {
            static constexpr std::string_view kHex = "0123456789ABCDEF";
            return std::string{kHex[static_cast<std::size_t>(value >> 4)], kHex[static_cast<std::size_t>(value & 15)]};
        };
        // Joined, the four fields have the form of a slot of the file, such as "00600020".
        EXPECT_EQ(fields[5] + fields[6] + fields[7] + fields[8],
                  hex(function["keys"][0]["shift"]) + hex(function["keys"][0]["key"]) +
                      hex(function["keys"][1]["shift"]) + hex(function["keys"][1]["key"]));
    }
}

TEST(OutputFormats, SeveralFilesEndInTheWorstStatus) {
    const test::TempDir dir;
    const std::string good = dir.write("good.ucf", test::key_line_file(), 763030931).string();
    const std::string plain = dir.write("plain.ucf", "/DIC=A\r\n").string();
    const std::string missing = (dir.path() / "missing.ucf").string();
    const std::string no_key = "bindlist: " + plain + ": no key-definition line (/KEY=..)\n";
    const std::string cannot = "bindlist: " + missing + ": cannot be opened: No such file or directory\n";
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::size_t listings;
        std::string err;
        int status;
    };
    const Case cases[] = {
        {"two listings", {"-u", good, good}, 2, "", 0},
        {"a file without a key line", {"-u", good, plain, good}, 2, no_key, 1},
        {"a file that cannot be opened", {"-u", missing, good}, 1, cannot, 255},
        {"cannot open outranks no key line", {plain, "-u", missing}, 0, no_key + cannot, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran got = run_words(c.words);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.err, c.err);
        const std::vector<std::string> lines = split(got.out, '\n');
        const std::size_t expected_lines = c.listings == 0 ? 1 : c.listings * 128 + (c.listings - 1) + 1;
        EXPECT_EQ(lines.size(), expected_lines);
        if (c.listings == 2) {
            EXPECT_EQ(lines[128], "") << "one empty line between two listings";
            EXPECT_NE(lines[129].find(good), std::string::npos);
        }
    }

    // The DOS bytes for several files: each the DOS call's listing, with an
    // empty line between them, and the DOS messages.
    const Ran several = run_words({"--sjis", good, plain, good});
    const Ran dos = run_words({good});
    EXPECT_EQ(several.status, 1);
    EXPECT_EQ(dump(several.out), dump(dos.out + "\r\n" + dos.out));
    EXPECT_EQ(dump(several.err),
              dump("bindlist: " + test::upper_cased(plain) + ": no key-definition line (/KEY=..)\r\n"));

    // A standard output that fails is status 2, whatever else happened, and
    // ends the run: no file after it is opened (the missing one would say so).
    for (const char* format : {"list", "tsv", "json"}) {
        SCOPED_TRACE(format);
        const Ran failed = run_words({"-u", "-f", format, good, missing, good}, {}, 0);
        EXPECT_EQ(failed.status, 2);
        EXPECT_EQ(failed.err, "bindlist: standard output cannot be written\n");
    }
}

// Characters that are not hexadecimal digits are read as 0, as the DOS
// program read them; a modern call says which functions they touched, and
// the listing and the status stay as they are.
TEST(OutputFormats, AModernCallWarnsOfDigitsThatAreNotHexadecimal) {
    const test::TempDir dir;
    std::vector<std::string> slots(160, "FFFFFFFF");
    // The code "GG" is read as 00 while the shift before it stays, so the slot counts as
    // "0000FFFF".
    slots[0] = "00GGFFFF";   // function 39
    slots[8] = "0060002 ";   // function 1: a blank
    slots[11] = "zzzzzzzz";  // no function: never read
    const std::string odd = dir.write("odd.ucf", test::key_line(slots), 763030931).string();
    // The two odd slots get the digits they are read as. The slot at index 11 keeps its z's in
    // this file too, and yet no warning about this file is expected.
    slots[0] = "0000FFFF";
    slots[8] = "00600020";
    const std::string good = dir.write("good.ucf", test::key_line(slots), 763030931).string();
    // The functions are named in the order of their numbers and not of their slots: 39 has the
    // first slot but comes after 1.
    const std::string warning = "bindlist: " + odd + ": the keys of functions 1, 39 are not all hexadecimal digits, read as 0\n";
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::string err;
    };
    // The line holds just one slot, that of function 39. The other 123 functions lie past its end:
    // eight are named, and 115 more are counted.
    const std::string short_line = dir.write("short.ucf", "/KEY=00GG0060\r\n", 763030931).string();
    const Case cases[] = {
        {"a modern call", {"-u", odd, good}, warning},
        {"a line that ends early: its odd slot, and apart the slots past its end", {"-u", short_line},
         "bindlist: " + short_line + ": the keys of function 39 are not all hexadecimal digits, read as 0\n"
         "bindlist: " + short_line + ": the key-definition line ends early: the keys of functions 1, 2, 3, 4, 5, "
         "6, 7, 8 and 115 more past its end read as 0\n"},
        {"TSV", {"-f", "tsv", odd}, warning},
        {"the DOS bytes name the path as DOS shows it", {"--sjis", odd},
         "bindlist: " + test::upper_cased(odd) + ": the keys of functions 1, 39 are not all hexadecimal digits, read as 0\r\n"},
        {"a DOS call says only what DOS said", {odd}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran got = run_words(c.words);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(dump(got.err), dump(c.err));
    }
    // The listing is that of the same line with 0 in those places.
    const Ran odd_listing = run_words({"--sjis", odd});
    const Ran zero_listing = run_words({"--sjis", good});
    // Drops the title line, because the two files have different paths there.
    const auto rows = [](const std::string& out) { return out.substr(out.find("\r\n")); };
    std::string expected = rows(zero_listing.out);
    EXPECT_EQ(dump(rows(odd_listing.out)), dump(expected));
}

TEST(OutputFormats, EachStreamThatIsAUtf8TerminalGetsUtf8) {
    const test::TempDir dir;
    const std::string good = dir.write("good.ucf", test::key_line_file(), 763030931).string();
    const std::string missing = (dir.path() / "missing.ucf").string();
    const std::string kUtf8Title = "■ＡＴＯＫ８";
    const std::string kSjisTitle = "\x81\xA1\x82\x60\x82\x73\x82\x6E\x82\x6A\x82\x57";
    struct Case {
        const char* what;
        std::vector<std::string> words;
        Terminals terminals;
        std::string out_begins;  // "" for no output
        std::string err_begins;
        bool lf_only;
    };
    const Case cases[] = {
        {"DOS call to a UTF-8 terminal", {good}, {true, false}, kUtf8Title, "", true},
        {"DOS call to anything else", {good}, {false, true}, kSjisTitle, "", false},
        {"--sjis even to a terminal", {"--sjis", good}, {true, true}, kSjisTitle, "", false},
        {"-u wherever it goes", {"-u", good}, {false, false}, kUtf8Title, "", true},
        {"a message to a terminal", {missing}, {false, true}, "", "\nError : " + missing + " がオープン", true},
        {"a message elsewhere", {missing}, {true, false}, "", "\r\nError : " + test::upper_cased(missing), false},
        {"the usage text to a terminal", {}, {false, true}, "", "\nBINDLIST.EXE ver.1.0 -- ATOK8 のキー定義", true},
        {"TSV is UTF-8 even with --sjis", {"--sjis", "-f", "tsv", good}, {}, "path\tnumber", "", true},
        {"TSV's messages are UTF-8 wherever they go", {"-f", "tsv", missing, good}, {}, "path\tnumber",
         "bindlist: " + missing + ": cannot be opened: No such file or directory\n", true},
        {"so are JSON's", {"-f", "json", missing}, {}, "[\n  {", "bindlist: " + missing + ": cannot be opened", true},
        {"unless --sjis asks for the DOS bytes", {"--sjis", "-f", "tsv", missing}, {true, true}, "path\tnumber",
         "bindlist: " + test::upper_cased(missing) + ": cannot be opened\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran got = run_words(c.words, c.terminals);
        EXPECT_EQ(dump(got.out.substr(0, c.out_begins.size())), dump(c.out_begins));
        EXPECT_EQ(dump(got.err.substr(0, c.err_begins.size())), dump(c.err_begins));
        EXPECT_EQ(got.out.empty(), c.out_begins.empty());
        EXPECT_EQ(got.err.empty(), c.err_begins.empty());
        EXPECT_EQ((got.out + got.err).find('\r') == std::string::npos, c.lf_only);
    }
}

// With both streams on one file (>all 2>&1), each message stands after the
// listings written before it and before the ones after it.
TEST(OutputFormats, MessagesAndListingsKeepTheirOrderOnOneStream) {
    const test::TempDir dir;
    const std::string good = dir.write("good.ucf", test::key_line_file(), 763030931).string();
    const std::string missing = (dir.path() / "missing.ucf").string();
    const std::vector<std::string> words = {"bindlist", "-u", good, missing, good};
    std::vector<const char*> args;
    for (const std::string& word : words) {
        args.push_back(word.c_str());
    }
    test::StringSink both;
    EXPECT_EQ(run(args, both, both), ExitStatus::cannot_open);
    const std::size_t first = both.text.find("■ＡＴＯＫ８");
    const std::size_t message = both.text.find("bindlist: " + missing);
    const std::size_t second = both.text.find("■ＡＴＯＫ８", first + 1);
    ASSERT_NE(message, std::string::npos);
    EXPECT_LT(first, message);
    EXPECT_LT(message, second);
    EXPECT_NE(second, std::string::npos);
}

// A DOS call to a UTF-8 terminal counts ■ and the arrows one column wide:
// the whole title line, and a row with an arrow.
TEST(OutputFormats, ADosCallToAUtf8TerminalCountsTheArrowsOneColumn) {
    const test::TempDir dir;
    // The time given is 09:02:11 UTC, but a DOS stamp counts seconds in pairs, so the title
    // expected below shows 10.
    const std::string path = dir.write("a.ucf", test::read_file(sample_path()), 763030931).string();
    const Ran got = run_words({path}, {true, false});
    ASSERT_EQ(got.status, 0);
    const std::vector<std::string> lines = split(got.out, '\n');
    const std::string bracket = "〔" + path + "  94-03-07 09:02:10〕";
    // 23 is the heading: one column for ■ and two for each of its eleven full-width characters. A
    // long temporary path can take the line past 79, and then no blank is put in between.
    const std::size_t width = 23 + display_width(bracket, AmbiguousWidth::narrow);
    EXPECT_EQ(lines[0], "■ＡＴＯＫ８キー定義一覧" + std::string(width < 79 ? 79 - width : 0, ' ') + bracket);
    // The label is 6 + 9 * 2 = 24 columns and needs 8 blanks to reach 32. The key is 18 columns
    // with ↑ counted as one and needs 6 to fill 24; counted as two, the arrow would leave 5.
    EXPECT_EQ(lines[4 + 123], "124 : 画面カーソル上移動" + std::string(8, ' ') + "[SHIFT]+[CTRL]+[↑]" +
                                  std::string(6, ' ') + " -- ");
}

// Every DOS call gives the same bytes as before the modern command line: the
// outputs of 3,000 generated files, all but their title lines (the path and
// the local time), hashed and compared with the hashes the program gave
// then: each case's (tests/golden/dos_calls.fnv, a line a case), so that
// the first that differs is named, and all of them in one.
// BINDLIST_WRITE_GOLDEN=1 writes the file anew from this build.
TEST(OutputFormats, DosCallsGiveTheirBytesUnchanged) {
    const test::TempDir dir;
    // The hashes depend on this seed and on the order of the calls to the generator; one call more
    // or fewer changes every case after it.
    test::FileGenerator generator(20261220);
    constexpr std::uint64_t kBasis = 14695981039346656037ULL;  // FNV-1a
    const auto mix = [](std::uint64_t& hash, std::string_view bytes) {
        // The cast matters where char is signed: a byte such as 81 would become a negative number
        // and set all the upper bits of the hash.
        for (const char c : bytes) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    };
    const std::filesystem::path golden = std::filesystem::path(BINDLIST_SOURCE_DIR) / "tests/golden/dos_calls.fnv";
    // Only the presence of the variable counts, so any value turns writing on, even 0.
    const bool writing = std::getenv("BINDLIST_WRITE_GOLDEN") != nullptr;
    std::vector<std::string> expected;
    if (!writing) {
        const std::string text = test::read_file(golden);
        for (std::size_t start = 0; start < text.size();) {
            // On a last line without a line end this is npos; substr then takes the rest, and the
            // step below ends the loop.
            const std::size_t end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();  // a checkout that wrote CR LF
            }
            expected.push_back(std::move(line));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        // Has to hold before the loop, which reads expected by the number of the case.
        ASSERT_EQ(expected.size(), 3000U) << golden;
    }
    std::uint64_t hash = kBasis;
    std::string written;
    bool named = false;
    int listed = 0;
    for (int i = 0; i < 3000; ++i) {
        // Even cases are whole generated files, odd ones a key-definition line and nothing else.
        const bool file = i % 2 == 0;
        const std::string bytes = file ? generator.file() : "/KEY=" + generator.slot_data() + "\r\n";
        const std::string path = dir.write("gen.ucf", bytes).string();
        const Ran got = run_words({path});
        // The cut leaves the title's own line end in the hash. When there is no output at all, the
        // empty text is hashed from 0.
        const std::size_t title_end = got.out.find("\r\n");
        std::uint64_t one = kBasis;
        // The same bytes go into the hash of the whole run and into that of this case.
        for (std::uint64_t* h : {&hash, &one}) {
            mix(*h, std::to_string(got.status));
            mix(*h, got.out.substr(title_end == std::string::npos ? 0 : title_end));
            // "\r\nError : " is ten bytes, so the path starts at 10 and the first blank from there
            // on is the one after it. This needs a temporary path without blanks; otherwise part
            // of it would enter the hash.
            mix(*h, got.err.empty() ? "" : got.err.substr(got.err.find(' ', 10)));  // the message less its path
        }
        // Room for 16 digits and the closing zero. The zeros in front keep every line of the
        // golden file equally long.
        char line[24];
        std::snprintf(line, sizeof line, "%016llx", static_cast<unsigned long long>(one));
        written += std::string(line) + "\n";
        // Only the first case that differs is reported, so that one change does not bring up to
        // 3,000 messages.
        if (!writing && !named && expected[static_cast<std::size_t>(i)] != line) {
            named = true;
            ADD_FAILURE() << "case " << i << " (" << (file ? "a generated file" : "a key line alone") << ", "
                          << bytes.size() << " bytes, status " << got.status << ") differs; its first bytes: "
                          << dump(bytes.substr(0, 64));
        }
        listed += got.status == 0 ? 1 : 0;
    }
    if (writing) {
        // Opened as binary so that the line ends stay LF on Windows too.
        std::FILE* out = std::fopen(golden.string().c_str(), "wb");
        ASSERT_NE(out, nullptr) << golden;
        std::fwrite(written.data(), 1, written.size(), out);
        std::fclose(out);
    }
    // The odd cases are 1,500, so a larger number proves that some of the whole generated files
    // were listed too and that not all of those ended in an error.
    EXPECT_GT(listed, 1500);
    // Also checked when the golden file is being written. Writing it anew does not change this
    // number, so after an intended change of the bytes it has to be replaced here by hand.
    EXPECT_EQ(hash, 14871655119584247491ULL);
}

}  // namespace
}  // namespace bindlist
