// bindlist: lists the key assignments of an input method environment file.
#include <cstddef>
#include <span>

#include "host.hpp"
#include "run_flow.hpp"

int main(int argc, char* argv[]) {
    bindlist::host::StandardSink out(bindlist::host::StandardStream::output);
    bindlist::host::StandardSink err(bindlist::host::StandardStream::error);
    const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
    return static_cast<int>(bindlist::run(args, out, err));
}
