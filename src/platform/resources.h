#pragma once
// The resource service: text by name. The files under the resource folder in the game; in memory in tests, so
// a test hands a board its word lists without writing a folder. (Templates are the engine's, by name too.)

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace glimra {

class Resources {
public:
    Resources();
    virtual ~Resources() = default;
    /// A number no other resources of this run share, and that changes when their texts do: what a reader keys
    /// a cache of parsed texts by.
    uint64_t serial() const { return serial_; }
    /// The text of resource `name` (no extension), or empty when there is no such resource. Names are the game's
    /// own: one that could leave the resources (empty, absolute, with "..") is none.
    virtual std::optional<std::string> LoadText(const std::string& name) const = 0;
    /// Full path of a file under the resource folder, for the backends that open files themselves (fonts,
    /// sounds); a path to nothing when the resources are not files.
    virtual std::string PathOf(const std::string& relative) const = 0;

protected:
    /// Takes a fresh serial: what was read before may no longer be what the resources hold.
    void Changed();

private:
    uint64_t serial_;
};

/// Text resources read from `<rootDir>/<name>.txt`, or when there is none from `<rootDir>/<name>.pfx`, a sorted
/// list packed by shared prefixes (see ExpandSharedPrefixes), or from `<rootDir>/<name>.pfw`, a sorted list of
/// words packed the same way without line ends (see ExpandRunOfSharedPrefixes).
std::unique_ptr<Resources> MakeFileResources(std::string rootDir);

/// The text of a list packed by shared prefixes: each line is a digit, how many leading characters it shares with
/// the line before (as expanded), then the rest of it ("crane\ncrate\n" packs as "0crane\n3te\n"). A line that
/// does not start with a digit, or with one larger than the line before is long, stands as it is. Line ends are
/// kept, a missing last one too.
std::string ExpandSharedPrefixes(std::string_view packed);

/// The text of a list of words packed by shared prefixes with no line ends between them: each word is a digit, how
/// many leading letters it shares with the word before (as expanded), then the rest of it, up to the next digit
/// ("0crane3te2ush" reads as "crane\ncrate\ncrush\n"). Each word becomes a line, ended. A count larger than the
/// word before is long, or text before the first digit, stands as it is.
std::string ExpandRunOfSharedPrefixes(std::string_view packed);

/// Text resources held in memory: what tests give the engine.
class MemoryResources : public Resources {
public:
    /// Resource `name` reads as `text` from now on.
    void Put(const std::string& name, std::string text) {
        texts_[name] = std::move(text);
        Changed();
    }
    std::optional<std::string> LoadText(const std::string& name) const override;
    std::string PathOf(const std::string& relative) const override { return "/nonexistent/" + relative; }

private:
    std::map<std::string, std::string> texts_;
};

std::unique_ptr<MemoryResources> MakeMemoryResources();

/// The folder of resources next to the running program, or the source tree's when run from a build folder.
std::string FindResourceDir();

}  // namespace glimra
