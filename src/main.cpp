// bindlist: lists the key assignments of an input method environment file.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "sources/host.hpp"
#include "run/run_flow.hpp"

#ifdef _WIN32
// The C runtime's start-up expands file-name patterns, as the DOS start-up
// did: one match lists that file, several give the usage text, and a pattern
// that matches nothing reaches the program as typed.
int _CRT_glob = 1;  // NOLINT: the name the runtime looks for
#endif

namespace {

int run_program(std::span<const char* const> args) {
    bindlist::host::StandardSink out(bindlist::host::StandardStream::output);
    bindlist::host::StandardSink err(bindlist::host::StandardStream::error);
    return static_cast<int>(bindlist::run(args, out, err));
}

}  // namespace

#ifdef _WIN32
// The arguments in UTF-16, so that a name the code page lacks arrives whole.
int wmain(int argc, wchar_t* argv[]) {
    const std::vector<std::string> words = bindlist::host::utf8_arguments(argc, argv);
    std::vector<const char*> args;
    for (const std::string& word : words) {
        args.push_back(word.c_str());
    }
    return run_program(args);
}
#else
int main(int argc, char* argv[]) {
    return run_program(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
}
#endif
