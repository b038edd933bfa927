// The host layer: the little the program needs of the operating system.
//
// Everything here is raw bytes; the DOS text rules live in text_stream, so
// that every host gives the same bytes. This header is the whole interface:
// host_posix.cpp implements it for POSIX hosts and host_windows.cpp for
// Windows; a host of another kind gets a source file of its own beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "facts/dos_time.hpp"
#include "facts/input_source.hpp"
#include "image/random_access.hpp"
#include "text/text_stream.hpp"

namespace bindlist::host {

struct StandardInput {};

// A file a walk of folders found: it is read only where it is a regular
// file, opened without blocking, so that a FIFO put in its place never
// holds the walk up, and, where links are not followed, never through a
// link put in its place.
struct Walked {
    bool follow_links = false;
};

// A file named as a disk image: opened without blocking, so that a FIFO of
// that name is refused at once (it cannot be read by place) rather than
// waited on; a block device is read by place, as a disk.
struct AsImage {};

// Which name of a file a path opens where names differ in letter case only.
enum class NameOrder {
    exact,             // the path as typed, and no other
    as_typed,          // the path as typed, else the name DOS would find
    upper_case_first,  // as DOS opened it: each component upper-cased where that exists
};

// A file a host opened, read in order (its facts) and by place (an image).
class File : public InputSource, public RandomAccess {
public:
    // Whether it is a file that can be read by place (size is its own): not
    // a pipe, a terminal or a device.
    virtual bool by_place() const = 0;
    std::optional<std::uint64_t> known_size() const override {
        return by_place() ? std::optional(size()) : std::nullopt;
    }
};

// A file opened read-only by its path, found as NameOrder says, or standard
// input. A directory counts as a file that cannot be opened. A file, not a
// pipe, is also read by the place of its bytes (a disk image).
class InputFile final : public File {
public:
    explicit InputFile(const char* path, NameOrder order = NameOrder::as_typed);
    // Standard input, left open at the end.
    explicit InputFile(StandardInput);
    // A file a walk found, by the path it found it by.
    InputFile(const char* path, Walked walked);
    // A file named as a disk image, by its path as typed.
    InputFile(const char* path, AsImage);
#ifndef _WIN32
    // The same by its name in the folder open as folder, never by a path.
    InputFile(int folder, const char* name, Walked walked);
#endif
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const override { return handle_ != kNoHandle; }
    std::size_t read(std::span<char> buffer) override;
    const Failure& failure() const override { return failure_; }
    // From the open handle, in local time. Standard input has one only when
    // it is a file (a redirect): a pipe's or a terminal's time is not a
    // file's last write.
    std::optional<DosDateTime> last_write() const override;
    std::optional<FileIdentity> identity() const override;
    bool read_at(std::uint64_t offset, std::span<char> buffer) override;
    std::uint64_t size() const override;
    bool by_place() const override;

    // What a POSIX host saw of the file as it opened it, looked at once:
    // whether it can be read by place, its size, its identity.
    struct Seen {
        bool regular = false;
        std::uint64_t size = 0;
        FileIdentity identity;
    };

private:
#ifdef _WIN32
    bool read_at_moving(std::uint64_t offset, std::span<char> buffer);
#endif
    // A file descriptor or a Windows handle; -1 is neither.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    bool owned_ = true;
    Failure failure_;
    std::optional<Seen> seen_;
};

// What a name in a folder is, as the folder says: a symbolic link (on
// Windows a reparse point) is a link, whatever it leads to.
enum class EntryKind { file, folder, link, other };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// The entries of the folder at path, "." and ".." left out, in the order
// the folder keeps them; false and why where it cannot be read.
bool read_folder(const std::string& path, std::vector<FolderEntry>& entries, Failure& why);

// What path leads to, its links followed: a file, a folder or something
// else, and its identity (a folder met twice is a loop); nullopt and why
// where it leads nowhere.
struct Target {
    EntryKind kind;
    FileIdentity identity;
};
std::optional<Target> follow(const std::string& path, Failure& why);

// A folder a walk holds open: its entries are read, and what it holds is
// opened, through it, never again by a path, which a folder above swapped
// for a link would lead elsewhere by then. (Where the system has no calls
// by a folder's handle, the page's and Windows', by its path, each name's
// kind looked at again as it is opened.) Its files may be opened by
// several threads at once.
class Folder {
public:
    virtual ~Folder() = default;
    // Its entries, "." and ".." left out, in the order it keeps them.
    virtual bool read(std::vector<FolderEntry>& entries, Failure& why) = 0;
    // The file of that name in it, as walked says.
    virtual std::unique_ptr<File> open_file(const std::string& name, Walked walked) = 0;
    // The folder of that name in it, whose path (for the reasons and the
    // longest path the system takes) is path; through a link only where
    // follow_links. Nothing, and why, where it cannot be opened or is no
    // folder when it is.
    virtual std::unique_ptr<Folder> open_folder(const std::string& name, const std::string& path, bool follow_links,
                                                Failure& why) = 0;
    // What the name leads to, its links followed.
    virtual std::optional<Target> follow(const std::string& name, Failure& why) = 0;
    // What it is, told apart from every other folder.
    virtual FileIdentity identity() const = 0;
};

// The folder at path, its links followed (a root a user names), open.
std::unique_ptr<Folder> open_folder(const std::string& path, Failure& why);

// What path itself is, a link not followed; why where nothing is there.
std::optional<EntryKind> kind_at(const std::string& path, Failure& why);

// name in the folder at path, as the host writes a path: "a/b", "a\b".
std::string joined(const std::string& folder, const std::string& name);

// A time in seconds since 1970 (UTC), as tar and gzip keep a file's last
// write, as the DOS words of local time, as the host's own files' times are.
DosDateTime local_stamp(std::int64_t unix_seconds);

// The looks at the host a walk of its folders takes, behind one interface:
// the system's (system()), and in the tests a tree in memory that can
// change between two looks, as a hostile user's can.
class Host {
public:
    virtual ~Host() = default;
    // The file at path, found as order says; one that is not open says why.
    virtual std::unique_ptr<File> open(const std::string& path, NameOrder order) = 0;
    // The file at path as typed, named as a disk image (AsImage).
    virtual std::unique_ptr<File> open_image(const std::string& path) = 0;
    // The folder at path, as open_folder above.
    virtual std::unique_ptr<Folder> open_folder(const std::string& path, Failure& why) = 0;
};

// The system's host: the functions of this header.
Host& system();

// Asks the C library to keep memory freed for the next allocation rather
// than hand it back to the system at once: a walk of many files frees each
// file's buffers as the next one asks for as much, and with threads each
// handing back costs every processor a flush of its address cache. Before
// any thread starts; nothing where the library has no such setting.
void keep_freed_memory();

#ifdef _WIN32
// A path as the system's wide calls take it: one of 248 characters or more
// (the longest a folder's may be) made absolute, its "." and ".." resolved
// and each '/' a '\', behind the \\?\ prefix that lifts the limit of 260
// where the system's long-path setting is off; a shorter path as it stands.
std::wstring system_path(std::string_view utf8);

// The arguments as Windows hands them to wmain, in UTF-16, turned into the
// UTF-8 the rest of the program reads, whatever the system's code page.
std::vector<std::string> utf8_arguments(int argc, wchar_t* argv[]);
#endif

// The language of the user's interface as a locale names it ("ja-JP"), for
// a run whose locale variables say nothing: Windows' UI language; empty on
// a POSIX host, which has none apart from its locale.
std::string interface_locale();

enum class StandardStream { output, error };

// The code page a Windows program writes its texts in where they go to a
// file or a pipe: its console's, where it has one, else the system's; none
// on a POSIX host, whose locale says.
std::optional<unsigned> text_code_page();

// Unbuffered writes to standard output or the error stream. A reader that
// closed its end of a pipe ends the run there, quietly, with status 141,
// as SIGPIPE ends it on a POSIX host.
class StandardSink final : public ByteSink {
public:
    explicit StandardSink(StandardStream stream) : stream_(stream) {}
    bool write(std::string_view bytes) override;
    // A terminal that takes UTF-8: on POSIX hosts one whose locale (LC_ALL,
    // LC_CTYPE, LANG) says UTF-8; on Windows any console, which is written
    // in UTF-16 whatever its code page.
    bool is_utf8_terminal() const override;
    bool is_terminal() const override;
    std::size_t columns() const override;

private:
    StandardStream stream_;
    std::string pending_;  // a console's: the start of a UTF-8 sequence the last write cut
};

}  // namespace bindlist::host
