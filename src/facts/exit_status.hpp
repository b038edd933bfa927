// The program's exit statuses, and the status a file's reading ends in.
#pragma once

#include "facts/key_line_scan.hpp"

namespace bindlist {

enum class ExitStatus : int {
    ok = 0,             // every file was listed, or the usage text or help shown
    no_key_line = 1,    // a file has no key-definition line
    write_failed = 2,   // standard output could not be written
    usage_error = 64,   // a modern call whose command line is wrong
    cannot_open = 255,  // a file cannot be opened
};

constexpr ExitStatus status_of(ScanResult scan) {
    switch (scan) {
    case ScanResult::cannot_open:
        return ExitStatus::cannot_open;
    case ScanResult::no_key_line:
        return ExitStatus::no_key_line;
    case ScanResult::found:
        break;
    }
    return ExitStatus::ok;
}

}  // namespace bindlist
