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

namespace bindlist {

namespace {

// Options that only have a long form; an output's own option is
// kOutputOption plus the output's row.
constexpr int kSjis = 256;
constexpr int kWideAmbiguous = 257;
constexpr int kOutputOption = 512;

// The leading "-" hands each file back in its place ("\1"), so that options
// may follow files whatever POSIXLY_CORRECT says; the ":" tells a missing
// argument from an unknown option.
constexpr const char* kShortOptions = "-:uf:hV";

constexpr std::array<option, 6> kCommonOptions{{
    {"utf-8", no_argument, nullptr, 'u'},
    {"sjis", no_argument, nullptr, kSjis},
    {"format", required_argument, nullptr, 'f'},
    {"wide-ambiguous", no_argument, nullptr, kWideAmbiguous},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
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
    if (args.size() == 2) {
        settings.files.emplace_back(args[1]);
    } else {
        settings.action = Action::usage;
    }
    return settings;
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
    const Output* option_owner = nullptr;
    opterr = 0;  // its messages are not ours: each usage error is one line
    optind = 0;  // start afresh, whatever an earlier parse left
    for (;;) {
        const int got = ::getopt_long(static_cast<int>(args.size()), words.data(), kShortOptions,
                                      options.data(), nullptr);
        if (got == -1) {
            break;
        }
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

        case 'f': {
            const std::string_view format = optarg;
            if (find_output(format) == nullptr) {
                return usage_error(settings, "unknown format " + quoted_ascii(format) + " (" + output_names() + ")");
            }
            settings.format = format;
            break;
        }
        case 'h':
        case 'V':
            // Like the GNU tools, the first of them ends the parse.
            settings.action = got == 'h' ? Action::help : Action::version;
            return settings;
        case ':':
            // Some C libraries say so of --help=x too; only the last word
            // can lack its value.
            if (passed_long_option(given) && has_value(given)) {
                return usage_error(settings, "option " + last_word(given) + " takes no value");
            }
            return usage_error(settings, "option " + (passed_long_option(given) ? last_word(given) : short_word(optopt)) +
                                             " needs a value");
        default:
            if (got >= kOutputOption && static_cast<std::size_t>(got - kOutputOption) < all_outputs().size()) {
                option_owner = &all_outputs()[static_cast<std::size_t>(got - kOutputOption)];
                settings.option = option_owner->file_option;
                settings.option_file = optarg;
                break;
            }
            if (optopt == 0) {
                return usage_error(settings, "unknown option " + last_word(given));
            }
            if (is_ours(options, optopt)) {  // --help=x and the like
                return usage_error(settings, "option " + last_word(given) + " takes no value");
            }
            return usage_error(settings, "unknown option " + short_word(optopt));
        }
    }
    // After "--" the words left are files, whatever they look like.
    for (auto index = static_cast<std::size_t>(optind); index < args.size(); ++index) {
        settings.files.emplace_back(words[index]);
    }
    if (settings.files.empty()) {
        return usage_error(settings, "no file given");
    }
    if (find_output(settings.format)->one_file && settings.files.size() != 1) {
        return usage_error(settings, "format " + quoted_ascii(settings.format) + " is one file's document, and " +
                                         std::to_string(settings.files.size()) + " files are given");
    }
    if (option_owner != nullptr && option_owner != find_output(settings.format)) {
        return usage_error(settings, "option '--" + settings.option + "' goes with '-f " +
                                         std::string(option_owner->name) + "'");
    }
    if (option_owner != nullptr && *settings.option_file == kStandardInput &&
        std::find(settings.files.begin(), settings.files.end(), kStandardInput) != settings.files.end()) {
        return usage_error(settings,
                           "standard input cannot be both the file and " + std::string(option_owner->file_option_is));
    }
    return settings;
}

}  // namespace

Settings parse_command_line(std::span<const char* const> args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (is_option_word(args[i])) {
            return parse_modern_call(args);
        }
    }
    return parse_dos_call(args);
}

}  // namespace bindlist
