#include "run_program.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "test_support.hpp"

extern char** environ;

namespace bindlist::test {

RunResult run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      RunOptions options) {
    const TempDir capture;
    const std::string out_path = (capture.path() / "stdout").string();
    const std::string err_path = (capture.path() / "stderr").string();

    std::vector<std::string> words{BINDLIST_EXE};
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

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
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
        if (::chdir(cwd.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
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
