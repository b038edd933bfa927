// Runs the built program as a user would and captures what it did.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bindlist::test {

enum class StdoutTo { file, dev_full, closed };

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or -1 if killed by a signal
};

// Runs `bindlist args...` in the folder cwd with TZ=UTC0.
RunResult run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      StdoutTo stdout_to = StdoutTo::file);

}  // namespace bindlist::test
