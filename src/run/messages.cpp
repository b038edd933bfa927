// The usage text, the messages, the help and the version.
#include "run/messages.hpp"

#include <array>
#include <string>

#include "outputs/failure_text.hpp"
#include "text/cp932.hpp"
#include "text/sjis_text.hpp"
#include "text/text_format.hpp"
#include "text/utf8_text.hpp"
#include "text/language.hpp"

// The version is project()'s, handed over by the build; the tests check it.
#ifndef BINDLIST_VERSION
#define BINDLIST_VERSION "0.0.0"
#endif

namespace bindlist {

namespace {

// both() keeps each text in two encodings, and in() picks one when it is written, so the DOS texts
// need no conversion at run time. The banner carries no line end and show_usage adds it, while
// kUsage and kWriteFailed bring their own.
constexpr auto kBanner = both(u8"BINDLIST.EXE ver.1.0 -- ATOK8 のキー定義一覧作成");
constexpr auto kUsage = both(u8"  Usage: BINDLIST <環境ファイル(*.UCF)パス名>\n");
constexpr auto kWriteFailed = both(u8"\nError : 標準出力に書き込めません。\n");

// Sizes in Shift-JIS bytes, where each Japanese character here takes two: the banner is 30 ASCII
// bytes and 9 such characters, 30 + 18 = 48. The usage line's 46 count its final "\n" as one byte,
// before the writer turns it into the stream's line end. An edit of either text stops the build
// here.
static_assert(kBanner.sjis.size == 48 && kUsage.sjis.size == 46);

// The DOS open failure ends without a line end, as it always has.
constexpr std::string_view kDosCannotOpen = "\nError : %s";
// Serves every failure but cannot_open in the DOS bytes, and unlike the text above it ends its
// line.
constexpr std::string_view kDosNoKeyLine = "\nError : %s\n";
// The same characters as kDosNoKeyLine, but used on a UTF-8 terminal for both kinds of failure.
// The closing line end matters there, as a folder or image hint may follow and has to start on its
// own line.
constexpr std::string_view kUtf8Message = "\nError : %s\n";
// A modern call's: one line, as the GNU tools write theirs.
constexpr std::string_view kModernMessage = "bindlist: %s\n";

// The help, an entry of the catalog each (a paragraph, an option, a
// status), so that an edit of one leaves the others' translations as they
// are. An empty row is the empty line between two paragraphs.
constexpr auto kHelp = std::to_array<std::string_view>({
    to_translate("Usage: bindlist [OPTION]... FILE...\n"
                 "List the key assignments of ATOK8 environment files (*.UCF): the input\n"
                 "method's 124 functions, each with its two keys.\n"),
    "",
    to_translate("Called with one FILE and no option, bindlist writes the listing as the DOS\n"
                 "program did, in Shift-JIS with CR LF line ends; on a UTF-8 terminal, in\n"
                 "UTF-8. With an option it takes any number of FILEs; '-' is standard input,\n"
                 "and a disk image (HDI, NHD, FDI, D88, NFD, raw and others) or an archive\n"
                 "(ZIP, LZH, tar, gzip; not 7z or RAR) is read as:\n"
                 "  IMAGE::PATH           the file PATH in it (ATOK/KEYS.UCF; 2:PATH on its\n"
                 "                          second volume); a folder: every *.UCF under it\n"
                 "  IMAGE::               every *.UCF file in it\n"
                 "  ARCHIVE::MEMBER::PATH  the file PATH in a disk image the archive holds\n"
                 "                          (GAMES.ZIP::GAME.D88::ATOK/KEYS.UCF); a .gz file\n"
                 "                          is read as what it holds (OLD.HDM.GZ::ATOK/KEYS.UCF)\n"),
    "",
    to_translate("  -u, --utf-8           the listing and messages in UTF-8 with LF line ends,\n"
                 "                          wherever they go\n"),
    to_translate("      --sjis            the DOS bytes (Shift-JIS, CR LF), even to a terminal\n"),
    to_translate("  -f, --format=FORMAT   'list' (the default), 'tsv', 'json', 'files' (a line\n"
                 "                          for each FILE: its stamp, size, keys' digest and\n"
                 "                          the first FILE with the same keys), 'diff' (two\n"
                 "                          FILEs' keys compared), 'mozc' (one FILE's keys as a\n"
                 "                          Mozc keymap), 'svg' (a picture of one FILE's keys\n"
                 "                          on the keyboard) or 'ucf' (one FILE's own bytes, to\n"
                 "                          take it out of an image: not to a terminal); all\n"
                 "                          but 'list' are always UTF-8\n"),
    to_translate("      --mozc-base=KEYMAP  with -f mozc: put the keys into KEYMAP, a keymap\n"
                 "                          exported from Mozc, rather than alone\n"),
    to_translate("      --svg-width=PIXELS  with -f svg: fit the picture to PIXELS (1220 or\n"
                 "                          more), the cursor keys under the others where it\n"
                 "                          is narrower than the whole keyboard (1920)\n"),
    to_translate("      --wide-ambiguous  in UTF-8, align for a terminal that shows East Asian\n"
                 "                          ambiguous characters (the arrows) two columns wide\n"),
    to_translate("  -r, --recursive       a FILE that is a folder stands for every *.UCF file,\n"
                 "                          disk image and archive under it, known by content\n"),
    to_translate("  -R, --dereference-recursive\n"
                 "                          the same, following symbolic links\n"),
    to_translate("  -j, --jobs=N          with -r, read N files at once (one a core by default)\n"),
    to_translate("  -v, --verbose         name every binding a Mozc keymap leaves out, and\n"
                 "                          every compressed image or archive member -r\n"
                 "                          leaves out, not only how many\n"),
    to_translate("  -h, --help            show this help and exit\n"),
    to_translate("  -V, --version         show the version and exit\n"),
    to_translate("  --                    end the options, for a FILE that begins with '-'\n"),
    "",
    to_translate("The environment files under DISKS, each with the first that has the same\n"
                 "keys, and what two of them bind otherwise:\n"
                 "  bindlist -r -f files DISKS\n"
                 "  bindlist -f diff DISKS/A.D88::ATOK/KEYS.UCF DISKS/B.HDI::ATOK/KEYS.UCF\n"),
    "",
    to_translate("Exit status:\n"),
    to_translate("  0    every FILE was listed\n"),
    to_translate("  1    a FILE has no key-definition line (and every FILE could be opened)\n"),
    to_translate("  2    standard output could not be written\n"),
    to_translate("  64   the command line is wrong\n"),
    to_translate("  134  the program itself failed, as when it runs out of memory\n"),
    to_translate("  141  a reader closed the pipe early (SIGPIPE), as for cat\n"),
    to_translate("  255  a FILE cannot be opened\n"),
});

// A text in the error stream's encoding.
std::string in_encoding(const std::string& text, Encoding encoding) {
    // The text comes in as UTF-8, so that is the form that passes unchanged. Callers hand over
    // finished lines, with paths and translations already filled in, and the whole line is
    // converted once.
    return encoding == Encoding::sjis ? to_cp932(text) : text;
}

}  // namespace

// The encoding chooses the stored form of each text; the line ends are left to the writer. No "\n"
// follows the usage line because kUsage ends in one.
void show_usage(TextWriter& err, Encoding encoding) {
    err.put("\n");
    err.put(kBanner.in(encoding));
    err.put("\n");
    err.put("\n");
    err.put(kUsage.in(encoding));
}

// failure_text is given the encoding and returns bytes already in it, so the result must not go
// through in_encoding as well. The patterns around it are plain ASCII and fit either encoding.
void print_file_error(TextWriter& err, const FileFacts& facts, Encoding encoding) {
    const std::string text = failure_text(facts, encoding, Words(current_language()));
    // The language tells the two kinds of call apart: run() sets Language::dos for a DOS call
    // before anything is listed. This test has to come before the one on the encoding, or a modern
    // call with --sjis would get the DOS form of the message.
    if (current_language() != Language::dos) {
        print(err, kModernMessage, {std::string_view(text)});
        return;
    }
    if (encoding == Encoding::sjis) {
        // The DOS message: the path upper-cased, no reason.
        print(err, facts.scan == ScanResult::cannot_open ? kDosCannotOpen : kDosNoKeyLine, {std::string_view(text)});
        return;
    }
    // The DOS call's words on a UTF-8 terminal, with the reason.
    print(err, kUtf8Message, {std::string_view(text)});
}

// Takes no encoding, as it writes UTF-8 directly: run_call asks for it only after a usage text
// that was itself written in UTF-8.
void print_modern_hint(TextWriter& err) {
    err.put(tr("\n'bindlist --help' shows the calls with options: 'bindlist -u FILE...' lists several files.\n"));
}

// Follows print_file_error when the open failed because the word is a folder and -r was not given.
// The word is shown as it was given on the command line, so that the suggested call can be
// repeated with it.
void print_folder_hint(TextWriter& err, std::string_view word) {
    const std::string shown = printable_utf8(word);
    err.put(tr_format("(a folder: -r reads every environment file, disk image and archive under it, as "
                      "'bindlist -r -u %s')\n",
                      {std::string_view(shown)}));
}

// Writes UTF-8 without converting: list_facts calls it only for a DOS call whose error stream is
// UTF-8. An image that could not be opened gets no hint, so listed being false means that it was
// read and no key line was found.
void print_image_hint(TextWriter& err, std::string_view word, bool listed) {
    const std::string shown = printable_utf8(word);
    if (listed) {
        // The key line was found in the image's raw bytes: a deleted file's,
        // or any file's, not one the user named.
        err.put(tr_format("(a disk image: the listing is of a key line found in its raw bytes, which may be a deleted "
                          "file's; its files are read with an option, as 'bindlist -u %s::PATH', or all of them as "
                          "'bindlist -u %s::')\n",
                          {std::string_view(shown), std::string_view(shown)}));
        return;
    }
    // No key line turned up in the raw bytes, so the warning about a deleted file's line would be
    // out of place. The two suggested calls are the same as above.
    err.put(tr_format("(a disk image: its files are read with an option, as 'bindlist -u %s::PATH', or all of them "
                      "as 'bindlist -u %s::')\n",
                      {std::string_view(shown), std::string_view(shown)}));
}

namespace {

// What the last line says of each kind of what a walk passed over, in the
// order the lines come: the count's line, and each one's words for -v.
struct LeftOutLine {
    // The rows are matched to the walk's entries by this field. An entry whose kind has no row is
    // neither counted nor named, so a new kind needs a row of its own.
    LeftOut::Kind kind;
    std::string_view count;  // a catalog's msgid, the count as its %s
    std::string_view each;   // empty: the one's own reason
};
// to_translate marks the texts and tr or tr_format looks them up when a line is printed, so the
// table itself holds the untranslated msgids.
constexpr auto kLeftOutLines = std::to_array<LeftOutLine>({
    {LeftOut::Kind::compressed, to_translate("%s compressed file(s) and archive(s) left out: unpack them first."), ""},
    {LeftOut::Kind::holds_none, to_translate("%s disk image(s) hold no environment file."), ""},
    {LeftOut::Kind::walked_already,
     to_translate("%s path(s) lead to folders walked already: each folder is walked once."),
     to_translate("a folder walked already under another path")},
});

}  // namespace

// Goes through the whole list once for each row, which groups the lines by kind and keeps the
// walk's order within a kind. With two compressed files and one image without environment files,
// it prints a line counting 2, then one counting 1, and nothing for folders walked already. An
// empty list prints nothing, so list_files can call it after any run.
void print_left_out(TextWriter& err, std::span<const LeftOut> left_out, bool verbose, Encoding encoding) {
    const auto put = [&](const std::string& text) { err.put(in_encoding(text, encoding)); };
    for (const LeftOutLine& line : kLeftOutLines) {
        std::size_t count = 0;
        for (const LeftOut& one : left_out) {
            if (one.kind != line.kind) {
                continue;
            }
            ++count;
            if (verbose) {
                // A row with words of its own uses them for each of its entries; the others
                // explain each entry by the reason that the walk stored with it.
                const std::string why =
                    line.each.empty() ? reason_text(one.why, Words(current_language())) : std::string(tr(line.each));
                put("bindlist: " + printable_utf8(one.path) + ": " + closed_sentence(why, current_language()) + "\n");
            }
        }
        // With verbose the count comes after the names it sums up, and the pointer to -v is
        // dropped, since the names have just been given.
        if (count != 0) {
            const std::string counted = tr_format(line.count, {std::to_string(count)});
            put("bindlist: " + (verbose ? counted : with_parenthetical(counted, tr(" (-v names them)"))) + "\n");
        }
    }
}

// Gives the bare words in UTF-8, without "bindlist: " or a line end. ProgressLine adds the prefix,
// cuts the line to the terminal's width and then converts it; a "\n" here would spoil its
// redrawing in place.
std::string progress_text(std::size_t files, std::size_t images, std::size_t found) {
    return tr_format("%s looked at, %s disk images, %s environment files",
                     {std::to_string(files), std::to_string(images), std::to_string(found)});
}

// Called by finish() when the last flush of standard output fails, after which the run's status
// becomes write_failed. The DOS text is stored in both encodings, while the modern one comes from
// the catalog and is converted here.
void print_write_failed(TextWriter& err, Encoding encoding) {
    if (current_language() == Language::dos) {
        err.put(kWriteFailed.in(encoding));
        return;
    }
    err.put(in_encoding(std::string(tr("bindlist: standard output cannot be written\n")), encoding));
}

// The note is looked up here, so callers pass the msgid itself and not a translated text. run_call
// flushes standard output first, which keeps the note after the listing.
void print_output_note(TextWriter& err, std::string_view note, Encoding encoding) {
    err.put(in_encoding("bindlist: " + std::string(tr(note)) + "\n", encoding));
}

namespace {

// "1, 39", or the first eight and "and N more".
std::string function_numbers(std::span<const int> functions) {
    // The limit keeps a warning to one readable line even when many of the functions are affected.
    // Ten functions numbered 1 to 10 give "1, 2, 3, 4, 5, 6, 7, 8 and 2 more"; exactly eight are
    // all named, with no tail.
    constexpr std::size_t kNamed = 8;
    std::string list;
    for (std::size_t i = 0; i < functions.size() && i < kNamed; ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(functions[i]);
    }
    if (functions.size() > kNamed) {
        return tr_format("%s and %s more", {list, std::to_string(functions.size() - kNamed)});
    }
    return list;
}

}  // namespace

// Returns only the sentence: the notes put "bindlist: " and the file's name before it, convert it
// and end the line. Singular and plural are two whole msgids, so each can be translated by itself.
// An empty list would give a plural without numbers, and list_facts does not call it for one.
std::string not_hexadecimal_text(std::span<const int> functions) {
    const std::string numbers = function_numbers(functions);
    return functions.size() == 1
               ? tr_format("the keys of function %s are not all hexadecimal digits, read as 0", {numbers})
               : tr_format("the keys of functions %s are not all hexadecimal digits, read as 0", {numbers});
}

// Built like the text above, from the list of slots that the line never reached. One file can get
// both warnings, this one second. Functions 123 and 124 give "the keys of functions 123, 124 past
// its end read as 0".
std::string past_line_end_text(std::span<const int> functions) {
    const std::string numbers = function_numbers(functions);
    return functions.size() == 1
               ? tr_format("the key-definition line ends early: the keys of function %s past its end read as 0", {numbers})
               : tr_format("the key-definition line ends early: the keys of functions %s past its end read as 0",
                           {numbers});
}

// The text in what is already in the run's language and is put in as it stands; only the frame
// around it is looked up. Callers pass text_encoding's choice and not the error stream's, so the
// line is UTF-8 unless --sjis was given.
void print_usage_error(TextWriter& err, std::string_view what, Encoding encoding) {
    err.put(in_encoding(tr_format("bindlist: %s; see 'bindlist --help'\n", {what}), encoding));
}

void print_help(TextWriter& out, Encoding encoding) {
    std::string help;
    for (const std::string_view entry : kHelp) {
        // An empty row becomes a line end without being looked up; each other row is translated by
        // itself and brings its own line ends.
        help += entry.empty() ? std::string_view("\n") : tr(entry);
    }
    out.put(in_encoding(help, encoding));
}

void print_version(TextWriter& out) {
    // The pieces are joined by the compiler, so the build has to define BINDLIST_VERSION as a
    // quoted string literal. The line is not translated and takes no encoding.
    out.put("bindlist " BINDLIST_VERSION "\n");
}

}  // namespace bindlist
