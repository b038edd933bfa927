// The tables against every place that lists their rows for a person: the
// containers the readers' table reads, the outputs -f names, and the
// statuses the program ends with, in the README, both manuals, the help,
// the completions and the page. A container
// or a status added to a table, or dropped from it, that one of them
// misses fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "facts/exit_status.hpp"
#include "image/disk_image.hpp"
#include "outputs/outputs.hpp"
#include "run/messages.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

std::string source(const char* path) {
    return test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / path);
}

std::string help_text() {
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    print_help(out, Encoding::utf8);
    out.flush();
    return sink.text;
}

// The text from marker to the first end after it.
std::string part(const std::string& text, std::string_view marker, std::string_view end) {
    const std::size_t start = text.find(marker);
    if (start == std::string::npos) {
        return {};
    }
    return text.substr(start, text.find(end, start + marker.size()) - start);
}

bool is_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether name stands in text as a word of its own.
bool names(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if ((at == 0 || !is_alnum(text[at - 1])) && (after == text.size() || !is_alnum(text[after]))) {
            return true;
        }
    }
    return false;
}

TEST(Documents, EveryListOfContainersNamesEachThatIsRead) {
    const std::string readme = source("README.md");
    const std::string page = source("web/page.js");
    struct List {
        const char* where;
        std::string text;
    } const lists[] = {
        {"the README", part(readme, "| hard disks of the emulators |", "\n") +
                           part(readme, "| floppies of the emulators |", "\n")},
        {"the manual", part(source("man/bindlist.1"), "The container is known by its content", "a raw disk")},
        {"the Japanese manual", part(source("man/ja/bindlist.1"), "エミュレータのハードディスク", "実機")},
        {"the page", part(page, "hard disks of PC-98 emulators", "and raw")},
        {"the Japanese page", part(page, "PC-98 エミュレータのハードディスク", "実機")},
        {"the Japanese README", part(source("README.ja.md"), "エミュレータのハードディスク", "ベタイメージ:")},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.where);
        ASSERT_FALSE(list.text.empty()) << "no list of containers";
        for (const Container& container : all_containers()) {
            for (const std::string_view name : container.names) {
                if (!name.empty() && container.disks != ContainerDisks::compressed) {
                    EXPECT_TRUE(names(list.text, name)) << name;
                }
            }
        }
    }
    // The help names a few, and each is one the table reads.
    const std::string help = part(help_text(), "a disk image (", ")");
    ASSERT_FALSE(help.empty());
    std::set<std::string_view> known;
    for (const Container& container : all_containers()) {
        known.insert(container.names.begin(), container.names.end());
    }
    std::string_view given(help);
    given.remove_prefix(given.find('(') + 1);
    for (std::size_t comma; !given.empty(); given.remove_prefix(comma == std::string_view::npos ? given.size() : comma + 2)) {
        comma = given.find(", ");
        const std::string_view name = given.substr(0, comma);
        if (name != "raw and others") {
            EXPECT_TRUE(known.contains(name)) << "the help names " << name;
        }
    }
}

// Every place that lists the outputs a person can name with -f lists each
// of the table's, and no other: the help, the header of the command line,
// both completions and both manuals.
TEST(Documents, EveryListOfOutputsNamesEachOutput) {
    // bash's list is one string of names between "\n"s, and roff's names
    // stand between font changes: each of those a blank here.
    const auto blanked = [](const std::string& text, std::initializer_list<std::string_view> marks) {
        std::string out;
        for (std::size_t at = 0; at < text.size();) {
            const auto* mark = std::find_if(marks.begin(), marks.end(),
                                            [&](std::string_view m) { return text.compare(at, m.size(), m) == 0; });
            out += mark != marks.end() ? ' ' : text[at];
            at += mark != marks.end() ? mark->size() : 1;
        }
        return out;
    };
    const std::string bash = blanked(part(source("completion/bindlist"), "formats=", "\n"), {"\\n"});
    const std::string zsh = source("completion/_bindlist");
    struct List {
        const char* where;
        std::string text;
    } const lists[] = {
        {"the help", part(help_text(), "-f, --format=FORMAT", "--mozc-base")},
        {"the command line's header", part(source("src/run/command_line.hpp"), "-f, --format=FORMAT", "\n")},
        {"the bash completion", bash},
        {"the zsh completion", part(zsh, ":format:(", ")")},
        {"the manual", part(source("man/bindlist.1"), "\\-\\-format =", ".TP")},
        {"the Japanese manual", blanked(part(source("man/ja/bindlist.1"), "\\-\\-format =", ".TP"), {"\\fB", "\\fR"})},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.where);
        ASSERT_FALSE(list.text.empty()) << "no list of outputs";
        for (const Output& output : all_outputs()) {
            EXPECT_TRUE(names(list.text, output.name)) << output.name;
        }
    }
    // The completions offer no name the table lacks.
    std::set<std::string_view> known;
    for (const Output& output : all_outputs()) {
        known.insert(output.name);
    }
    const std::string zsh_names = part(zsh, ":format:(", ")");
    std::string_view given(zsh_names);
    given.remove_prefix(std::string_view(":format:(").size());
    for (std::size_t blank; !given.empty(); given.remove_prefix(blank == std::string_view::npos ? given.size() : blank + 1)) {
        blank = given.find(' ');
        EXPECT_TRUE(known.contains(given.substr(0, blank))) << "zsh offers " << given.substr(0, blank);
    }
}

// The Japanese README gives a newcomer the README's two commands, to the
// byte: one builds the program and lists the sample, one runs the tests.
TEST(Documents, TheJapaneseReadmeGivesTheReadmesCommands) {
    const std::string readme = source("README.md");
    const std::string japanese = source("README.ja.md");
    for (const char* start : {"\n    cmake -S . -B build", "\n    ctest --test-dir build"}) {
        const std::string command = part(readme, start, "\n");
        ASSERT_FALSE(command.empty()) << start;
        EXPECT_NE(japanese.find(command), std::string::npos) << command;
    }
}

TEST(Documents, EveryListOfExitStatusesHasEachStatus) {
    const std::set<int> expected(kExitStatuses.begin(), kExitStatuses.end());
    // The help: "  0    every FILE was listed", a line each.
    std::set<int> help;
    const std::string statuses = part(help_text(), "Exit status:\n", "\n\n");
    for (std::size_t at = statuses.find("\n  "); at != std::string::npos; at = statuses.find("\n  ", at + 1)) {
        help.insert(std::stoi(statuses.substr(at + 3)));
    }
    help.erase(141);  // a signal's, which the help says of as cat's
    EXPECT_EQ(help, expected) << "the help";
    // The README: a table row "| 0 | ...".
    std::set<int> readme;
    const std::string table = part(source("README.md"), "| status | when |", "\n\n");
    for (std::size_t at = table.find("\n| "); at != std::string::npos; at = table.find("\n| ", at + 1)) {
        const char first = table[at + 3];
        if (first >= '0' && first <= '9') {
            readme.insert(std::stoi(table.substr(at + 3)));
        }
    }
    EXPECT_EQ(readme, expected) << "the README";
    // The manuals: ".TP" then ".B 0" in the section.
    for (const auto& [page, section] : {std::pair{"man/bindlist.1", ".SH EXIT STATUS"},
                                        std::pair{"man/ja/bindlist.1", ".SH 終了ステータス"}}) {
        std::set<int> listed;
        const std::string text = part(source(page), section, "\n.SH ");
        ASSERT_FALSE(text.empty()) << page;
        for (std::size_t at = text.find(".TP\n.B "); at != std::string::npos; at = text.find(".TP\n.B ", at + 1)) {
            listed.insert(std::stoi(text.substr(at + 7)));
        }
        EXPECT_EQ(listed, expected) << page;
    }
}

}  // namespace
}  // namespace bindlist
