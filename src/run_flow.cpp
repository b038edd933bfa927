#include "run_flow.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "env_file.hpp"
#include "key_decoding.hpp"
#include "listing_layout.hpp"
#include "sjis_text.hpp"
#include "text_format.hpp"

namespace bindlist {

namespace {

constexpr auto kBanner = sjis(u8"BINDLIST.EXE ver.1.0 -- ATOK8 のキー定義一覧作成");
constexpr auto kUsage = sjis(u8"  Usage: BINDLIST <環境ファイル(*.UCF)パス名>\n");
// Ends without a line end, as it always has.
constexpr auto kCannotOpen = sjis(u8"\nError : %s がオープンできません。");
constexpr auto kNoKeyLine = sjis(u8"\nError : %s にはキー定義行(/KEY=..)がありません。\n");
constexpr auto kWriteFailed = sjis(u8"\nError : 標準出力に書き込めません。\n");

static_assert(kBanner.size == 48 && kUsage.size == 46);
static_assert(kCannotOpen.size == 34 && kNoKeyLine.size == 50);

std::string upper_cased(std::string_view word) {
    std::string path(word.size(), '\0');
    std::ranges::transform(word, path.begin(), ascii_upper);
    return path;
}

// Flushes both streams; a listing that did not reach standard output whole
// is a failure, whatever the run was about to report.
ExitStatus finish(TextWriter& out, TextWriter& err, ExitStatus status) {
    if (!out.flush()) {
        print(err, kWriteFailed);
        status = ExitStatus::write_failed;
    }
    err.flush();
    return status;
}

}  // namespace

void show_usage(TextWriter& err) {
    err.put("\n");
    err.put(kBanner);
    err.put("\n");
    err.put("\n");
    err.put(kUsage);
}

ExitStatus run(std::span<const char* const> args, ByteSink& out_sink, ByteSink& err_sink) {
    NameBuffer name1{};
    NameBuffer name2{};
    TextWriter out(out_sink);
    TextWriter err(err_sink);

    if (args.size() != 2) {
        show_usage(err);
        return finish(out, err, ExitStatus::ok);
    }
    const char* typed = args[1];
    const std::string path = upper_cased(typed);

    LineBuffer line;
    const ScanResult scan = find_key_line(typed, line);
    if (scan == ScanResult::cannot_open) {
        print(err, kCannotOpen, {std::string_view(path)});
        return finish(out, err, ExitStatus::cannot_open);
    }

    // The stamp is read for every file that opened; if it cannot be read
    // after all, it shows as date and time words of 0.
    StampNumbers stamp = unpack_dos_date_time({});
    get_file_stamp(typed, stamp);
    const ShortText stamp_text = format_file_stamp(stamp);

    if (scan == ScanResult::no_key_line) {
        print(err, kNoKeyLine, {std::string_view(path)});
        return finish(out, err, ExitStatus::no_key_line);
    }

    print_list_header(out, path, stamp_text.view());
    BindingTable table{};
    decode_key_line(line.record(), table);
    print_list_body(out, table, name1, name2);
    return finish(out, err, ExitStatus::ok);
}

}  // namespace bindlist
