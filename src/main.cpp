// bindlist: lists the key assignments of an input method environment file.
#include <cstddef>
#include <span>

#include "host.hpp"
#include "run_flow.hpp"

#ifdef _WIN32
// The C runtime's start-up expands file-name patterns, as the DOS start-up
// did: one match lists that file, several give the usage text, and a pattern
// that matches nothing reaches the program as typed.
int _CRT_glob = 1;  // NOLINT: the name the runtime looks for
#endif

int main(int argc, char* argv[]) {
    bindlist::host::StandardSink out(bindlist::host::StandardStream::output);
    bindlist::host::StandardSink err(bindlist::host::StandardStream::error);
    const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
    return static_cast<int>(bindlist::run(args, out, err));
}
