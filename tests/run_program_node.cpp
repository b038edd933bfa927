// run_program for the node build: a WebAssembly program cannot start a
// process, so node's child_process starts the program's node build, with its
// streams written to files as the other hosts do.
#include "run_program.hpp"

#include <emscripten.h>

#include <stdexcept>

#include "test_support.hpp"

namespace bindlist::test {

namespace {

// Runs node on the program with the words (NUL-separated, count of them),
// in the folder cwd, with TZ=UTC0, and input on standard input when
// has_input; writes its streams to out_path and err_path and returns its
// status, -1 if a signal ended it, or -2 if it could not start.
// clang-format off
EM_JS(int, spawn_node_program, (const char* exe, const char* words, int count, const char* cwd,
                                const char* input, int input_size, int has_input, const char* out_path,
                                const char* err_path), {
    const childProcess = require('child_process');
    const fs = require('fs');
    const args = [UTF8ToString(exe)];
    let at = words;
    for (let i = 0; i < count; ++i) {
        let end = at;
        while (HEAPU8[end] !== 0) {
            ++end;
        }
        args.push(UTF8ToString(at, end - at));
        at = end + 1;
    }
    const env = Object.assign({}, process.env, {TZ: 'UTC0'});
    const options = {cwd: UTF8ToString(cwd), env: env, maxBuffer: 1 << 30,
                     input: has_input ? Buffer.from(HEAPU8.subarray(input, input + input_size)) : Buffer.alloc(0),
                     stdio: ['pipe', 'pipe', 'pipe']};
    const result = childProcess.spawnSync(process.execPath, args, options);
    if (result.error) {
        return -2;
    }
    fs.writeFileSync(UTF8ToString(out_path), result.stdout);
    fs.writeFileSync(UTF8ToString(err_path), result.stderr);
    return result.status === null ? -1 : result.status;
});
// clang-format on

}  // namespace

RunResult run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      RunOptions options) {
    if (options.stdout_to != StdoutTo::file || options.user >= 0) {
        throw std::runtime_error("run_program: node starts a program with neither a closed nor a full "
                                 "standard output, nor as another user");
    }
    const TempDir capture;
    const std::string out_path = (capture.path() / "stdout").string();
    const std::string err_path = (capture.path() / "stderr").string();
    std::string words;
    for (const std::string& arg : args) {
        words += arg;
        words += '\0';
    }
    const std::string input = options.input.value_or("");
    const int status = spawn_node_program(BINDLIST_EXE, words.c_str(), static_cast<int>(args.size()),
                                          cwd.c_str(), input.data(), static_cast<int>(input.size()),
                                          options.input ? 1 : 0, out_path.c_str(), err_path.c_str());
    if (status == -2) {
        throw std::runtime_error("run_program: node could not start " BINDLIST_EXE);
    }
    RunResult result;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    result.status = status;
    result.peak_kib = 0;  // node tells no child's peak memory
    return result;
}

}  // namespace bindlist::test
