// Each failure's words and code: a kind is worded once, in the run's
// language, every kind in both; the facts a kind names are in its words;
// the code is the same whatever the language.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "outputs/failure_text.hpp"
#include "test_support.hpp"
#include "text/language.hpp"

namespace bindlist {
namespace {

// Checks the words and the code a Failure gives, first for bare kinds and then for failures filled
// with facts. Each kind is worded in English and Japanese and the texts go into one set per
// language, so a missing translation or a shared wording shows up. Failures with facts, built by
// with() where a constructor does not take them, are compared with exact English strings and
// codes. The list of codes is then held against the two manual pages in the source tree. The tests
// share no state and can run in any order.
TEST(FailureText, EveryKindHasItsOwnWordsInEnglishAndJapanese) {
    std::set<std::string> english;
    std::set<std::string> japanese;
    // Number 0 is left out; Fault::none, which has neither words nor a code, is checked after the
    // loop.
    for (std::size_t i = 1; i < kFaults; ++i) {
        // The failure carries no facts, so two kinds can differ here only by their fixed words.
        const Failure failure(static_cast<Fault>(i));
        if (failure.is(Fault::no_key_line)) {
            continue;  // worded with its path, as the DOS message words it
        }
        SCOPED_TRACE(i);
        const std::string in_english = reason_text(failure, test::kEnglish);
        const std::string_view code = reason_code(failure);
        const std::string in_japanese = reason_text(failure, Words(Language::japanese));
        EXPECT_FALSE(in_english.empty());
        EXPECT_FALSE(code.empty());
        EXPECT_NE(in_japanese, in_english) << "no Japanese for: " << in_english;
        // insert().second is false when the set already holds the text, so the second of two kinds
        // with one wording fails. Codes get no such check, since kinds may share one:
        // no_such_volume and drive_letter both give "no-such-volume".
        EXPECT_TRUE(english.insert(in_english).second) << "two kinds say: " << in_english;
        EXPECT_TRUE(japanese.insert(in_japanese).second) << "two kinds say: " << in_japanese;
    }
    EXPECT_EQ(reason_text(Fault::none, test::kEnglish), "");
    EXPECT_EQ(reason_code(Fault::none), "");
}

// Makes a failure of the kind and passes it by reference to fill, which sets the fields that
// kind's words need, such as subject and count for no_such_entry.
Failure with(Fault fault, auto fill) {
    Failure failure(fault);
    fill(failure);
    return failure;
}

TEST(FailureText, AKindSaysTheFactsItNames) {
    struct Case {
        Failure failure;
        std::string english;
        std::string code;
    };
    // The Japanese checks below use cases[1] and cases[4] by position, so a new case belongs after
    // the fifth. A list of names is cut by its length: four names with a count of 9 show three and
    // "...", while three names with a count of 3 show all three and no dots.
    const Case cases[] = {
        {Fault::no_bpb, "its boot sector holds no valid BPB", "no-bpb"},
        {with(Fault::pc98_geometries_disagree, [](Failure& f) { f.shapes = {{8, 17, 512}, {8, 32, 512}}; }),
         "its PC-98 partition table fits geometries that disagree (8 heads of 17 sectors of 512 bytes, 8 heads of 32 "
         "sectors of 512 bytes)",
         "unknown-geometry"},
        {with(Fault::names_differ_in_case, [](Failure& f) { f.names = {"d/A.UCF", "d/a.UCF"}, f.count = 2; }),
         "names that differ only in letter case: d/A.UCF, d/a.UCF", "names-differ-in-case"},
        {with(Fault::names_differ_in_case, [](Failure& f) { f.names = {"A", "B", "C", "D"}, f.count = 9; }),
         "names that differ only in letter case: A, B, C, ...", "names-differ-in-case"},
        {with(Fault::no_such_entry, [](Failure& f) { f.subject = "9", f.count = 4; }),
         "the image has no entry 9; it has 4", "no-such-entry"},
        {Failure(Fault::no_such_volume, "02"), "the image has no volume 02", "no-such-volume"},
        {with(Fault::drive_letter, [](Failure& f) { f.subject = "B", f.names = {"1", "2"}; }),
         "an image's volumes are named by number, as IMAGE::N:PATH, not by drive letter B:; this one has 1, 2",
         "no-such-volume"},
        {Failure(Fault::no_fat_volume_in_image, "D88"), "no FAT volume is in the image (D88)", "no-fat-volume"},
        {with(Fault::no_fat_volume_in_image, [](Failure& f) { f.subject = "raw", f.within = Fault::no_bpb; }),
         "no FAT volume is in the image (raw): its boot sector holds no valid BPB", "no-fat-volume"},
        {Failure(Fault::image_named_as_file, "d.hdi"),
         "a disk image: name a file in it as d.hdi::PATH, or every environment file as d.hdi::", "disk-image"},
        // A name's control characters are shown, never sent to the terminal.
        {Failure(Fault::image_in_dos_call, "a\x1b[2Jb::X"),
         "disk images are read by the modern calls: bindlist -u a\xEF\xBF\xBD[2Jb::X", "disk-image"},
        {system_failure(ENOENT), "No such file or directory", "not-found"},
        {system_failure(ENOTDIR), "Not a directory", "not-a-directory"},
        {system_failure(EACCES), "Permission denied", "permission-denied"},
        {system_failure(EISDIR), "Is a directory", "is-a-directory"},
        {system_failure(ELOOP), "Too many levels of symbolic links", "symbolic-link-loop"},
        {system_failure(9999), "system error 9999", "system-error"},
        {with(Fault::windows_error, [](Failure& f) { f.error_number = 1117; }), "Windows error 1117", "system-error"},
        {with(Fault::names_differ_in_case, [](Failure& f) { f.names = {"A", "B", "C"}, f.count = 3; }),
         "names that differ only in letter case: A, B, C", "names-differ-in-case"},
        // A sector the disk could not read: the code says what went wrong with it.
        {with(Fault::file_on_unreadable_sector, [](Failure& f) { f.within = Fault::sector_data_crc_error; }),
         "the disk could not read a sector the file lies on: data CRC error", "data-crc-error"},
        {with(Fault::folder_on_unreadable_sector, [](Failure& f) { f.within = Fault::sector_id_crc_error; }),
         "the disk could not read a sector a folder lies on: ID CRC error", "id-crc-error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reason_text(c.failure, test::kEnglish), c.english);
        EXPECT_EQ(reason_code(c.failure), c.code) << c.english;
    }
    // The host's "not found" and a folder's in an image are one kind.
    EXPECT_TRUE(system_failure(ENOENT).is(Fault::not_found));
    const Words japanese(Language::japanese);
    // Only the number is looked for, not the sentence around it: the 8 heads of the geometries
    // here, and the entry 9 asked for in the next check.
    EXPECT_NE(reason_text(cases[1].failure, japanese).find("8"), std::string::npos);
    EXPECT_NE(reason_text(cases[4].failure, japanese).find("9"), std::string::npos);
}

// JSON's codes are a documented interface: each is in both manuals' list,
// and a manual lists no code the program does not give.
TEST(FailureText, BothManualsListEveryCode) {
    const std::vector<std::string_view> codes = reason_codes();
    // The set drops repeats, so equal sizes mean that reason_codes() gives each code once.
    const std::set<std::string_view> distinct(codes.begin(), codes.end());
    EXPECT_EQ(distinct.size(), codes.size());
    for (const char* page : {"man/bindlist.1", "man/ja/bindlist.1"}) {
        SCOPED_TRACE(page);
        const std::string manual = test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / page);
        std::set<std::string> listed;  // each ".B code" of the list, its hyphens unescaped
        // The entry for not-found marks the list in the page's source, where the hyphen is written
        // with a backslash. If it is renamed or taken out of the list, the test stops here.
        const std::size_t start = manual.find(".B not\\-found\n");
        ASSERT_NE(start, std::string::npos);
        // Steps back from the marker to a .TP, then goes from one .TP to the next until the first
        // .RE after the marker. An entry placed before the marker's own .TP would therefore not be
        // read. When no .TP is left, find gives npos, which is not below the .RE's place, and the
        // loop ends.
        for (std::size_t at = manual.rfind(".TP", start); at < manual.find(".RE", start);
             at = manual.find(".TP", at + 1)) {
            // The 3 skips ".B " itself, and the code runs to the end of that line.
            const std::size_t name = manual.find(".B ", at) + 3;
            std::string code = manual.substr(name, manual.find('\n', name) - name);
            // Each pass removes one backslash and keeps its hyphen, so "not\-found" becomes
            // "not-found"; the loop ends when no escaped hyphen is left.
            for (std::size_t dash; (dash = code.find("\\-")) != std::string::npos;) {
                code.erase(dash, 1);
            }
            listed.insert(code);
        }
        EXPECT_EQ(listed, std::set<std::string>(codes.begin(), codes.end()));
    }
}

}  // namespace
}  // namespace bindlist
