// Runs the built program as a user would and captures what it did.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bindlist::test {

enum class StdoutTo { file, dev_full, closed };

struct RunOptions {
    StdoutTo stdout_to = StdoutTo::file;
    int user = -1;  // a user id to run as (the caller must be root), or -1
    std::optional<std::string> input{};  // standard input through a pipe; none if unset
};

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;     // the exit status, or -1 if killed by a signal
    long peak_kib = 0;   // the child's peak resident memory
};

// Runs `bindlist args...` in the folder cwd with TZ=UTC0.
RunResult run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      RunOptions options = {});

}  // namespace bindlist::test
