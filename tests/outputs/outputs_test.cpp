// The outputs' table against every place that names its outputs for a
// person: the help, the manual, the bash completion and the page. A new
// output, or a renamed one, that one of them misses fails here.
#include "outputs/outputs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/messages.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

std::string source(const char* path) {
    return test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / path);
}

// The man page's form of an option: its hyphens escaped.
std::string roff(std::string_view word) {
    std::string text;
    for (const char c : word) {
        text += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    return text;
}

TEST(Outputs, EveryPlaceThatNamesTheOutputsNamesEachOfThem) {
    test::StringSink help_sink;
    TextWriter help_out(help_sink, LineEnd::lf);
    print_help(help_out, Encoding::utf8);
    help_out.flush();
    const std::string help = help_sink.text;
    const std::string manual = source("man/bindlist.1");
    const std::string completion = source("completion/bindlist");
    const std::string page = source("web/page.js");
    const std::string page_html = source("web/index.html");

    std::string formats;  // as the completion lists them
    for (const Output& output : all_outputs()) {
        const std::string name(output.name);
        SCOPED_TRACE(name);
        formats += (formats.empty() ? "" : "\\n") + name;
        EXPECT_NE(help.find("'" + name + "'"), std::string::npos) << "the help";
        EXPECT_TRUE(manual.find(".B " + name + "\n") != std::string::npos ||
                    manual.find(".BR " + name + " ,\n") != std::string::npos)
            << "the manual's -f";
        // The page's downloads: the listing's is the DOS bytes, every other
        // the program's own format.
        if (&output == &all_outputs().front()) {
            EXPECT_NE(page_html.find("class=\"dos\""), std::string::npos) << "the page";
        } else {
            EXPECT_NE(page.find("['-f', '" + name + "']"), std::string::npos) << "the page's script";
            EXPECT_NE(page_html.find("class=\"" + name + "\""), std::string::npos) << "the page";
        }
        if (!output.file_option.empty()) {
            const std::string option = "--" + std::string(output.file_option);
            EXPECT_NE(help.find(option + "="), std::string::npos) << "the help";
            EXPECT_NE(manual.find(".BR " + roff(option) + " ="), std::string::npos) << "the manual";
            EXPECT_NE(completion.find("\\n" + option + "=\\n"), std::string::npos) << "the completion";
        }
    }
    EXPECT_NE(completion.find("formats=$'" + formats + "'"), std::string::npos) << "the completion's formats";
}

}  // namespace
}  // namespace bindlist
