// Turns the command line into one settings value.
#include "run/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/outputs.hpp"
#include "run/messages.hpp"
#include "sources/sources.hpp"
#include "text/ascii.hpp"
#include "text/language.hpp"

namespace bindlist {

namespace {

// Options that only have a long form; an output's own option is
// kOutputOption plus the output's row.
constexpr int kSjis = 256;
constexpr int kWideAmbiguous = 257;
constexpr int kComplete = 258;
constexpr int kOutputOption = 512;
// More threads than this only wait on the disk.
constexpr unsigned kMostJobs = 256;

// The leading "-" hands each file back in its place ("\1"), so that options
// may follow files whatever POSIXLY_CORRECT says; the ":" tells a missing
// argument from an unknown option.
constexpr const char* kShortOptions = "-:uf:vhVrRj:";

constexpr std::array<option, 12> kCommonOptions{{
    {"jobs", required_argument, nullptr, 'j'},
    {"recursive", no_argument, nullptr, 'r'},
    {"dereference-recursive", no_argument, nullptr, 'R'},  // as grep spells it
    {"utf-8", no_argument, nullptr, 'u'},
    {"utf8", no_argument, nullptr, 'u'},  // as iconv and others spell it
    {"sjis", no_argument, nullptr, kSjis},
    {"format", required_argument, nullptr, 'f'},
    {"wide-ambiguous", no_argument, nullptr, kWideAmbiguous},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"complete", required_argument, nullptr, kComplete},
}};

// The common options, then each output's own, then the end of the table.
// An option's name is a literal of the outputs' table, so it ends in NUL.
std::vector<option> long_options() {
    std::vector<option> options(kCommonOptions.begin(), kCommonOptions.end());
    const std::span<const Output> outputs = all_outputs();
    for (std::size_t row = 0; row < outputs.size(); ++row) {
        if (!outputs[row].file_option.empty()) {
            options.push_back({outputs[row].file_option.data(), required_argument, nullptr,
                               kOutputOption + static_cast<int>(row)});
        }
    }
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

bool is_option_word(std::string_view word) {
    return word.size() > 1 && word[0] == '-';
}

// The word getopt_long has just passed, without any "=value".
std::string last_word(std::span<char* const> words) {
    if (optind < 1 || optind > static_cast<int>(words.size())) {
        return quoted_ascii("?");
    }
    const std::string_view word = words[static_cast<std::size_t>(optind - 1)];
    return quoted_ascii(word.substr(0, word.find('=')));
}

std::string short_word(int option) {
    return quoted_ascii(std::string("-") + static_cast<char>(option));
}

bool is_ours(std::span<const option> options, int value) {
    return std::any_of(options.begin(), options.end(),
                       [value](const option& entry) { return entry.name != nullptr && entry.val == value; });
}

bool has_value(std::span<char* const> words) {
    return std::string_view(words[static_cast<std::size_t>(optind - 1)]).find('=') != std::string_view::npos;
}

bool passed_long_option(std::span<char* const> words) {
    return optind >= 1 && optind <= static_cast<int>(words.size()) &&
           std::string_view(words[static_cast<std::size_t>(optind - 1)]).substr(0, 2) == "--";
}

Settings usage_error(Settings settings, std::string error) {
    settings.action = Action::usage_error;
    settings.error = std::move(error);
    return settings;
}

Settings parse_dos_call(std::span<const char* const> args) {
    Settings settings;
    // A Windows program's word for its help: no DOS file has that name.
    if (args.size() == 2 && std::string_view(args[1]) == "/?") {
        settings.kind = CallKind::modern;
        settings.action = Action::help;
        return settings;
    }
    if (args.size() == 2) {
        settings.files.emplace_back(args[1]);
    } else {
        settings.action = Action::usage;
    }
    return settings;
}

// What is wrong with the option getopt_long has just refused.
std::string refused_option(int got, std::span<char* const> given, std::span<const option> options) {
    if (got == ':') {
        // Some C libraries say so of --help=x too; only the last word can
        // lack its value.
        if (passed_long_option(given) && has_value(given)) {
            return tr_format("option %s takes no value", {last_word(given)});
        }
        return tr_format("option %s needs a value", {passed_long_option(given) ? last_word(given) : short_word(optopt)});
    }
    if (optopt == 0) {
        return tr_format("unknown option %s", {last_word(given)});
    }
    if (is_ours(options, optopt)) {  // --help=x and the like
        return tr_format("option %s takes no value", {last_word(given)});
    }
    return tr_format("unknown option %s", {short_word(optopt)});
}

// What is wrong with the files for the format and its option; empty where
// nothing is.
std::string wrong_files(const Settings& settings) {
    if (settings.encoding == EncodingChoice::sjis && settings.output->utf8_by_standard) {
        return tr_format("'--sjis' does not go with '-f %s', which is always UTF-8", {settings.output->name});
    }
    if (settings.files.empty()) {
        return std::string(tr("no file given"));
    }
    if (std::string wrong = count_error(settings, settings.files.size()); !wrong.empty()) {
        return wrong;
    }
    if (!settings.option_file) {
        return {};
    }
    const auto outputs = all_outputs();
    const Output& owner = *std::find_if(outputs.begin(), outputs.end(),
                                        [&settings](const Output& o) { return o.file_option == settings.option; });
    if (&owner != settings.output) {
        return tr_format("option '--%s' goes with '-f %s'", {settings.option, owner.name});
    }
    if (!owner.file_option_is.empty() && *settings.option_file == kStandardInput &&
        std::find(settings.files.begin(), settings.files.end(), kStandardInput) != settings.files.end()) {
        return tr_format("standard input cannot be both the file and %s", {tr(owner.file_option_is)});
    }
    return {};
}

Settings parse_modern_call(std::span<const char* const> args) {
    Settings settings;
    settings.kind = CallKind::modern;
    // getopt_long may reorder the words it is given: it gets a copy.
    std::vector<char*> words(args.size() + 1, nullptr);
    // getopt_long reads the words, and only moves the pointers of the copy.
    std::transform(args.begin(), args.end(), words.begin(), [](const char* arg) { return const_cast<char*>(arg); });
    const std::span<char* const> given(words.data(), args.size());

    const std::vector<option> options = long_options();
    const auto outputs = all_outputs();
    opterr = 0;  // its messages are not ours: each usage error is one line
    optind = 0;  // start afresh, whatever an earlier parse left
    for (int got = 0; (got = ::getopt_long(static_cast<int>(args.size()), words.data(), kShortOptions,
                                           options.data(), nullptr)) != -1;) {
        switch (got) {
        case 1:
            settings.files.emplace_back(optarg);
            break;
        case 'u':
            settings.encoding = EncodingChoice::utf8;
            break;
        case kSjis:
            settings.encoding = EncodingChoice::sjis;
            break;
        case kWideAmbiguous:
            settings.wide_ambiguous = true;
            break;
        case 'v':
            settings.verbose = true;
            break;
        case 'r':
            settings.recursive = true;
            break;
        case 'R':
            settings.recursive = true;
            settings.follow_links = true;
            break;
        case 'j': {
            const std::string_view number(optarg);
            unsigned jobs = 0;
            const bool digits = !number.empty() && number.size() <= 3 &&
                                std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits) {
                for (const char c : number) {
                    // cppcheck-suppress useStlAlgorithm
                    jobs = jobs * 10 + static_cast<unsigned>(c - '0');
                }
            }
            if (!digits || jobs == 0 || jobs > kMostJobs) {
                return usage_error(settings, tr_format("the number of jobs must be 1 to %s, not %s",
                                                       {std::to_string(kMostJobs), quoted_ascii(optarg)}));
            }
            settings.jobs = jobs;
            break;
        }
        case 'f':
            settings.output = find_output(optarg);
            if (settings.output == nullptr) {
                settings.output = &outputs.front();
                return usage_error(settings, tr_format("unknown format %s (%s)", {quoted_ascii(optarg), output_names(Words(current_language()))}));
            }
            break;
        case kComplete:
            // The shells' completion asks; nothing else is read.
            settings.action = Action::complete;
            settings.files = {optarg};
            return settings;
        case 'h':
        case 'V':
            // Like the GNU tools, the first of them ends the parse.
            settings.action = got == 'h' ? Action::help : Action::version;
            return settings;
        default:
            if (got >= kOutputOption && static_cast<std::size_t>(got - kOutputOption) < outputs.size()) {
                settings.option = outputs[static_cast<std::size_t>(got - kOutputOption)].file_option;
                settings.option_file = optarg;
                break;
            }
            return usage_error(settings, refused_option(got, given, options));
        }
    }
    // After "--" the words left are files, whatever they look like.
    for (auto index = static_cast<std::size_t>(optind); index < args.size(); ++index) {
        settings.files.emplace_back(words[index]);
    }
    if (std::string wrong = wrong_files(settings); !wrong.empty()) {
        return usage_error(settings, std::move(wrong));
    }
    return settings;
}

}  // namespace

std::string count_error(const Settings& settings, std::size_t count, std::string_view word,
                        std::span<const std::string> named) {
    const std::size_t wanted = settings.output->files;
    const bool found = !named.empty() || !word.empty();  // the entries, not the words, were counted
    // Words are counted before they are opened, as one may stand for more
    // files; a word that stands for none is the run's message, not this.
    if (wanted == 0 || count == wanted || (count < wanted && (wanted == 1 || !found))) {
        return {};
    }
    const std::string name = quoted_ascii(settings.output->name);
    std::string list;
    for (const std::string& one : named) {
        if (!list.empty()) {
            list += tr(", ");
        }
        list += one;
    }
    if (count > named.size()) {
        list = tr_format("%s and %s more", {list, std::to_string(count - named.size())});
    }
    if (wanted == 2) {
        if (!found) {
            return tr_format("format %s compares two files, and %s files are given", {name, std::to_string(count)});
        }
        if (count == 0) {
            return tr_format("format %s compares two files, and no file is found", {name});
        }
        if (count == 1) {
            return tr_format("format %s compares two files, and only one is found: %s", {name, list});
        }
        return tr_format("format %s compares two files, and %s are found: %s", {name, std::to_string(count), list});
    }
    if (!found) {
        return tr_format("format %s is one file's document, and %s files are given", {name, std::to_string(count)});
    }
    return tr_format("format %s is one file's document, and %s names %s files: %s",
                     {name, quoted_ascii(word), std::to_string(count), list});
}

Settings parse_command_line(std::span<const char* const> args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (is_option_word(args[i])) {
            return parse_modern_call(args);
        }
    }
    return parse_dos_call(args);
}

}  // namespace bindlist
