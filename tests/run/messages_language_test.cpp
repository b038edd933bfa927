// The modern calls speak the language the locale names, the DOS call the
// DOS program's own: a table of calls under LANG=ja_JP.UTF-8, under
// LC_MESSAGES=ja_JP.UTF-8 with LANG=C, and under LANG=C, on every target.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "expected_messages.hpp"
#include "run/messages.hpp"
#include "test_support.hpp"
#include "text/language.hpp"
#include "text/locale_charset.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {
namespace {

// Runs the command in process under chosen locale variables and checks which language and which
// bytes come out. Each Locale row pairs the values that run_under puts in place with the language
// to expect. The results are then judged in one of two ways: a table of calls looks for a telling
// fragment in one output stream, or a run is compared with a reference run of the same words,
// under Japanese UTF-8 for the character sets and under LANG=C for the DOS call and JSON. The
// progress line is checked without a run, by setting the language directly.
struct Locale {
    const char* what;
    const char* lc_messages;
    const char* lang;
    bool japanese;
};
// The order matters, because later tests use rows by index: row 0 as the Japanese locale and row 2
// as the LANG=C reference. The JSON test's documents follow the same order. Row 1 sets the two
// variables against each other: LC_MESSAGES outranks LANG for messages, so Japanese is expected
// although LANG is C.
constexpr Locale kLocales[] = {
    {"LANG=ja_JP.UTF-8", nullptr, "ja_JP.UTF-8", true},
    {"LC_MESSAGES=ja_JP.UTF-8 LANG=C", "ja_JP.UTF-8", "C", true},
    {"LANG=C", nullptr, "C", false},
};

// LC_ALL outranks the other variables and LC_CTYPE outranks LANG for the character set, so both
// are given null here, lest values from the developer's own shell decide the result. The four
// objects are named locals because they must live until run_in_process has returned; as unnamed
// temporaries each would end with its own statement, before the call.
test::InProcessRun run_under(const Locale& locale, std::vector<std::string> words) {
    const test::ScopedVariable lc_all("LC_ALL", nullptr);
    const test::ScopedVariable lc_ctype("LC_CTYPE", nullptr);
    const test::ScopedVariable lc_messages("LC_MESSAGES", locale.lc_messages);
    const test::ScopedVariable lang("LANG", locale.lang);
    return test::run_in_process(std::move(words));
}

std::string sample() {
    return test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF");
}

TEST(MessagesLanguage, TheModernCallsSpeakTheLocalesLanguage) {
    test::TempDir dir;
    const std::string keys = dir.write("KEYS.UCF", sample()).string();
    const std::string missing = (dir.path() / "missing.ucf").string();
    // A folder to walk, of a 7z that -r leaves out.
    std::filesystem::create_directories(dir.path() / "walk");
    // The file is the six signature bytes of a 7z and 100 NULs, 106 bytes in all, with no real
    // archive behind them. It is the one file under walk, which is why the -r call below expects a
    // count of exactly 1.
    dir.write("walk/x.7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(100, '\0'));
    const std::string walk = (dir.path() / "walk").string();
    const std::string image = (std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.HDI").string();
    // The expected texts are fragments, since a find decides the match: a row may give only the
    // telling part of a longer message. The table is built after the paths because several rows
    // have the temporary directory's path inside their words and their expected texts.
    struct Call {
        const char* what;
        std::vector<std::string> words;
        bool on_out;  // the text is on standard output, else on the error stream
        std::string japanese;
        std::string english;
    } const calls[] = {
        {"help", {"--help"}, true, "使い方: bindlist [オプション]... ファイル...\n", "Usage: bindlist [OPTION]... FILE...\n"},
        {"a usage error", {"-f", "xml", keys}, false, "bindlist: 不明な形式 'xml' です(list、tsv、json、files、diff、mozc、svg、ucf のいずれか)",
         "bindlist: unknown format 'xml' (list, tsv, json, files, diff, mozc, svg or ucf)"},
        {"the picture's legend", {"-f", "svg", keys}, true,
         "機能名の前の記号: S＝SHIFT、C＝CTRL、SC＝SHIFT+CTRL、G＝GRPH、GC＝GRPH+CTRL、SGC＝SHIFT+GRPH+CTRL、記号なし＝キーのみ",
         "Before a label: S: SHIFT, C: CTRL, SC: SHIFT+CTRL, G: GRPH, GC: GRPH+CTRL, SGC: SHIFT+GRPH+CTRL; none: the key alone"},
        {"a missing file", {"-u", missing}, false,
         "bindlist: " + missing + " を開けません(ファイルまたはディレクトリがありません)。\n",
         "bindlist: " + missing + ": cannot be opened: No such file or directory\n"},
        {"a folder without -r", {"-u", dir.path().string()}, false,
         "(ディレクトリです。-r を付けると、その下のすべての環境ファイル、ディスクイメージ、書庫を読みます。'bindlist -r -u " +
             dir.path().string() + "' のように指定してください)\n",
         "(a folder: -r reads every environment file, disk image and archive under it, as 'bindlist -r -u " +
             dir.path().string() + "')\n"},
        {"-v's line", {"-r", "-v", "-u", walk}, false, "x.7z: 7z 書庫です。先に展開してください(7z x)。\n",
         "x.7z: a 7z archive: unpack it first (7z x)\n"},
        {"-r's last line", {"-r", "-u", walk}, false,
         "圧縮したファイルと書庫 1 個は読みませんでした。先に展開してください(-v を付けると 1 つずつ表示します)。\n",
         "1 compressed file(s) and archive(s) left out: unpack them first. (-v names them)\n"},
        {"an image named as a file", {"-u", image}, false, "(ディスクイメージです。中のファイルは",
         ": a disk image: name a file in it as"},
        {"a path the image lacks", {"-u", image + "::NONE.UCF"}, false, "(ファイルまたはディレクトリがありません)",
         ": No such file or directory\n"},
        {"a Mozc note", {"-f", "mozc", keys}, false,
         "38 個の割り当てはキーマップに入れられませんでした(-v を付けると 1 つずつ表示します)",
         "38 bindings left out of the keymap"},
        {"each Mozc note", {"-v", "-f", "mozc", keys}, false,
         "(コード変換) [f.10]: キーマップに入れられません。Mozc にはコード入力がありません",
         "(コード変換) [f.10]: left out: Mozc has no code input"},
        {"a state by Mozc's own name", {"-v", "-f", "mozc", keys}, false,
         "[CTRL]+U: 変換前入力中(Composition)には割り当てられません。Ctrl u は機能 3 (ひらがな(後)変換)が使っています",
         "[CTRL]+U: left out of Composition, where Ctrl u is function 3 (ひらがな(後)変換)'s"},
    };
    for (const Locale& locale : kLocales) {
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(locale.what) + ": " + call.what);
            const test::InProcessRun got = run_under(locale, call.words);
            // Only the stream the row names is searched, so a message printed on the other one
            // fails the row.
            const std::string& text = call.on_out ? got.out : got.err;
            const std::string& expected = locale.japanese ? call.japanese : call.english;
            EXPECT_NE(text.find(expected), std::string::npos) << text.substr(0, 300);
        }
    }
}

// Under a Japanese locale in Shift-JIS or EUC-JP the help, the usage
// errors and a modern call's messages are in the locale's own bytes; the
// listing with -u, and every document, stay UTF-8.
TEST(MessagesLanguage, TodaysTextsAreInTheLocalesCharacterSet) {
    test::TempDir dir;
    const std::string keys = dir.write("KEYS.UCF", sample()).string();
    const std::string missing = (dir.path() / "missing.ucf").string();
    // A folder to walk, of a 7z that -r leaves out.
    std::filesystem::create_directories(dir.path() / "walk");
    dir.write("walk/x.7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(100, '\0'));
    const std::string walk = (dir.path() / "walk").string();
    // This run gives the expected text for both character sets, so the Japanese wording is not
    // repeated here: a change of wording needs no change in this test.
    const Locale utf8{"LANG=ja_JP.UTF-8", nullptr, "ja_JP.UTF-8", true};
    for (const auto& [name, charset] : {std::pair{"ja_JP.SJIS", Charset::shift_jis}, std::pair{"ja_JP.eucJP", Charset::euc_jp}}) {
        const Locale locale{name, nullptr, name, true};
        SCOPED_TRACE(name);
        // The first element spells out its type because the loop deduces the list's element type
        // from it; the bare braces after it then convert to the same vector type.
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"--help"}, {"-f", "xml", keys}, {"-f", "tsv", missing, keys}, {"-f", "mozc", keys}}) {
            const test::InProcessRun want = run_under(utf8, words);
            const test::InProcessRun got = run_under(locale, words);
            // Standard output is converted for the help alone. The other three calls print a
            // document there, whose bytes must equal the UTF-8 run's unchanged, while the error
            // stream is converted for all four.
            const bool help = words.front() == "--help";
            EXPECT_EQ(test::dump(got.out), test::dump(help ? in_charset(want.out, charset) : want.out)) << words.front();
            EXPECT_EQ(test::dump(got.err), test::dump(in_charset(want.err, charset))) << words.back();
        }
        const test::InProcessRun listing = run_under(locale, {"-u", missing, keys});
        EXPECT_EQ(listing.out, run_under(utf8, {"-u", missing, keys}).out);
        EXPECT_NE(listing.err.find("bindlist: "), std::string::npos) << "-u keeps the messages UTF-8 too";
    }
}

// The DOS call's bytes, its messages' included, are the same whatever the
// locale.
TEST(MessagesLanguage, TheDosCallKeepsItsOwnBytesUnderEveryLocale) {
    test::TempDir dir;
    const std::string keys = dir.write("KEYS.UCF", sample()).string();
    const std::string plain = dir.write("PLAIN.UCF", "/DIC=A:\\X.DIC\r\n").string();
    const std::string missing = (dir.path() / "missing.ucf").string();
    // A folder to walk, of a 7z that -r leaves out.
    std::filesystem::create_directories(dir.path() / "walk");
    dir.write("walk/x.7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(100, '\0'));
    const std::string walk = (dir.path() / "walk").string();
    // None of these lists holds an option, which is what sets them apart from the modern calls
    // above. They cover a file with key bindings, one without, a missing one, no argument at all,
    // and two files at once.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{keys}, {plain}, {missing}, {}, {keys, plain}}) {
        // The LANG=C run is the reference, and the loop meets that locale again as its last row,
        // so two runs under the same locale must agree as well.
        const test::InProcessRun english = run_under(kLocales[2], words);
        for (const Locale& locale : kLocales) {
            SCOPED_TRACE(locale.what);
            const test::InProcessRun got = run_under(locale, words);
            EXPECT_EQ(test::dump(got.out), test::dump(english.out));
            EXPECT_EQ(test::dump(got.err), test::dump(english.err));
            EXPECT_EQ(got.status, english.status);
        }
    }
    // Comparing runs only shows that they agree, so this pins one message's whole text under a
    // Japanese locale. The path is expected in upper case.
    EXPECT_EQ(run_under(kLocales[0], {missing}).err, test::cannot_open(test::upper_cased(missing)));
}

// The walk's progress in short words, its counts in their places, so that
// it fits a narrow terminal in either language.
TEST(MessagesLanguage, TheProgressLineSaysItsCountsInShortWords) {
    // progress_text takes no language argument and uses the one last set, so each set_language
    // must come before the text it is meant for.
    set_language(Language::english);
    EXPECT_EQ(progress_text(5664, 12, 11329), "5664 looked at, 12 disk images, 11329 environment files");
    set_language(Language::japanese);
    EXPECT_EQ(progress_text(5664, 12, 11329), "5664 調べ、イメージ 12、環境ファイル 11329");
    // Leaves English set for whatever runs next in the process. A failed EXPECT does not return,
    // so this line is reached even then.
    set_language(Language::english);
}

// Every line of the Japanese help fits 80 columns.
TEST(MessagesLanguage, TheJapaneseHelpFitsATerminal) {
    const std::string help = run_under(kLocales[0], {"--help"}).out;
    // With an empty help the loop below would measure no line and the test would pass.
    ASSERT_FALSE(help.empty());
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        // Characters of ambiguous width are counted as wide, the worst case for a terminal. The
        // limit of 79 leaves the last of the 80 columns free.
        EXPECT_LE(display_width(line, AmbiguousWidth::wide), 79U) << line;
        start = end + 1;
    }
}

// A script reads JSON's "reason", which is the same in every language: the
// documents of one call under each locale differ in "error" alone.
TEST(MessagesLanguage, JsonDiffersByLanguageInItsErrorsAlone) {
    test::TempDir dir;
    const std::string image = (std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.HDI").string();
    // The order of the files fixes the indexes checked at the end: 0 is KEYS.UCF, 1 the missing
    // file, 2 PLAIN.UCF, 3 the bare image, 4 the image with an empty path after "::", and 5 a path
    // on volume 9. The words are built once, so each locale's run gets the same paths and the
    // documents can be compared whole.
    const std::vector<std::string> words = {"-f",
                                            "json",
                                            dir.write("KEYS.UCF", sample()).string(),
                                            (dir.path() / "missing.ucf").string(),
                                            dir.write("PLAIN.UCF", "/DIC=A\r\n").string(),
                                            image,
                                            image + "::",
                                            image + "::9:KEYS.UCF"};
    std::vector<nlohmann::json> documents;
    for (const Locale& locale : kLocales) {
        SCOPED_TRACE(locale.what);
        const test::InProcessRun got = run_under(locale, words);
        EXPECT_EQ(got.status, 255);
        nlohmann::json doc = nlohmann::json::parse(got.out);
        // Each named file has an entry, the unreadable ones included. An ASSERT leaves the test at
        // once, so the indexing after the loop never meets a short list.
        ASSERT_EQ(doc.size(), 6U);
        for (nlohmann::json& file : doc) {
            if (file.contains("error")) {
                EXPECT_FALSE(file["reason"].get<std::string>().empty()) << file;
                // Takes out the one member allowed to differ by language. "reason" stays in, so
                // the comparison below covers it too.
                file.erase("error");
            }
        }
        documents.push_back(std::move(doc));
    }
    // Two comparisons with the LANG=C document are enough to show that all three are equal, so the
    // reasons need checking in that one alone.
    EXPECT_EQ(documents[0], documents[2]);
    EXPECT_EQ(documents[1], documents[2]);
    EXPECT_EQ(documents[2][1]["reason"], "not-found");
    EXPECT_EQ(documents[2][2]["reason"], "no-key-line");
    EXPECT_EQ(documents[2][3]["reason"], "disk-image");
    EXPECT_EQ(documents[2][5]["reason"], "no-such-volume");
}

}  // namespace
}  // namespace bindlist
