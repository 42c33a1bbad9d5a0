/*
 * Three helpers that share no state: two turn a byte view into owned strings, which outlive the
 * text passed in, and one reads a whole file into memory.
 */
#include "platform/text.h"

#include <cstdio>
#include <memory>

namespace glimra {

std::string PrintableAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, byte 0xe9 would be negative and index outside kHex without this
        // cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        // Without this stop, npos + 1 would wrap to 0, remove nothing and repeat the last line
        // forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// With the C library's files, not streams: the web build then carries none of the streams' locale machinery.
std::optional<std::string> ReadTextFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::string text;
    char chunk[16384];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, got);
    // fread gives 0 at the end of the file and on an error alike, so this keeps a partial read
    // from passing as the whole content.
    if (std::ferror(file.get())) return std::nullopt;
    return text;
}

}  // namespace glimra
