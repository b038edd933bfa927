#include "run_flow.hpp"

#include <string>

#include "command_line.hpp"
#include "file_facts.hpp"
#include "json_output.hpp"
#include "key_decoding.hpp"
#include "listing_layout.hpp"
#include "messages.hpp"
#include "tsv_output.hpp"
#include "utf8_text.hpp"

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

ListingForm listing_form(Encoding encoding, bool wide_ambiguous) {
    if (encoding == Encoding::sjis) {
        return kDosForm;
    }
    return {Encoding::utf8, wide_ambiguous ? Measure::wide_columns : Measure::columns};
}

ExitStatus status_of(const FileFacts& facts) {
    switch (facts.scan) {
    case ScanResult::cannot_open:
        return ExitStatus::cannot_open;
    case ScanResult::no_key_line:
        return ExitStatus::no_key_line;
    case ScanResult::found:
        break;
    }
    return ExitStatus::ok;
}

// The header and the 124 rows. The DOS bytes show the path upper-cased; in
// UTF-8 it is shown as typed, since on a case-sensitive host the upper-cased
// name is another file.
void print_listing(TextWriter& out, const FileFacts& facts, ListingForm form) {
    NameBuffer name1{};
    NameBuffer name2{};
    const std::string path = form.encoding == Encoding::sjis ? facts.shown : printable_utf8(facts.typed);
    print_list_header(out, path, facts.stamp_text.view(), form);
    print_list_body(out, facts.table, name1, name2, form);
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

ExitStatus run_dos_call(const Settings& settings, ByteSink& out_sink, ByteSink& err_sink) {
    const Encoding out_encoding = encoding_for(settings.encoding, out_sink);
    const Encoding err_encoding = encoding_for(settings.encoding, err_sink);
    TextWriter out(out_sink, line_end_for(out_encoding));
    TextWriter err(err_sink, line_end_for(err_encoding));

    if (settings.action == Action::usage) {
        show_usage(err, err_encoding);
        return finish(out, err, err_encoding, ExitStatus::ok);
    }
    const FileFacts facts = read_file_facts(settings.files.front());
    if (facts.scan != ScanResult::found) {
        print_file_error(err, facts, err_encoding);
        return finish(out, err, err_encoding, status_of(facts));
    }
    print_listing(out, facts, listing_form(out_encoding, false));
    return finish(out, err, err_encoding, ExitStatus::ok);
}

// The worst outcome decides the status: a file that cannot be opened over a
// file without a key-definition line over a listed file.
ExitStatus worse(ExitStatus a, ExitStatus b) {
    auto rank = [](ExitStatus status) {
        return status == ExitStatus::cannot_open ? 2 : status == ExitStatus::no_key_line ? 1 : 0;
    };
    return rank(b) > rank(a) ? b : a;
}

ExitStatus list_files(const Settings& settings, TextWriter& out, TextWriter& err, Encoding out_encoding,
                      Encoding err_encoding) {
    const ListingForm form = listing_form(out_encoding, settings.wide_ambiguous);
    ExitStatus status = ExitStatus::ok;
    JsonDocument json;
    bool listed = false;
    if (settings.format == Format::tsv) {
        print_tsv_header(out);
    }
    for (const std::string& word : settings.files) {
        const FileFacts facts = read_file_facts(word);
        const ExitStatus file_status = status_of(facts);
        status = worse(status, file_status);
        if (settings.format == Format::json) {
            json.add(facts, static_cast<int>(file_status));
        }
        if (file_status != ExitStatus::ok) {
            // What is listed so far goes first, so that a terminal shows the
            // message after it.
            out.flush();
            print_file_error(err, facts, err_encoding);
            err.flush();
            continue;
        }
        if (settings.format == Format::list) {
            if (listed) {
                out.put("\n");  // an empty line between two listings
            }
            print_listing(out, facts, form);
        } else if (settings.format == Format::tsv) {
            print_tsv_rows(out, facts);
        }
        listed = true;
    }
    if (settings.format == Format::json) {
        json.print(out);
    }
    return status;
}

ExitStatus run_modern_call(const Settings& settings, ByteSink& out_sink, ByteSink& err_sink) {
    // TSV and JSON are UTF-8 wherever they go; so are the help and version.
    const Encoding out_encoding =
        settings.format == Format::list && settings.action == Action::list
            ? encoding_for(settings.encoding, out_sink)
            : Encoding::utf8;
    const Encoding err_encoding = encoding_for(settings.encoding, err_sink);
    TextWriter out(out_sink, line_end_for(out_encoding));
    // Usage errors are ASCII lines for today's systems, whatever the encoding.
    TextWriter err(err_sink, settings.action == Action::usage_error ? LineEnd::lf : line_end_for(err_encoding));

    switch (settings.action) {
    case Action::usage_error:
        print_usage_error(err, settings.error);
        return finish(out, err, err_encoding, ExitStatus::usage_error);
    case Action::help:
        print_help(out);
        return finish(out, err, err_encoding, ExitStatus::ok);
    case Action::version:
        print_version(out);
        return finish(out, err, err_encoding, ExitStatus::ok);
    case Action::usage:
    case Action::list:
        break;
    }
    const ExitStatus status = list_files(settings, out, err, out_encoding, err_encoding);
    return finish(out, err, err_encoding, status);
}

}  // namespace

ExitStatus run(std::span<const char* const> args, ByteSink& out, ByteSink& err) {
    const Settings settings = parse_command_line(args);
    return settings.kind == CallKind::dos ? run_dos_call(settings, out, err)
                                          : run_modern_call(settings, out, err);
}

}  // namespace bindlist
