#include "run_program.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <csignal>
#include <cstring>
#include <string_view>
#include <stdexcept>

#include "test_support.hpp"

extern char** environ;

namespace bindlist::test {

RunResult run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      RunOptions options) {
    const TempDir capture;
    const std::string out_path = (capture.path() / "stdout").string();
    const std::string err_path = (capture.path() / "stderr").string();

    // Another user may not be able to enter the folders the build lies in
    // (a clone in a folder of mode 0700): that user runs a copy of the
    // program from a folder anyone can enter, so that what it reports is the
    // program's own outcome and not the failure to start it.
    std::optional<TempDir> program_folder;
    std::string exe = BINDLIST_EXE;
    if (options.user >= 0) {
        namespace fs = std::filesystem;
        program_folder.emplace();
        const fs::perms anyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(program_folder->path(), anyone);
        const fs::path copy = program_folder->path() / fs::path(exe).filename();
        fs::copy_file(exe, copy);
        fs::permissions(copy, anyone);
        exe = copy.string();
    }
#ifdef BINDLIST_EMULATOR
    std::vector<std::string> words{BINDLIST_EMULATOR, exe};
#else
    std::vector<std::string> words{exe};
#endif
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> env_strings{"TZ=UTC0"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TZ=", 3) != 0) {
            env_strings.emplace_back(*entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : env_strings) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::array<int, 2> input_pipe{-1, -1};
    if (options.input && ::pipe(input_pipe.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        if (options.input) {
            ::dup2(input_pipe[0], STDIN_FILENO);
            ::close(input_pipe[0]);
            ::close(input_pipe[1]);
        } else {
            const int none = ::open("/dev/null", O_RDONLY);
            ::dup2(none, STDIN_FILENO);
        }
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        if (options.stdout_to == StdoutTo::closed) {
            ::close(STDOUT_FILENO);
        } else {
            const int out = options.stdout_to == StdoutTo::file
                                ? ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                : ::open("/dev/full", O_WRONLY);
            ::dup2(out, STDOUT_FILENO);
        }
        if (options.user >= 0 &&
            (::setgid(static_cast<gid_t>(options.user)) != 0 || ::setuid(static_cast<uid_t>(options.user)) != 0)) {
            ::_exit(125);
        }
        // A run that hangs ends as killed by a signal, and its test fails.
        ::alarm(120);
        if (::chdir(cwd.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (options.input) {
        std::signal(SIGPIPE, SIG_IGN);  // a write to a program that has ended fails, and that is all
        ::close(input_pipe[0]);
        // The program reads all of its input before it writes, and its
        // output goes to files: writing first cannot stall.
        std::string_view rest = *options.input;
        while (!rest.empty()) {
            const ssize_t count = ::write(input_pipe[1], rest.data(), rest.size());
            if (count <= 0) {
                break;  // the program stopped reading
            }
            rest.remove_prefix(static_cast<std::size_t>(count));
        }
        ::close(input_pipe[1]);
    }
    int wait_status = 0;
    rusage usage{};
    while (::wait4(pid, &wait_status, 0, &usage) < 0) {
    }
    RunResult result;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.peak_kib = usage.ru_maxrss;
    return result;
}

}  // namespace bindlist::test
