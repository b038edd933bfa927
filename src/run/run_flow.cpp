// Runs one call: its settings, its files through the facts to the output, its status.
#include "run/run_flow.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "facts/file_facts.hpp"
#include "outputs/outputs.hpp"
#include "outputs/renderer.hpp"
#include "run/command_line.hpp"
#include "run/messages.hpp"
#include "sources/host.hpp"
#include "sources/archive_source.hpp"
#include "sources/image_source.hpp"
#include "sources/sources.hpp"
#include "sources/read_ahead.hpp"
#include "sources/tree_source.hpp"
#include "text/ascii.hpp"
#include "text/cp932.hpp"
#include "text/language.hpp"
#include "text/locale_charset.hpp"
#include "text/utf8_text.hpp"
#include "outputs/file_name_text.hpp"

namespace bindlist {

namespace {

Encoding encoding_for(EncodingChoice choice, const ByteSink& sink) {
    switch (choice) {
    case EncodingChoice::utf8:
        return Encoding::utf8;
    case EncodingChoice::sjis:
        return Encoding::sjis;
    case EncodingChoice::automatic:
        break;
    }
    return sink.is_utf8_terminal() ? Encoding::utf8 : Encoding::sjis;
}

LineEnd line_end_for(Encoding encoding) {
    return encoding == Encoding::sjis ? LineEnd::crlf : LineEnd::lf;
}

TextForm text_form(Encoding encoding, bool wide_ambiguous) {
    if (encoding == Encoding::sjis) {
        return kDosForm;
    }
    return {Encoding::utf8, wide_ambiguous ? Measure::wide_columns : Measure::columns};
}

// Flushes both streams; a listing that did not reach standard output whole
// is a failure, whatever the run was about to report.
ExitStatus finish(TextWriter& out, TextWriter& err, Encoding err_encoding, ExitStatus status) {
    if (!out.flush()) {
        print_write_failed(err, err_encoding);
        status = ExitStatus::write_failed;
    }
    err.flush();
    return status;
}

// The worst outcome decides the status: a file that cannot be opened over a
// file without a key-definition line over a listed file.
ExitStatus worse(ExitStatus a, ExitStatus b) {
    auto rank = [](ExitStatus status) {
        return status == ExitStatus::cannot_open ? 2 : status == ExitStatus::no_key_line ? 1 : 0;
    };
    return rank(b) > rank(a) ? b : a;
}

// The encoding of the help and the usage errors, texts for today's
// systems: UTF-8 unless the DOS bytes are asked for.
Encoding text_encoding(const Settings& settings) {
    return settings.encoding == EncodingChoice::sjis ? Encoding::sjis : Encoding::utf8;
}

// The run's notes: after what standard output has had, on the error
// stream, in its encoding, each line naming the file.
class ErrorStreamNotes final : public Notes {
public:
    ErrorStreamNotes(TextWriter& out, TextWriter& err, Encoding encoding, bool verbose)
        : out_(out), err_(err), encoding_(encoding), verbose_(verbose) {}
    void details(const FileFacts& facts, std::span<const std::string> lines, std::string_view summary) override {
        if (!verbose_) {
            note(facts, summary);
            return;
        }
        for (const std::string& line : lines) {
            note(facts, line);
        }
    }
    void note(const FileFacts& facts, std::string_view text) override {
        out_.flush();
        err_.put("bindlist: ");
        err_.put(name_text(facts.name, encoding_));
        err_.put(": ");
        err_.put(encoding_ == Encoding::sjis ? to_cp932(text) : std::string(text));
        err_.put("\n");
        err_.flush();
    }

private:
    TextWriter& out_;
    TextWriter& err_;
    Encoding encoding_;
    bool verbose_;
};

// One entry: read into its facts, handed to the renderer, and its messages
// said; whether the run goes on. Image: whether its file is a disk image,
// where the DOS call's file was looked at for the hint.
bool list_facts(const Settings& settings, std::string_view word, const FileFacts& facts, bool image,
                Renderer& renderer, TextWriter& err, Encoding err_encoding, Notes& notes, ExitStatus& status) {
    status = worse(status, status_of(facts.scan));
    const bool go_on = renderer.file(facts);
    // A UTF-8 terminal hears more than DOS said: that a disk image was read
    // as DOS read any file, its raw bytes, and how its files are read, a
    // key line found there or not.
    const bool hint = settings.kind == CallKind::dos && err_encoding == Encoding::utf8 && image &&
                      facts.scan != ScanResult::cannot_open;
    // The DOS call says only what DOS said.
    if (!facts.listed()) {
        print_file_error(err, facts, err_encoding);
        if (hint) {
            print_image_hint(err, word, false);
        }
        // A folder named without -r: how it is read, where the messages
        // are today's (a modern call, or a UTF-8 terminal).
        if (!settings.recursive && facts.failure.is(Fault::system_error) &&
            facts.failure.error_number == static_cast<int>(std::errc::is_a_directory) &&
            (settings.kind == CallKind::modern || err_encoding == Encoding::utf8) && is_host_folder(std::string(word))) {
            print_folder_hint(err, word);
        }
        err.flush();
    } else if (hint) {
        print_image_hint(err, word, true);
        err.flush();
    } else if (settings.kind == CallKind::modern) {
        if (!facts.not_hexadecimal.empty()) {
            notes.note(facts, not_hexadecimal_text(facts.not_hexadecimal));
        }
        if (!facts.past_line_end.empty()) {
            notes.note(facts, past_line_end_text(facts.past_line_end));
        }
    }
    return go_on;
}

// The threads that read a tree for -r: as many as asked, else one a core.
unsigned jobs_of(const Settings& settings) {
    if (settings.jobs != 0) {
        return settings.jobs;
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

// A word of the command line as one part: opened as its turn comes.
class WordPart final : public Part {
public:
    WordPart(std::string word, bool dos_call, bool look) : word_(std::move(word)), dos_call_(dos_call), look_(look) {}
    PartEntries open() override {
        return dos_call_ ? open_dos_word(host::system(), word_, look_) : PartEntries(open_word(word_, false));
    }

private:
    std::string word_;
    bool dos_call_;
    bool look_;  // a DOS call's file looked at as a disk image, for the hint
};

// What a word stands for, in parts: with -r, a folder is the walk of its
// tree, a part for each file; any other word is one part. A DOS call's
// file is looked at as a disk image where look asks.
std::unique_ptr<Parts> parts_of(const Settings& settings, const std::string& word, bool tree, bool look = false) {
    if (tree) {
        return tree_parts(host::system(), word, settings.follow_links);
    }
    return one_part(std::make_unique<WordPart>(word, settings.kind == CallKind::dos, look));
}

// The line a walk of folders (-r) keeps on a terminal's error stream while
// the listing goes elsewhere: how far it has come, redrawn in place at
// most ten times a second, and wiped before a message and at the end. It
// fits the terminal, a column short of its width, so that it never wraps:
// a wrapped line cannot be drawn over in place.
class ProgressLine {
public:
    // columns: the terminal's, 0 where it does not say (80 then).
    ProgressLine(TextWriter& err, Encoding encoding, bool shown, std::size_t columns)
        : err_(err), encoding_(encoding), shown_(shown), room_((columns != 0 ? columns : 80) - 1) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { wipe(); }

    void show(const ReadAhead::Progress& progress) {
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || (width_ != 0 && now - drawn_ < std::chrono::milliseconds(100))) {
            return;
        }
        drawn_ = now;
        // Ambiguous characters as wide, so that no terminal wraps it.
        const std::string line(cut_to_width(
            "bindlist: " + progress_text(progress.files, progress.images, progress.found), room_, AmbiguousWidth::wide));
        const std::size_t width = display_width(line, AmbiguousWidth::wide);
        std::string drawn(1, '\r');
        drawn += encoding_ == Encoding::sjis ? to_cp932(line) : line;
        drawn.append(width < width_ ? width_ - width : 0, ' ');  // over what the last line left
        err_.put(drawn);
        err_.flush();
        width_ = std::max(width, width_);
    }
    void wipe() {
        if (width_ != 0) {
            std::string blank(1, '\r');
            blank.append(width_, ' ');
            blank += '\r';
            err_.put(blank);
            err_.flush();
            width_ = 0;
        }
    }

private:
    TextWriter& err_;
    Encoding encoding_;
    bool shown_;
    std::size_t room_;       // the columns the line may take
    std::size_t width_ = 0;  // of the line on the screen; 0: none
    std::chrono::steady_clock::time_point drawn_;
};

// An entry a document's words were counted for, kept to be listed, with
// the word that named it.
struct Kept {
    std::string word;
    std::unique_ptr<InputSource> input;
};

// The files a document of one file or of two is made of: the entries of
// its words, counted, as a word that names several is the usage error
// that several words are; and the option's file and the file listed told
// apart by what was opened, not by how they were named (standard input as
// /dev/stdin is standard input still). The usage error's text, or none;
// the entries counted for, kept.
std::string check_counted(const Settings& settings, const InputSource* option_file, std::vector<Kept>& kept,
                          std::vector<LeftOut>& left_out) {
    const std::size_t wanted = settings.output->files;
    constexpr std::size_t kNamed = 8;
    std::vector<std::string> named;
    std::size_t count = 0;
    for (const std::string& word : settings.files) {
        const std::unique_ptr<Entries> entries =
            entries_of(parts_of(settings, word, settings.recursive && is_host_folder(word)), left_out);
        // The first few entries, as one can name each alone: in the whole
        // image by its place, else by its path.
        const std::optional<ImageWord> image = image_word(word);
        const bool placed = image && names_whole_image(*image);
        std::size_t number = 0;
        const auto name_of = [&](const InputSource& input) {
            const FileName* name = input.name();
            if (name == nullptr || !name->stored) {
                return name != nullptr ? quoted_ascii(name->typed) : quoted_ascii(word);
            }
            if (placed) {
                return image->image + "::*" + std::to_string(number) + " (" + inside_text(*name->stored) + ")";
            }
            return name_text(*name, NameForm::shown);
        };
        while (std::unique_ptr<InputSource> entry = entries->next()) {
            ++number;
            if (++count <= kNamed) {
                named.push_back(name_of(*entry));
            }
            if (kept.size() < wanted) {
                kept.push_back({word, std::move(entry)});
            }
        }
    }
    const std::string_view word = settings.files.size() == 1 ? std::string_view(settings.files.front()) : "";
    if (std::string wrong = count_error(settings, count, word, named); !wrong.empty()) {
        return wrong;
    }
    const std::optional<FileIdentity> same = option_file != nullptr ? option_file->identity() : std::nullopt;
    if (same && !kept.empty() && kept.front().input->identity() == same) {
        return tr_format("the file and %s are one file", {tr(settings.output->file_option_is)});
    }
    return {};
}

// Each word's facts, entry by entry, handed to the renderer in turn, in
// one loop whatever the word names: a folder's tree (-r) read ahead by
// the jobs asked for, any other word as its turn comes. Once standard
// output has failed, nothing more is opened.
ExitStatus list_files(const Settings& settings, Renderer& renderer, TextWriter& err, Encoding err_encoding,
                      Notes& notes, const InputSource* option_file, bool progress, std::size_t columns) {
    ExitStatus status = ExitStatus::ok;
    std::vector<LeftOut> left_out;
    std::vector<Kept> kept;
    if (settings.output->files != 0) {
        if (const std::string wrong = check_counted(settings, option_file, kept, left_out); !wrong.empty()) {
            print_usage_error(err, wrong, text_encoding(settings));
            return ExitStatus::usage_error;
        }
    }
    // The words, or the entries a document's words were counted for.
    std::vector<std::string> words;
    if (kept.empty()) {
        words = settings.files;
    }
    std::transform(kept.begin(), kept.end(), std::back_inserter(words), [](const Kept& one) { return one.word; });
    renderer.begin();
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::string& word = words[index];
        const bool counted = !kept.empty();
        const bool tree = !counted && settings.recursive && is_host_folder(word);
        // A UTF-8 terminal hears more than DOS said: how a disk image is
        // read, where the DOS call's file is one.
        const bool look = settings.kind == CallKind::dos && err_encoding == Encoding::utf8;
        std::unique_ptr<Parts> parts = counted ? one_part(std::make_unique<OneEntry>(std::move(kept[index].input)))
                                               : parts_of(settings, word, tree, look);
        ReadAhead each(std::move(parts), word, tree ? jobs_of(settings) : 1, settings.output->own_bytes);
        ProgressLine line(err, err_encoding, progress && tree, columns);
        line.show(each.progress());
        while (const FileFacts* facts = each.next(left_out)) {
            if (!facts->listed() || !facts->not_hexadecimal.empty() || !facts->past_line_end.empty()) {
                line.wipe();  // a message follows
            }
            if (!list_facts(settings, word, *facts, each.progress().images != 0, renderer, err, err_encoding, notes,
                            status)) {
                return status;
            }
            line.show(each.progress());
        }
    }
    renderer.end();
    print_left_out(err, left_out, settings.verbose, err_encoding);
    return status;
}

// The character set of today's texts where they go to a file or a pipe,
// and whether their lines end as a Windows program's do (CR LF).
struct TextCharset {
    Charset charset = Charset::utf8;
    bool crlf = false;
};

// The character set the locale names, by the first of LC_ALL, LC_CTYPE
// and LANG that is set; where none is, on Windows, the code page its
// programs write in (Shift-JIS for 932, EUC-JP for 20932 and 51932), and
// their lines.
TextCharset locale_charset() {
    // NOLINTBEGIN(concurrency-mt-unsafe): read before any thread starts
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return {charset_of_locale(value), false};
        }
    }
    // NOLINTEND(concurrency-mt-unsafe)
    if (const std::optional<unsigned> code_page = host::text_code_page()) {
        const Charset charset = *code_page == 932                           ? Charset::shift_jis
                                : *code_page == 20932 || *code_page == 51932 ? Charset::euc_jp
                                                                             : Charset::utf8;
        return {charset, true};
    }
    return {};
}

ExitStatus run_call(const Settings& settings, ByteSink& out_sink, ByteSink& err_sink) {
    const Output* output = settings.output;
    // The help and version are written as UTF-8, in either language.
    const Encoding out_encoding = output->follows_terminal && settings.action == Action::list
                                      ? encoding_for(settings.encoding, out_sink)
                                      : Encoding::utf8;
    // A TSV or JSON call is one of today's scripts: its messages are UTF-8
    // too, unless the DOS bytes are asked for.
    const Encoding err_encoding = !output->follows_terminal && settings.encoding == EncodingChoice::automatic
                                      ? Encoding::utf8
                                      : encoding_for(settings.encoding, err_sink);
    // Today's texts (the help, the usage errors, a modern call's messages in
    // UTF-8) in the locale's own character set where it is Shift-JIS or
    // EUC-JP, or on Windows in its code page with its lines, to a file or
    // a pipe (a terminal that takes UTF-8 is given UTF-8); the listing and
    // the documents as their rules make them.
    const TextCharset texts = settings.kind == CallKind::modern && settings.encoding == EncodingChoice::automatic
                                  ? locale_charset()
                                  : TextCharset{};
    const auto texts_to = [&texts](const ByteSink& sink) {
        return sink.is_utf8_terminal() ? TextCharset{} : texts;
    };
    const bool help = settings.action == Action::help || settings.action == Action::version ||
                      settings.action == Action::complete;
    const Encoding err_text =
        settings.action == Action::usage_error ? text_encoding(settings) : err_encoding;
    const TextCharset out_texts = help ? texts_to(out_sink) : TextCharset{};
    const TextCharset err_texts = err_text == Encoding::utf8 ? texts_to(err_sink) : TextCharset{};
    CharsetSink out_text(out_sink, out_texts.charset);
    CharsetSink err_words(err_sink, err_texts.charset);
    TextWriter out(out_text, out_texts.crlf ? LineEnd::crlf : line_end_for(out_encoding));
    // Usage errors are lines for today's systems (LF), whatever the
    // encoding, but where a Windows program's texts end theirs in CR LF.
    TextWriter err(err_words, err_texts.crlf                              ? LineEnd::crlf
                              : settings.action == Action::usage_error ? LineEnd::lf
                                                                       : line_end_for(err_encoding));

    switch (settings.action) {
    case Action::usage:
        show_usage(err, err_encoding);
        if (err_encoding == Encoding::utf8) {
            print_modern_hint(err);
        }
        return finish(out, err, err_encoding, ExitStatus::ok);
    case Action::usage_error:
        print_usage_error(err, settings.error, text_encoding(settings));
        return finish(out, err, err_encoding, ExitStatus::usage_error);
    case Action::help:
        print_help(out, text_encoding(settings));
        return finish(out, err, err_encoding, ExitStatus::ok);
    case Action::version:
        print_version(out);
        return finish(out, err, err_encoding, ExitStatus::ok);
    case Action::complete: {
        // In an archive, or in an image named on the host.
        std::vector<std::string> words = archive_completions(settings.files.front());
        if (words.empty()) {
            words = image_completions(settings.files.front());
        }
        if (words.empty()) {
            words = container_completions(settings.files.front());  // a disk image's name: its way in
        }
        for (const std::string& word : words) {
            out.put(word);
            out.put("\n");
        }
        return finish(out, err, err_encoding, ExitStatus::ok);
    }
    case Action::list:
        break;
    }
    // A file's own bytes are no text for a terminal, as gzip writes no
    // compressed data to one: they go to a file or a pipe.
    if (output->own_bytes && out_sink.is_terminal()) {
        print_usage_error(err,
                          tr_format("format %s writes the file's own bytes, which are not written to a terminal: "
                                    "redirect them (bindlist -f %s FILE > KEYS.UCF)",
                                    {quoted_ascii(output->name), std::string(output->name)}),
                          text_encoding(settings));
        return finish(out, err, err_encoding, ExitStatus::usage_error);
    }
    // The file the output's own option names is opened as any word is, and
    // read by the output, before any file is listed.
    std::unique_ptr<InputSource> option_file;
    if (settings.option_file && !output->file_option_is.empty()) {
        option_file = open_input(*settings.option_file);
    }
    ErrorStreamNotes notes(out, err, err_encoding, settings.verbose);
    std::string error;
    const Words words(current_language());
    const std::unique_ptr<Renderer> renderer =
        output->make({out, text_form(out_encoding, settings.wide_ambiguous), notes, words,
                      settings.option_file.value_or(std::string()), option_file.get(), out_sink.is_terminal(),
                      settings.option_file.has_value()},
                     error);
    if (!renderer) {
        print_usage_error(err, error, text_encoding(settings));
        return finish(out, err, err_encoding, ExitStatus::usage_error);
    }
    // A walk of folders shows how far it has come where the error stream is
    // a terminal and the listing goes to a file or a pipe.
    const bool progress = settings.recursive && err_sink.is_terminal() && !out_sink.is_terminal();
    const ExitStatus status =
        list_files(settings, *renderer, err, err_encoding, notes, option_file.get(), progress, err_sink.columns());
    // What the user at a terminal needs to know of an output saved without
    // its option (a Mozc keymap without a base replaces Mozc's own).
    if (!output->without_option.empty() && !settings.option_file && err_sink.is_terminal() &&
        !out_sink.is_terminal() && status == ExitStatus::ok) {
        out.flush();
        print_output_note(err, output->without_option, err_encoding);
    }
    return finish(out, err, err_encoding, status);
}

// The language the user reads: by the locale variables, as gettext reads
// them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; the node build sees node's,
// the page the browser's), else by the host's interface.
Language message_language() {
    // NOLINTBEGIN(concurrency-mt-unsafe): one thread
    const LocaleVariables variables{std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                    std::getenv("LANG")};
    // NOLINTEND(concurrency-mt-unsafe)
    if (locale_is_set(variables)) {
        return language_of_locale(variables);
    }
    return language_named(host::interface_locale()).value_or(Language::english);
}

}  // namespace

// A DOS call is a modern call's listing of one file with every setting left
// as it is: the same path through the program gives the same bytes.
// The modern calls speak the user's language; the DOS call, the DOS
// program's own.
ExitStatus run(std::span<const char* const> args, ByteSink& out, ByteSink& err) {
    set_language(message_language());
    const Settings settings = parse_command_line(args);
    if (settings.kind == CallKind::dos) {
        set_language(Language::dos);
    }
    return run_call(settings, out, err);
}

}  // namespace bindlist
