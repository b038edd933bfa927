// The system's host behind the walk's interface: the host's own functions;
// and how it joins a path.
#include "sources/host.hpp"

namespace bindlist::host {

namespace {

class SystemHost final : public Host {
public:
    std::unique_ptr<File> open(const std::string& path, NameOrder order) override {
        return std::make_unique<InputFile>(path.c_str(), order);
    }
    std::unique_ptr<File> open_image(const std::string& path) override {
        return std::make_unique<InputFile>(path.c_str(), AsImage{});
    }
    std::unique_ptr<Folder> open_folder(const std::string& path, Failure& why) override {
        return host::open_folder(path, why);
    }
};

}  // namespace

Host& system() {
    static SystemHost host;
    return host;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        return folder + name;
    }
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

}  // namespace bindlist::host
