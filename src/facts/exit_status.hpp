// The program's exit statuses, and the status a file's reading ends in.
#pragma once

#include <algorithm>
#include <array>

#include "facts/key_line_scan.hpp"

namespace bindlist {

enum class ExitStatus : int {
    ok = 0,             // every file was listed, or the usage text or help shown
    no_key_line = 1,    // a file has no key-definition line
    write_failed = 2,   // standard output could not be written
    usage_error = 64,   // a modern call whose command line is wrong
    cannot_open = 255,  // a file cannot be opened
};

// Every status the program ends with, as the help, the README and the
// manuals list them: the kinds above, and 134, the status of the C
// library's abort, with which a program that failed (out of memory) ends.
inline constexpr std::array<int, 6> kExitStatuses{0, 1, 2, 64, 134, 255};
static_assert([] {
    for (const ExitStatus status : {ExitStatus::ok, ExitStatus::no_key_line, ExitStatus::write_failed,
                                    ExitStatus::usage_error, ExitStatus::cannot_open}) {
        if (std::find(kExitStatuses.begin(), kExitStatuses.end(), static_cast<int>(status)) == kExitStatuses.end()) {
            return false;
        }
    }
    return std::is_sorted(kExitStatuses.begin(), kExitStatuses.end());
}());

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
