/*
 * Looks up named texts, either as .txt files under a root directory or in an in-memory map, and
 * finds that root at startup. Both lookups first pass the name through the same check and return
 * nullopt when it fails.
 */
#include "platform/resources.h"

#include <atomic>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/text.h"

namespace glimra {

namespace {

// The ".." test matches anywhere, so "a..b" is refused too, while "ui/menu" passes.
bool IsSafeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
}

// One counter serves the whole process, so no two instances, nor one before and after Changed(),
// share a serial; 0 is never issued.
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

class FileResources : public Resources {
public:
    explicit FileResources(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> LoadText(const std::string& name) const override {
        if (!IsSafeName(name)) return std::nullopt;
        return ReadTextFile(root_ + "/" + name + ".txt");
    }
    std::string PathOf(const std::string& relative) const override { return root_ + "/" + relative; }

private:
    std::string root_;
};

}  // namespace

Resources::Resources() : serial_(NextSerial()) {}

void Resources::Changed() { serial_ = NextSerial(); }

std::unique_ptr<Resources> MakeFileResources(std::string rootDir) {
    return std::make_unique<FileResources>(std::move(rootDir));
}

std::optional<std::string> MemoryResources::LoadText(const std::string& name) const {
    if (!IsSafeName(name)) return std::nullopt;
    auto it = texts_.find(name);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

std::unique_ptr<MemoryResources> MakeMemoryResources() { return std::make_unique<MemoryResources>(); }

std::string FindResourceDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("GLIMRA_RESOURCES"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/app/bin/game this tries /opt/app/bin/resources, then /opt/app/resources, and so
        // on up.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
            // The root is its own parent, so without this break the loop would never end.
            if (dir == dir.root_path()) break;
        }
    }
    return "resources";
}

}  // namespace glimra
