// The system's host behind the walk's interface: the host's own functions.
#include "sources/host.hpp"

namespace bindlist::host {

namespace {

class SystemHost final : public Host {
public:
    std::unique_ptr<File> open(const std::string& path, NameOrder order) override {
        return std::make_unique<InputFile>(path.c_str(), order);
    }
    std::unique_ptr<File> open_walked(const std::string& path, Walked walked) override {
        return std::make_unique<InputFile>(path.c_str(), walked);
    }
    bool read_folder(const std::string& path, std::vector<FolderEntry>& entries, Failure& why) override {
        return host::read_folder(path, entries, why);
    }
    std::optional<Target> follow(const std::string& path, Failure& why) override { return host::follow(path, why); }
};

}  // namespace

Host& system() {
    static SystemHost host;
    return host;
}

}  // namespace bindlist::host
