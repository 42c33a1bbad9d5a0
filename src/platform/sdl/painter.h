#pragma once
// Drawing a draw list with an SDL renderer: procedural shapes, fills, gradients, the aura, icons and text.
// Internal to the SDL backend.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/engine.h"

namespace glimra {

/// Where the canvas (kCanvasWidth x `canvasHeight` units, platform/engine.h) lies in the render target: `scale`
/// pixels per canvas unit, the canvas's upper-left corner at (`offsetX`, `offsetY`) pixels.
struct CanvasView {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    float canvasHeight = kCanvasMinHeight;
    /// The canvas's pixels (the letterbox bars lie outside).
    SDL_Rect viewport{0, 0, 1080, 1920};

    /// The view that fits a canvas `canvasHeight` units high into `width` x `height` pixels, centred, with black
    /// bars on two sides where the shapes differ.
    static CanvasView Fit(int width, int height, float canvasHeight);
    /// A canvas point (y up) in target pixels (y down).
    SDL_FPoint ToPixel(Vec2 canvas) const;
    /// A target pixel (y down) on the canvas (y up).
    Vec2 ToCanvas(float px, float py) const;
    /// The size in pixels of a picture of a `width` x `height` screen drawn at one pixel per canvas unit: the canvas
    /// with the bars the screen shows beside it.
    static SDL_Point ShotSize(int width, int height, float canvasHeight);
};

/// The shipped font faces, shared by every text cache; the pixel size each face is set to is kept here, since
/// changing it clears the face's glyphs.
struct Fonts {
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;  // null: the regular face is emboldened
    int regularSize = 0, boldSize = 0;
};

/// Textures of rendered strings for one renderer, in their colour on transparent: a copy that needs no tint is
/// blended by SDL's software renderer several times faster than a tinted one. An entry is made when a string is
/// first drawn at a pixel size in a colour and dropped after it has not been drawn for a while.
class TextCache {
public:
    /// Borrows the renderer and the fonts.
    TextCache(SDL_Renderer* renderer, Fonts* fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  // only the inked part of the string's box; null when nothing is inked
        int width = 0, height = 0;       // the string's box, pixels
        SDL_Rect ink{0, 0, 0, 0};        // the texture's place in the box
        uint64_t lastUsedMs = 0;
    };
    /// The texture of `text` at `pixelSize` in the colour `argb` (0xAARRGGBB), rendered now if needed; null
    /// when it cannot be rendered. The texture holds only the inked part of the box: the blank margins of a line
    /// are never blended.
    const Entry* Get(const std::string& text, int pixelSize, bool bold, TextAlign align, uint32_t argb);
    /// Drops the entries not drawn for `maxIdleMs` milliseconds.
    void Sweep(uint64_t maxIdleMs);
    /// Drops every texture (the renderer lost them, or is going away).
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, uint32_t>;
    SDL_Renderer* renderer_;
    Fonts* fonts_;
    std::map<Key, Entry> entries_;
};

/// Draws draw lists with one renderer.
class Painter {
public:
    /// `snapsVertices`: the renderer rounds vertices to whole pixels (SDL's software renderer does).
    /// `targetFormat`: the pixel format of what it draws into (the window's, or the screenshot's surface), which
    /// the painter's own full-screen texture takes so that copying it converts nothing.
    Painter(SDL_Renderer* renderer, TextCache* text, bool snapsVertices, Uint32 targetFormat)
        : renderer_(renderer),
          text_(text),
          snapsVertices_(snapsVertices),
          targetFormat_(targetFormat),
          reusesForeground_(snapsVertices) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Drops the painter's own textures (the renderer lost them, or is going away); they are made again on use.
    void DropTextures();

    /// Clears the target to black and draws every item of `list` into the canvas's part of it. The pixels are the
    /// same whether or not the foreground is reused (below).
    void Draw(const DrawList& list, const CanvasView& view);

    /// Whether a foreground that stood still over a changing backdrop is kept as a ready picture: while the items
    /// over the backdrop stay the same, a draw is the backdrop, that picture where it does not let the backdrop
    /// through, and the items only where it does. On by default with a renderer that rounds vertices (SDL's
    /// software one, whose blending this relies on: each colour channel of a blend grows with the one beneath).
    void SetReusesForeground(bool reuse);

    /// What the draws so far have sent to the renderer (for the benchmarks and tests).
    struct Stats {
        uint64_t triangles = 0;
        uint64_t blendedTriangles = 0;   // drawn with alpha blending
        uint64_t foregroundBuilds = 0;   // ready pictures of the foreground made
        uint64_t foregroundReuses = 0;   // draws that used one
        uint64_t foregroundUpdates = 0;  // pictures brought up to date where a few items changed
    };
    const Stats& stats() const { return stats_; }

private:
    struct PVert {
        Vec2 p;   // the rect's own space
        float k;  // coverage 0..1, multiplied into the alpha (the soft half pixel along edges)
    };
    using Poly = std::vector<PVert>;
    // How the colour varies over an image.
    struct Shade {
        enum class Mode { Flat, Gradient, Waves } mode = Mode::Flat;
        Color flat, top, bottom;
        float height = 1, time = 0;
        Color At(Vec2 local) const;
    };
    // The colour an item's material multiplies into everything it draws.
    static Color TintOf(const DrawItem& it);
    // How an item `height` units tall is shaded: flat, the material's gradient or its animated waves.
    static Shade ShadeOf(const DrawItem& it, float height);

    // Draws items [from, to) of `list`, each clipped to `region` too when it is given.
    void DrawItems(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel, size_t from, size_t to,
                   const SDL_Rect* region);
    void DrawOne(const DrawList& list, size_t index, const CanvasView& view, const Affine& canvasToPixel,
                 const SDL_Rect* region);
    // The pixels item `index` can touch, generously; false when it draws nothing.
    bool ItemBounds(const DrawList& list, size_t index, const CanvasView& view, const Affine& canvasToPixel,
                    SDL_Rect* out);
    // What the foreground's ready picture depends on besides its items: how many items there are and how many
    // make the backdrop, the view and the target's size.
    uint64_t ForegroundFrame(const DrawList& list, const CanvasView& view) const;
    // The whole of it: that, the items over the backdrop and the flat backdrop colours that the drawing of those
    // items may rely on. Leaves each item's own hash in `hashes`.
    uint64_t ForegroundKey(const DrawList& list, const CanvasView& view, std::vector<uint64_t>& hashes) const;
    // Makes the foreground's ready picture for `list` (within `damage` only, when given: the rest is as it was):
    // drawn over black and over white, the pixels that came out the same both ways are the picture; the others let
    // the backdrop through. False when it cannot be made.
    bool BuildForeground(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel,
                         const SDL_Rect* damage);
    // Where the items that differ from those the picture was made of can draw, before and now; false when a change
    // reaches beyond what a partial update can mend.
    bool ForegroundDamage(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel, SDL_Rect* damage);
    // Draws `list` over the backdrop already drawn from the foreground's ready picture.
    void DrawForeground(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel, size_t first);
    void DropForeground();

    // Copies the backdrop's texture into the viewport, or into `region` of it.
    void CopyBackdrop(const CanvasView& view, const SDL_Rect* region);
    // Clears the target and makes ready the texture of the leading items that make up the screen's backdrop
    // (full-width gradients, the animated gradient and the aura over them), composed again only when they change;
    // returns how many items it holds (0: none, they are drawn as items). CopyBackdrop draws it.
    size_t DrawBackdrop(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel);
    // Fills `row` (`width` pixels, ARGB) with what the backdrop layers show on pixel row `y`.
    void ComposeBackdropRow(int y, uint32_t* row, int width);
    bool BackdropInBgr() const {
        return targetFormat_ == SDL_PIXELFORMAT_XBGR8888 || targetFormat_ == SDL_PIXELFORMAT_ABGR8888;
    }
    // False when an aura crosses pixel row `y`; otherwise true, with `key` equal for rows that look the same.
    bool BackdropRowKey(int y, uint64_t* key) const;
    // The one flat colour that lies under all of item `index`'s box, when the items before it make that sure.
    std::optional<Color> FlatColourUnder(const DrawList& list, size_t index) const;
    // Draws an upright rounded rectangle, circle or outline of one colour as a nine-slice: whole-pixel rectangles
    // and the four quarters of a cached disc or ring. False when the shape needs the general path.
    bool DrawNineSlice(const DrawItem& it, const Shade& shade, Vec2 lo, Vec2 hi, float radiusUnits, bool circle,
                       bool outline);
    // A disc (`ring` 0) or a ring `ring` pixels wide of `radius` pixels, in the colour `argb` with its coverage
    // times that colour's alpha as alpha: copied without any tint, which SDL's software renderer blends fastest.
    SDL_Texture* CornerTexture(int radius, int ring, uint32_t argb);
    void DrawImage(const DrawItem& it, const Affine& toPixel, float pixelsPerUnit);
    void DrawLabel(const DrawItem& it, const CanvasView& view, const Affine& toPixel);
    void DrawShape(const DrawItem& it, const Shade& shade, float pixelsPerUnit, float halfPixel);
    void DrawAura(const DrawItem& it, const Affine& toPixel, float pixelsPerUnit);
    void DrawIcon(const DrawItem& it, const Shade& shade, float halfPixel, float boxScale);
    // The icon from a cached texture of it at its size and colour, when it is upright and evenly scaled.
    void DrawIconCached(const DrawItem& it, const Shade& shade, float halfPixel, float boxScale);
    // The shapes captured from DrawIcon, rasterised into a `size` x `size` texture.
    SDL_Texture* RasteriseIcon(int size);
    // Adds a filled convex polygon, with a soft edge when `halfPixel` > 0, through the fill clip.
    void AddConvex(const std::vector<Vec2>& poly, const Shade& shade, float halfPixel);
    void AddStroke(Vec2 a, Vec2 b, float width, const Shade& shade, float halfPixel, bool roundCaps);
    void AddDisc(Vec2 centre, float radius, const Shade& shade, float halfPixel);
    // Clips `piece` by the current fill and bands, then adds it.
    void AddPiece(const Poly& piece, const Shade& shade);
    void AddQuad(const PVert& a, const PVert& b, const PVert& c, const PVert& d, const Shade& shade);
    void Emit(const Poly& poly, const Shade& shade);
    // Fills the upright rect 0..w x 0..h of the current image with rectangles (one per run of rows that share
    // a colour).
    void FillGridRect(float w, float h, const Shade& shade);
    void GrowInPixels(float d);
    void Flush();
    void SetClip(const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    TextCache* text_;
    bool snapsVertices_;
    Uint32 targetFormat_;
    Stats stats_;

    // Rounded corners: whole discs and rings by (radius, ring width) in pixels and colour.
    std::map<std::tuple<int, int, uint32_t>, SDL_Texture*> corners_;
    // The fill region of the image being drawn, when it is a plain rectangle of its own space (a horizontal or
    // vertical fill): x <= fillMax.x and y <= fillMax.y.
    bool fillIsRect_ = false;
    Vec2 fillMax_;
    // What lies under the item being drawn, when it is known to be one flat colour.
    std::optional<Color> under_;

    // Icons by name, size (sixteenths of a pixel) and colour; and the shapes of the one being made.
    using IconKey = std::tuple<std::string, int, uint32_t>;
    std::map<IconKey, SDL_Texture*> icons_;
    struct CapturedPoly {
        std::vector<Vec2> points;  // the texture's pixels
        Color color;
    };
    bool capturing_ = false;
    std::vector<CapturedPoly> captured_;

    // The backdrop: its layers, the texture they were last composed into and what it showed.
    struct BackdropLayer {
        Shade shade;  // flat, gradient or waves across the layer's rows
        bool aura = false;
        Color glow;                        // the aura's colour and strength
        float cx = 0, cy = 0, radius = 0;  // the aura's centre and radius, pixels of the target
        SDL_Rect rect{};                   // the layer's pixels in the target
        Affine toPixel;
    };
    std::vector<BackdropLayer> layers_;
    std::vector<float> auraLevels_;     // squared distance (radii) within which the glow reaches each 8-bit level
    std::vector<uint32_t> auraBlends_;  // the glow at each level over auraBlendBase_
    std::vector<uint32_t> auraSteps_;   // the levels whose blend differs from the level's below
    uint32_t auraBlendBase_ = 0, auraBlendGlow_ = 0;
    SDL_Texture* backdrop_ = nullptr;
    int backdropW_ = 0, backdropH_ = 0;
    int backdropOriginX_ = 0;  // the target's column of the texture's first
    uint64_t backdropKey_ = 0;
    size_t backdropItems_ = 0;  // how many leading items the last draw took as the backdrop, textured or not

    // The foreground's ready picture (in the viewport's pixels) and what it was made for; the rectangles where it
    // holds the final pixels, and those where the backdrop shows through, with the items that reach each.
    bool reusesForeground_ = false;
    SDL_Texture* foreground_ = nullptr;
    uint64_t foregroundKey_ = 0, lastForegroundKey_ = 0, foregroundFrame_ = 0;
    bool haveForeground_ = false;
    SDL_Texture* probe_ = nullptr;  // the target the foreground is drawn into over black and white
    static constexpr int kTile = 16;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint8_t> seeThroughTiles_;       // 1 where a pixel of the tile lets the backdrop through
    std::vector<uint64_t> itemHashes_, hashes_;  // each item's hash when the picture was made, and now
    std::vector<SDL_Rect> itemBounds_;           // ItemBounds of each item then (empty: draws nothing)
    std::vector<SDL_Rect> foregroundCopies_;
    struct SeeThrough {
        SDL_Rect rect;
        std::vector<uint32_t> items;
    };
    std::vector<SeeThrough> seeThrough_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool batchOpaque_ = false;  // every vertex of the batch is opaque: drawn without blending
    std::vector<SDL_Vertex> emitted_;
    std::vector<Vec2> pixelPoly_, grown_;
    SDL_Rect clip_{0, 0, 0, 0};

    // State of the image being drawn.
    Affine toPixel_;
    struct HalfPlane {
        Vec2 n;
        float c;  // keeps points with n . p <= c
    };
    std::vector<std::vector<HalfPlane>> fillPieces_;  // the fill region as a union of convex parts
    int bands_ = 1;                                   // horizontal bands for shades that are not linear in y
    float bandHeight_ = 0;
    // Scratch space kept between images, so drawing allocates only while the list grows.
    std::vector<Vec2> contourA_, contourB_;
    Poly core_, quad_, clipA_, clipB_, clipC_;
};

}  // namespace glimra
