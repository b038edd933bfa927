// run_program for Windows: CreateProcess with the streams sent to files.
#include "run_program.hpp"

#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "test_support.hpp"

namespace bindlist::test {

namespace {

// One word as the C runtime's start-up splits it back out: as it is when it
// holds no blank, tab or quote (so that a file-name pattern reaches the
// start-up's globbing), else in quotes, with backslashes doubled before a
// quote and quotes escaped.
std::string quoted(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
        return word;
    }
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

HANDLE inheritable_file(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

RunResult run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      RunOptions options) {
    if (options.stdout_to == StdoutTo::dev_full || options.user >= 0) {
        throw std::runtime_error("run_program: no full device and no other users on Windows");
    }
    const TempDir capture;
    const auto out_path = capture.path() / "stdout";
    const auto err_path = capture.path() / "stderr";

    std::string command = quoted(BINDLIST_EXE);
    for (const std::string& arg : args) {
        command += ' ';
        command += quoted(arg);
    }

    // The environment with TZ=UTC0 in place of any TZ.
    std::string environment = "TZ=UTC0";
    environment += '\0';
    char* strings = ::GetEnvironmentStringsA();
    for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (std::strncmp(entry, "TZ=", 3) != 0) {
            environment += entry;
            environment += '\0';
        }
    }
    ::FreeEnvironmentStringsA(strings);
    environment += '\0';

    // Standard input through a pipe large enough to hold all of it, so that
    // it can be written before the program runs.
    HANDLE input_read = INVALID_HANDLE_VALUE;
    HANDLE input_write = INVALID_HANDLE_VALUE;
    if (options.input) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (::CreatePipe(&input_read, &input_write, &inherit, static_cast<DWORD>(options.input->size() + 4096)) == 0) {
            throw std::runtime_error("CreatePipe failed");
        }
        ::SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
        DWORD written = 0;
        ::WriteFile(input_write, options.input->data(), static_cast<DWORD>(options.input->size()), &written, nullptr);
        ::CloseHandle(input_write);
    }
    const HANDLE out = options.stdout_to == StdoutTo::file ? inheritable_file(out_path) : INVALID_HANDLE_VALUE;
    const HANDLE err = inheritable_file(err_path);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::string folder = cwd.string();
    // Under wine, with many tests starting processes at once, a start now and
    // then fails for want of a moment; it is tried again a few times.
    bool started = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) {
            ::Sleep(static_cast<DWORD>(100 * attempt));
        }
        // The words in UTF-16, as a user's shell hands them over.
        std::wstring wide_command = wide(command);
        started = ::CreateProcessW(nullptr, wide_command.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                                   wide(folder).c_str(), &startup, &process) != 0;
        error = started ? 0 : ::GetLastError();
    }
    if (out != INVALID_HANDLE_VALUE) {
        ::CloseHandle(out);
    }
    if (input_read != INVALID_HANDLE_VALUE) {
        ::CloseHandle(input_read);
    }
    ::CloseHandle(err);
    if (!started) {
        throw std::runtime_error("CreateProcess failed (error " + std::to_string(error) + "): " + command);
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    PROCESS_MEMORY_COUNTERS memory{};
    ::K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    RunResult result;
    result.out = options.stdout_to == StdoutTo::file ? read_file(out_path) : std::string();
    result.err = read_file(err_path);
    result.status = static_cast<int>(code);
    result.peak_kib = static_cast<long>(memory.PeakWorkingSetSize / 1024);
    return result;
}

}  // namespace bindlist::test
