/*
 * Turns a PNG file into plain RGB bytes that a test can look up pixel by pixel. ReadPng walks the
 * file's chunks, joins the compressed pieces, unpacks them with zlib, undoes the filter of each
 * row and drops any alpha channel. The caller passes a Picture and a string for the error and may
 * use the pixels only when the result is true. Kinds of PNG outside the supported few are refused
 * with an error, not converted.
 */
#pragma once
// Reads the pixels of the program's screenshots: 8-bit RGB or RGBA PNG files, not interlaced (what the program
// writes). The deflate streams are unpacked by the system's zlib, opened at run time (it is part of every Debian).

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace png_pixels {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row after row from the top, three bytes a pixel
    struct Pixel {
        int r, g, b;
        bool operator==(const Pixel&) const = default;
    };
    // Row y starts at y * width pixels, three bytes each: in a picture 10 wide, pixel (2, 1)
    // starts at (10 + 2) * 3 = 36. The caller keeps x and y inside the picture, as nothing is
    // checked here.
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

namespace detail {

// Joins four bytes, highest first, as PNG stores its numbers: 00 00 01 02 gives 258. Each goes
// through uint8_t because a char may be signed, and a byte above 7F would otherwise spill ones
// into the higher bits.
inline uint32_t Big32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Picks whichever of left (a), above (b) and above-left (c) lies nearest to a + b - c. For 10, 20
// and 12 that sum is 18, the distances are 8, 2 and 6, and 20 is taken. Ties go to a, then b;
// another order would unpack wrong pixels.
inline int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace detail

/// The picture in the PNG file at `path`; false with `error` set when it cannot be read.
inline bool ReadPng(const std::string& path, Picture* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) {
        *error = "not a PNG file: " + path;
        return false;
    }
    int depth = 0, colour = 0, interlace = 0;
    std::string packed;
    // A chunk is a length, a type, the data and a checksum, four bytes each but for the data, so
    // the next one starts 12 + length further on.
    for (size_t at = 8; at + 8 <= file.size();) {
        const uint32_t length = detail::Big32(file, at);
        const std::string type = file.substr(at + 4, 4);
        // A chunk that runs past the end stops the walk. What was gathered so far goes on to the
        // checks below.
        if (at + 12 + length > file.size()) break;
        const size_t data = at + 8;
        if (type == "IHDR") {
            out->width = static_cast<int>(detail::Big32(file, data));
            out->height = static_cast<int>(detail::Big32(file, data + 4));
            depth = uint8_t(file[data + 8]);
            colour = uint8_t(file[data + 9]);
            interlace = uint8_t(file[data + 12]);
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one compressed stream and can be unpacked only when
            // joined in file order.
            packed += file.substr(data, length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // Colour type 2 is RGB and 6 is RGBA. Others give 0 channels and are refused below, as is a
    // file with no header chunk, whose depth is still 0.
    const int channels = colour == 2 ? 3 : colour == 6 ? 4 : 0;
    if (depth != 8 || channels == 0 || interlace != 0 || out->width <= 0 || out->height <= 0) {
        *error = "a PNG of a kind this reader does not take: " + path;
        return false;
    }

    using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
    // Static, so the library is opened at the first call and stays open for later ones.
    static void* zlib = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    const auto uncompress = zlib ? reinterpret_cast<Uncompress>(dlsym(zlib, "uncompress")) : nullptr;
    if (!uncompress) {
        *error = "cannot open the system's zlib";
        return false;
    }
    const size_t stride = static_cast<size_t>(out->width) * channels;
    // One byte more for each row, for its filter: a 2 by 3 RGB picture has a stride of 6 and
    // unpacks to 7 * 3 = 21 bytes.
    std::vector<uint8_t> raw((stride + 1) * out->height);
    // Goes in as the room in the buffer and comes back as the number of bytes written. A stream
    // that unpacks to fewer bytes than the picture needs is refused too.
    unsigned long rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const unsigned char*>(packed.data()), packed.size()) != 0 ||
        rawSize != raw.size()) {
        *error = "the pixels of " + path + " do not unpack";
        return false;
    }

    // Each row starts with its filter; the filters refer to the row above and the pixel to the left, unfiltered.
    std::vector<uint8_t> pixels(stride * out->height);
    for (int y = 0; y < out->height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* row = &raw[y * (stride + 1) + 1];
        uint8_t* now = &pixels[y * stride];
        const uint8_t* above = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // The left neighbour is one whole pixel back, not one byte, and is read from `now`,
            // where it is already unfiltered. Neighbours outside the picture count as 0.
            const int a = i >= size_t(channels) ? now[i - channels] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= size_t(channels) ? above[i - channels] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = detail::Paeth(a, b, c);
                    break;
                default:
                    *error = "an unknown row filter in " + path;
                    return false;
            }
            // The sum wraps at 256, as the format asks: 250 + 10 is stored as 4.
            now[i] = static_cast<uint8_t>(row[i] + predicted);
        }
    }
    out->rgb.clear();
    out->rgb.reserve(static_cast<size_t>(out->width) * out->height * 3);
    // Takes the first three bytes of each pixel and steps over the alpha byte of an RGBA one.
    for (size_t p = 0; p < pixels.size(); p += channels) out->rgb.insert(out->rgb.end(), &pixels[p], &pixels[p] + 3);
    return true;
}

}  // namespace png_pixels
