/*
 * Hands out texts by name, from a folder or from memory; both stores refuse the same unfit names
 * before they look. The folder store tries a plain file first, then two packed forms, and expands
 * those anew on each load, since nothing is cached here. Each store carries a serial drawn from
 * one counter shared by the whole process, so a reader can tell when what it parsed earlier is out
 * of date. A separate search finds the folder itself.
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

// The search for ".." covers the raw text, so "a..b" is refused too. A slash further in is fine:
// "lists/en" passes.
bool IsSafeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint64_t NextSerial() {
    // Atomic, so stores made on different threads still get different numbers. Counting starts at
    // 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

class FileResources : public Resources {
public:
    explicit FileResources(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> LoadText(const std::string& name) const override {
        if (!IsSafeName(name)) return std::nullopt;
        if (auto text = ReadTextFile(root_ + "/" + name + ".txt")) return text;
        if (auto prefixed = ReadTextFile(root_ + "/" + name + ".pfx")) return ExpandSharedPrefixes(*prefixed);
        if (auto run = ReadTextFile(root_ + "/" + name + ".pfw")) return ExpandRunOfSharedPrefixes(*run);
        return std::nullopt;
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

std::string ExpandSharedPrefixes(std::string_view packed) {
    std::string out;
    out.reserve(packed.size() * 2);
    std::string previous;  // the line before, as expanded
    size_t start = 0;
    while (start < packed.size()) {
        const size_t found = packed.find('\n', start);
        const size_t end = found == std::string_view::npos ? packed.size() : found;
        const std::string_view line = packed.substr(start, end - start);
        const bool counted = !line.empty() && line[0] >= '0' && line[0] <= '9';
        const size_t shared = counted ? static_cast<size_t>(line[0] - '0') : 0;
        // Without the size test, resize would pad a too short line with zero bytes. After "crane",
        // the line "3te" cuts it to "cra" and gives "crate".
        if (counted && shared <= previous.size()) {
            previous.resize(shared);
            previous.append(line.substr(1));
        } else {
            previous.assign(line);  // not a line of this form: the reader judges it as it stands
        }
        out.append(previous);
        if (found != std::string_view::npos) out.push_back('\n');
        start = end + 1;
    }
    return out;
}

std::string ExpandRunOfSharedPrefixes(std::string_view packed) {
    std::string out;
    out.reserve(packed.size() * 3);
    std::string previous;  // the word before, as expanded
    size_t start = 0;
    while (start < packed.size()) {
        // Starts one past the word's own count, which would otherwise end the word at once and
        // stall the loop.
        size_t end = start + 1;
        while (end < packed.size() && !IsDigit(packed[end])) ++end;
        const std::string_view word = packed.substr(start, end - start);
        const size_t shared = IsDigit(word[0]) ? static_cast<size_t>(word[0] - '0') : 0;
        if (IsDigit(word[0]) && shared <= previous.size()) {
            previous.resize(shared);
            previous.append(word.substr(1));
        } else {
            previous.assign(word);  // not a word of this form: the reader judges it as it stands
        }
        out.append(previous);
        out.push_back('\n');
        start = end;
    }
    return out;
}

std::unique_ptr<MemoryResources> MakeMemoryResources() { return std::make_unique<MemoryResources>(); }

std::string FindResourceDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("GLIMRA_RESOURCES"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // From /proj/build/game this tries /proj/build/resources, then /proj/resources, then
        // /resources.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
            // The parent of the root is the root itself, so without this the walk would not end.
            if (dir == dir.root_path()) break;
        }
    }
    return "resources";
}

}  // namespace glimra
