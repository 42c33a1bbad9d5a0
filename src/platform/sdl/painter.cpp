#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/shading.h"

namespace glimra {

namespace {

constexpr float kCanvasW = kCanvasWidth;
constexpr float kPi = std::numbers::pi_v<float>;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 v) { return std::sqrt(Dot(v, v)); }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Uint8 ToByte(float v) { return shading::Level(v); }
// Every colour of an item is taken at its 8-bit levels before it is mixed, so the picture depends only on what the
// draw list's hash sees.
Color Q(Color c) { return shading::Quantized(c); }

// The outline of a rounded rectangle or an ellipse spanning lo..hi, grown by `grow` (negative: shrunk),
// counter-clockwise. Every `grow` gives the same number of points, so two outlines can be joined as a ring.
struct ShapeSpec {
    bool ellipse = false;
    Vec2 lo, hi;
    float radius = 0;
    int segments = 0;  // per corner for rectangles (0: sharp corners), all round for ellipses
};

void Contour(const ShapeSpec& s, float grow, std::vector<Vec2>& out) {
    out.clear();
    if (s.ellipse) {
        Vec2 c{(s.lo.x + s.hi.x) / 2, (s.lo.y + s.hi.y) / 2};
        float ax = std::max(0.0f, (s.hi.x - s.lo.x) / 2 + grow), ay = std::max(0.0f, (s.hi.y - s.lo.y) / 2 + grow);
        for (int i = 0; i < s.segments; ++i) {
            float t = 2 * kPi * i / s.segments;
            out.push_back({c.x + ax * std::cos(t), c.y + ay * std::sin(t)});
        }
        return;
    }
    float x0 = s.lo.x - grow, y0 = s.lo.y - grow, x1 = s.hi.x + grow, y1 = s.hi.y + grow;
    if (x1 < x0) x0 = x1 = (x0 + x1) / 2;
    if (y1 < y0) y0 = y1 = (y0 + y1) / 2;
    if (s.segments == 0) {
        out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        return;
    }
    float r = std::min({std::max(0.0f, s.radius + grow), (x1 - x0) / 2, (y1 - y0) / 2});
    const Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= s.segments; ++i) {
            float t = start + (kPi / 2) * i / s.segments;
            out.push_back({centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)});
        }
    }
}

// A convex polygon moved outwards by `d` along its edge normals (inwards when negative); counter-clockwise in.
void OffsetConvex(const std::vector<Vec2>& in, float d, std::vector<Vec2>& out) {
    const size_t n = in.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = in[(i + n - 1) % n], cur = in[i], next = in[(i + 1) % n];
        Vec2 e1 = cur - prev, e2 = next - cur;
        float l1 = Length(e1), l2 = Length(e2);
        Vec2 n1 = l1 > 0 ? Vec2{e1.y / l1, -e1.x / l1} : Vec2{};
        Vec2 n2 = l2 > 0 ? Vec2{e2.y / l2, -e2.x / l2} : Vec2{};
        Vec2 sum = n1 + n2;
        float denom = 1 + Dot(n1, n2);
        // Very sharp corners would send the mitre far out; keep it within twice the distance.
        Vec2 m = denom > 0.5f ? sum * (1 / denom) : sum * (Length(sum) > 0 ? 2 / Length(sum) : 0);
        out[i] = cur + m * d;
    }
}

// Points of a capsule from a to b (a thick line with round ends), counter-clockwise.
void Capsule(Vec2 a, Vec2 b, float halfWidth, int capSegments, std::vector<Vec2>& out) {
    out.clear();
    Vec2 dir = b - a;
    float len = Length(dir);
    float base = len > 0 ? std::atan2(dir.y, dir.x) : 0;
    for (int end = 0; end < 2; ++end) {
        Vec2 c = end == 0 ? b : a;
        float start = base - kPi / 2 + end * kPi;
        for (int i = 0; i <= capSegments; ++i) {
            float t = start + kPi * i / capSegments;
            out.push_back({c.x + halfWidth * std::cos(t), c.y + halfWidth * std::sin(t)});
        }
    }
}

}  // namespace

// ---- canvas view ----

CanvasView CanvasView::Fit(int width, int height, float canvasHeight) {
    CanvasView v;
    v.canvasHeight = canvasHeight;
    v.scale = std::max(1e-4f, std::min(width / kCanvasW, height / canvasHeight));
    // Whole pixels for the bars keep the canvas's edges and unscaled text sharp.
    v.offsetX = std::floor((width - kCanvasW * v.scale) / 2);
    v.offsetY = std::floor((height - canvasHeight * v.scale) / 2);
    v.viewport = {static_cast<int>(v.offsetX), static_cast<int>(v.offsetY), RoundToInt(kCanvasW * v.scale),
                  RoundToInt(canvasHeight * v.scale)};
    return v;
}

SDL_Point CanvasView::ShotSize(int width, int height, float canvasHeight) {
    if (width <= 0 || height <= 0) return {static_cast<int>(kCanvasW), static_cast<int>(canvasHeight)};
    // The screen at the scale that makes the canvas one pixel a unit; a screen of an extreme shape is cut to a
    // size a surface can have.
    const float perUnit = std::min(width / kCanvasW, height / canvasHeight);
    constexpr int kLargest = 8192;
    return {std::clamp(RoundToInt(width / perUnit), 1, kLargest),
            std::clamp(RoundToInt(height / perUnit), 1, kLargest)};
}

SDL_FPoint CanvasView::ToPixel(Vec2 c) const { return {offsetX + c.x * scale, offsetY + (canvasHeight - c.y) * scale}; }

Vec2 CanvasView::ToCanvas(float px, float py) const {
    return {(px - offsetX) / scale, canvasHeight - (py - offsetY) / scale};
}

// ---- text cache ----

TextCache::TextCache(SDL_Renderer* renderer, Fonts* fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() { Clear(); }

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align,
                                       uint32_t argb) {
    const bool multiline = text.find('\n') != std::string::npos;
    Key key{text, pixelSize, bold, multiline ? static_cast<int>(align) : -1, argb};
    const uint64_t now = SDL_GetTicks64();
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsedMs = now;
        return it->second.texture ? &it->second : nullptr;
    }

    const bool boldFace = bold && fonts_->bold;
    TTF_Font* font = boldFace ? fonts_->bold : fonts_->regular;
    int& loadedSize = boldFace ? fonts_->boldSize : fonts_->regularSize;
    if (loadedSize != pixelSize) loadedSize = TTF_SetFontSize(font, pixelSize) == 0 ? pixelSize : 0;
    if (!boldFace) TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);

    const SDL_Color colour{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                           255};
    const uint32_t alpha = argb >> 24;
    SDL_Surface* surface = nullptr;
    if (multiline) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    }
    // A string that cannot be rendered is remembered as such, so it is not tried again every frame.
    Entry entry;
    entry.lastUsedMs = now;
    if (surface) {
        entry.width = surface->w;
        entry.height = surface->h;
        // The inked part: SDL_ttf renders ARGB with the coverage in alpha.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        if (surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface) == 0) {
            const Uint32 amask = surface->format->Amask;
            const int ashift = surface->format->Ashift;
            for (int y = 0; y < surface->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(surface->pixels) +
                                                      static_cast<ptrdiff_t>(y) * surface->pitch);
                for (int x = 0; x < surface->w; ++x) {
                    if (!(row[x] & amask)) continue;
                    // A translucent label's alpha goes into its pixels, so it too is copied untinted.
                    if (alpha < 255) {
                        const uint32_t a = ((row[x] & amask) >> ashift) * alpha / 255;
                        row[x] = (row[x] & ~amask) | (a << ashift);
                    }
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
            SDL_UnlockSurface(surface);
        } else {
            x0 = y0 = 0;
            x1 = surface->w - 1;
            y1 = surface->h - 1;
        }
        if (x1 >= x0 && y1 >= y0) {
            entry.ink = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
            SDL_Surface* inked = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<char*>(surface->pixels) + static_cast<ptrdiff_t>(y0) * surface->pitch +
                    static_cast<ptrdiff_t>(x0) * 4,
                entry.ink.w, entry.ink.h, 32, surface->pitch, surface->format->format);
            if (inked) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, inked);
                SDL_FreeSurface(inked);
            }
        }
        SDL_FreeSurface(surface);
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    (void)inserted;
    return it->second.width > 0 ? &it->second : nullptr;
}

void TextCache::Sweep(uint64_t maxIdleMs) {
    const uint64_t now = SDL_GetTicks64();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now - it->second.lastUsedMs > maxIdleMs) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

// ---- painter ----

Color Painter::TintOf(const DrawItem& it) {
    const DrawMaterial& m = it.material;
    return m.shader.empty() ? Q(it.color) : Mul(Q(it.color), Q(m.color));
}

Painter::Shade Painter::ShadeOf(const DrawItem& it, float height) {
    const DrawMaterial& m = it.material;
    const Color tint = TintOf(it);
    Shade shade;
    shade.height = height;
    if (m.shader == "UI/Default" && m.hasGradient) {
        shade.mode = Shade::Mode::Gradient;
        shade.top = Mul(Q(m.gradientTop), tint);
        shade.bottom = Mul(Q(m.gradientBottom), tint);
    } else if (m.shader == "UI/AnimatedGradient") {
        shade.mode = Shade::Mode::Waves;
        shade.top = Mul(m.hasGradient ? Q(m.gradientTop) : shading::kWavesTop, tint);
        shade.bottom = Mul(m.hasGradient ? Q(m.gradientBottom) : shading::kWavesBottom, tint);
        shade.time = m.customTime;
    } else {
        shade.flat = tint;
    }
    return shade;
}

Color Painter::Shade::At(Vec2 local) const {
    float t = height > 0 ? std::clamp(local.y / height, 0.0f, 1.0f) : 0;
    switch (mode) {
        case Mode::Flat:
            return flat;
        case Mode::Gradient:
            return Lerp(bottom, top, t);
        case Mode::Waves:
            return Lerp(bottom, top, shading::WavesMix(t, time));
    }
    return flat;
}

namespace {

struct Box {
    Vec2 lo, hi;
};

Box BoxOf(const DrawItem& it) {
    Box b{it.corners[0], it.corners[0]};
    for (Vec2 p : it.corners) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

bool Overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

}  // namespace

void Painter::Draw(const DrawList& list, const CanvasView& view) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, -1, -1};

    const Affine canvasToPixel{
        view.scale, 0, 0, -view.scale, view.offsetX, view.offsetY + view.canvasHeight * view.scale};
    const size_t first = DrawBackdrop(list, view, canvasToPixel);
    // A foreground that stood still for one draw is likely to stand still for more (the backdrop steps under it):
    // it is made into a ready picture then, and not while it changes from draw to draw.
    // One that changed in a few items is mended where those draw.
    if (reusesForeground_ && backdropItems_ > 0 && backdropItems_ < list.items.size()) {
        const uint64_t key = ForegroundKey(list, view, hashes_);
        if (haveForeground_ && key != foregroundKey_) {
            SDL_Rect damage;
            if (ForegroundDamage(list, view, canvasToPixel, &damage)) {
                if (BuildForeground(list, view, canvasToPixel, &damage)) {
                    foregroundKey_ = key;
                    ++stats_.foregroundUpdates;
                } else {
                    haveForeground_ = false;
                }
            }
        }
        if (!(haveForeground_ && key == foregroundKey_) && key == lastForegroundKey_) {
            haveForeground_ = BuildForeground(list, view, canvasToPixel, nullptr);
            if (haveForeground_) {
                foregroundKey_ = key;
                ++stats_.foregroundBuilds;
            }
        }
        lastForegroundKey_ = key;
        if (haveForeground_ && key == foregroundKey_) {
            DrawForeground(list, view, canvasToPixel, first);
            ++stats_.foregroundReuses;
            return;
        }
    }
    if (first > 0) CopyBackdrop(view, nullptr);
    DrawItems(list, view, canvasToPixel, first, list.items.size(), nullptr);
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::CopyBackdrop(const CanvasView& view, const SDL_Rect* region) {
    SDL_Rect src{0, 0, view.viewport.w, view.viewport.h}, dst = view.viewport;
    if (region) {
        if (!SDL_IntersectRect(region, &view.viewport, &dst)) return;
        src = {dst.x - view.viewport.x, dst.y - view.viewport.y, dst.w, dst.h};
    }
    SetClip(dst);
    SDL_RenderCopy(renderer_, backdrop_, &src, &dst);
    stats_.triangles += 2;
}

void Painter::DrawItems(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel, size_t from,
                        size_t to, const SDL_Rect* region) {
    for (size_t i = from; i < to; ++i) DrawOne(list, i, view, canvasToPixel, region);
}

void Painter::DrawOne(const DrawList& list, size_t index, const CanvasView& view, const Affine& canvasToPixel,
                      const SDL_Rect* region) {
    const DrawItem& it = list.items[index];
    SDL_Rect clip = view.viewport;
    if (region && !SDL_IntersectRect(&view.viewport, region, &clip)) return;
    if (it.clipped) {
        SDL_FPoint a = view.ToPixel({it.clipMin.x, it.clipMax.y}), b = view.ToPixel({it.clipMax.x, it.clipMin.y});
        SDL_Rect mask{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
        mask.w = static_cast<int>(std::ceil(b.x)) - mask.x;
        mask.h = static_cast<int>(std::ceil(b.y)) - mask.y;
        const SDL_Rect outer = clip;
        if (!SDL_IntersectRect(&outer, &mask, &clip)) return;
    }
    // An image wholly outside what is drawn into (the pager's other months) costs nothing; labels may spill
    // out of their rects, so they are left to the renderer's clip.
    if (it.kind == DrawItem::Kind::Image) {
        const Box b = BoxOf(it);
        const float margin = 0.25f * std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y) + 2 / view.scale;
        const SDL_FPoint p0 = view.ToPixel({b.lo.x - margin, b.hi.y + margin});
        const SDL_FPoint p1 = view.ToPixel({b.hi.x + margin, b.lo.y - margin});
        if (p1.x < clip.x || p0.x > clip.x + clip.w || p1.y < clip.y || p0.y > clip.y + clip.h) return;
    }
    SetClip(clip);
    const Affine toPixel = canvasToPixel * it.world;
    const float pixelsPerUnit = view.scale * std::sqrt(std::fabs(it.world.a * it.world.d - it.world.b * it.world.c));
    if (pixelsPerUnit <= 1e-6f) return;
    under_.reset();
    if (it.kind == DrawItem::Kind::Image && it.hasSprite && it.icon.empty() && it.material.shader.empty() &&
        ToByte(it.color.a) < 255)
        under_ = FlatColourUnder(list, index);
    if (it.kind == DrawItem::Kind::Label) {
        DrawLabel(it, view, toPixel);
    } else if (it.material.shader == "UI/Aura") {
        DrawAura(it, toPixel, pixelsPerUnit);
    } else {
        DrawImage(it, toPixel, pixelsPerUnit);
    }
}

void Painter::SetReusesForeground(bool reuse) {
    reusesForeground_ = reuse;
    if (!reuse) DropForeground();
}

void Painter::DropForeground() {
    if (foreground_) SDL_DestroyTexture(foreground_);
    foreground_ = nullptr;
    if (probe_) SDL_DestroyTexture(probe_);
    probe_ = nullptr;
    seeThroughTiles_.clear();
    tilesX_ = tilesY_ = 0;
    haveForeground_ = false;
    lastForegroundKey_ = 0;
    foregroundCopies_.clear();
    seeThrough_.clear();
}

Painter::~Painter() { DropTextures(); }

void Painter::DropTextures() {
    for (auto& [key, texture] : corners_)
        if (texture) SDL_DestroyTexture(texture);
    corners_.clear();
    for (auto& [key, texture] : icons_)
        if (texture) SDL_DestroyTexture(texture);
    icons_.clear();
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropW_ = backdropH_ = 0;
    backdropKey_ = 0;
    DropForeground();
}

// ---- the backdrop ----

namespace {

uint32_t Pack(Uint8 r, Uint8 g, Uint8 b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// `over` at `alpha` (0..255) over the opaque pixel `under`, as the renderer blends.
uint32_t BlendOver(uint32_t under, Uint8 r, Uint8 g, Uint8 b, int alpha) {
    auto mix = [alpha](uint32_t d, uint32_t s) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
    return Pack(static_cast<Uint8>(mix((under >> 16) & 255, r)), static_cast<Uint8>(mix((under >> 8) & 255, g)),
                static_cast<Uint8>(mix(under & 255, b)));
}

// Sets `n` pixels to `v`: a few by hand, then doubling copies, which run at the speed of memcpy.
void FillPixels(uint32_t* p, int n, uint32_t v) {
    if (n <= 0) return;
    const int first = std::min(n, 16);
    for (int i = 0; i < first; ++i) p[i] = v;
    for (int done = first; done < n;) {
        const int step = std::min(done, n - done);
        std::memcpy(p + done, p, static_cast<size_t>(step) * sizeof *p);
        done += step;
    }
}

class Fnv64 {
public:
    void Add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    void Add(float f) { Add(&f, sizeof f); }
    void Add(int i) { Add(&i, sizeof i); }
    void Add(Color c) {
        for (float f : {c.r, c.g, c.b, c.a}) Add(f);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

size_t Painter::DrawBackdrop(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel) {
    // The leading images without sprites that are upright rectangles: full-width flat colours and gradients (whose
    // rows are one colour each), and one aura over them. They change seldom (the background effects step), so
    // they are composed into a texture once and copied while they stay the same.
    const SDL_Rect& vp = view.viewport;
    layers_.clear();
    // The target is cleared to black (the bars beside the canvas), unless the first layer covers all of it.
    auto clear = [&](bool covered) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (!covered || vp.x > 0 || vp.y > 0 || vp.w < w || vp.h < h) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    };
    size_t n = 0;
    for (; n < list.items.size(); ++n) {
        const DrawItem& it = list.items[n];
        if (it.kind != DrawItem::Kind::Image || it.hasSprite || it.clipped || it.fillAmount < 1 || !it.icon.empty())
            break;
        const DrawMaterial& m = it.material;
        const bool aura = m.shader == "UI/Aura";
        if (!aura && !m.shader.empty() && m.shader != "UI/Default" && m.shader != "UI/AnimatedGradient") break;
        const Affine t = canvasToPixel * it.world;
        if (std::fabs(t.b) > 1e-5f || std::fabs(t.c) > 1e-5f || t.a <= 0 || t.d >= 0) break;
        const Vec2 topLeft = t.Apply({0, it.size.y}), bottomRight = t.Apply({it.size.x, 0});
        BackdropLayer layer;
        layer.rect.x = RoundToInt(topLeft.x);
        layer.rect.y = RoundToInt(topLeft.y);
        layer.rect.w = RoundToInt(bottomRight.x) - layer.rect.x;
        layer.rect.h = RoundToInt(bottomRight.y) - layer.rect.y;
        // Only rows that are one colour from edge to edge can lie under the aura, which is drawn in runs per row.
        if (!aura && (layer.rect.x > vp.x || layer.rect.x + layer.rect.w < vp.x + vp.w)) break;
        layer.toPixel = t;
        layer.aura = aura;
        if (aura) {
            layer.glow = Mul(Q(it.color), Q(m.color));
            layer.radius = shading::AuraRadius(it.size) * t.a;
            const Vec2 c = t.Apply({m.auraPos.x * it.size.x, m.auraPos.y * it.size.y});
            layer.cx = c.x;
            layer.cy = c.y;
        } else {
            layer.shade = ShadeOf(it, it.size.y);
        }
        layers_.push_back(layer);
        if (aura) {
            ++n;
            break;
        }
    }
    backdropItems_ = n;
    const bool opaqueFirst =
        !layers_.empty() && !layers_[0].aura && layers_[0].rect.x <= vp.x && layers_[0].rect.y <= vp.y &&
        layers_[0].rect.x + layers_[0].rect.w >= vp.x + vp.w && layers_[0].rect.y + layers_[0].rect.h >= vp.y + vp.h &&
        std::min({layers_[0].shade.flat.a, layers_[0].shade.top.a, layers_[0].shade.bottom.a}) >= 1;
    // Without an aura the layers are rows of one colour each, which the general path fills as runs of rectangles
    // more cheaply than a full-screen copy.
    const bool anyAura = !layers_.empty() && layers_.back().aura;
    if (!anyAura || vp.w <= 0 || vp.h <= 0) {
        clear(opaqueFirst);
        return 0;
    }
    clear(true);  // the texture covers the canvas

    Fnv64 key;
    key.Add(&vp, sizeof vp);
    for (const BackdropLayer& l : layers_) {
        key.Add(&l.rect, sizeof l.rect);
        key.Add(static_cast<int>(l.aura));
        key.Add(static_cast<int>(l.shade.mode));
        for (Color c : {l.shade.flat, l.shade.top, l.shade.bottom, l.glow}) key.Add(c);
        for (float f : {l.shade.height, l.shade.time, l.cx, l.cy, l.radius, l.toPixel.d, l.toPixel.ty}) key.Add(f);
    }
    if (!backdrop_ || backdropW_ != vp.w || backdropH_ != vp.h) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        // In the target's own format, so the copy each frame is a plain one rather than a conversion of every
        // pixel: rows are composed as 0xAARRGGBB, which the RGB formats read as they are, and a target in blue,
        // green, red order (the browser canvas's) gets each composed row with red and blue swapped.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (BackdropInBgr() || targetFormat_ == SDL_PIXELFORMAT_RGB888) format = targetFormat_;
        backdrop_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, vp.w, vp.h);
        if (!backdrop_) {
            backdropW_ = backdropH_ = 0;
            return 0;  // drawn the general way instead
        }
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        backdropW_ = vp.w;
        backdropH_ = vp.h;
        backdropKey_ = ~key.value();
    }
    if (backdropKey_ != key.value()) {
        backdropOriginX_ = vp.x;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(backdrop_, nullptr, &pixels, &pitch) != 0) return 0;
        // The aura's 8-bit levels: level k shows within squared distance auraLevels_[k] (radii) of its centre.
        auraLevels_.clear();
        for (const BackdropLayer& l : layers_) {
            if (!l.aura) continue;
            const float strength = 255 * std::clamp(l.glow.a, 0.0f, 1.0f);
            auraLevels_.push_back(1);
            for (int k = 1; k - 0.5f <= strength; ++k)
                auraLevels_.push_back(1 - std::sqrt((k - 0.5f) / strength));  // falloff (1 - d2)^2 reaches it
        }
        // Most rows repeat the one above (a gradient of a few dozen levels over the screen's height): those are
        // copied rather than composed.
        uint64_t lastKey = 0;
        bool haveLast = false;
        for (int y = 0; y < vp.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(pixels) + y * pitch);
            uint64_t rowKey = 0;
            const bool plain = BackdropRowKey(vp.y + y, &rowKey);
            if (plain && haveLast && rowKey == lastKey) {
                std::memcpy(row, reinterpret_cast<char*>(row) - pitch, static_cast<size_t>(vp.w) * 4);
                continue;
            }
            ComposeBackdropRow(vp.y + y, row, vp.w);
            if (BackdropInBgr())
                for (int x = 0; x < vp.w; ++x)
                    row[x] = (row[x] & 0xFF00FF00u) | ((row[x] >> 16) & 0xFFu) | ((row[x] & 0xFFu) << 16);
            haveLast = plain;
            lastKey = rowKey;
        }
        SDL_UnlockTexture(backdrop_);
        backdropKey_ = key.value();
    }
    return n;
}

bool Painter::BackdropRowKey(int y, uint64_t* key) const {
    // A row that no aura crosses is its layers' colours on that row, nothing more.
    Fnv64 h;
    for (const BackdropLayer& l : layers_) {
        if (y < l.rect.y || y >= l.rect.y + l.rect.h) continue;
        if (l.aura) {
            const float dy = (y + 0.5f - l.cy) / std::max(l.radius, 1e-6f);
            if (dy * dy < 1) return false;
            continue;
        }
        const Color c = l.shade.At({0, (y + 0.5f - l.toPixel.ty) / l.toPixel.d});
        const uint32_t packed = Pack(ToByte(c.r), ToByte(c.g), ToByte(c.b)) ^ uint32_t(ToByte(c.a)) << 24;
        h.Add(&packed, sizeof packed);
        h.Add(&l.rect, sizeof l.rect);
    }
    *key = h.value();
    return true;
}

void Painter::ComposeBackdropRow(int y, uint32_t* row, int width) {
    // Black beneath, unless the row's first layer covers it all opaquely.
    bool covered = false;
    for (const BackdropLayer& l : layers_) {
        if (y < l.rect.y || y >= l.rect.y + l.rect.h) continue;
        covered = !l.aura && l.rect.x <= backdropOriginX_ && l.rect.x + l.rect.w >= backdropOriginX_ + width &&
                  ToByte(l.shade.At({0, (y + 0.5f - l.toPixel.ty) / l.toPixel.d}).a) == 255;
        break;
    }
    if (!covered) FillPixels(row, width, Pack(0, 0, 0));
    for (const BackdropLayer& l : layers_) {
        if (y < l.rect.y || y >= l.rect.y + l.rect.h) continue;
        // Columns of the layer, as indices into the row (which starts at the viewport's left edge).
        const int x0 = std::max(l.rect.x - backdropOriginX_, 0);
        const int x1 = std::min(l.rect.x + l.rect.w - backdropOriginX_, width);
        if (x1 <= x0) continue;
        if (!l.aura) {
            const Color c = l.shade.At({0, (y + 0.5f - l.toPixel.ty) / l.toPixel.d});
            const int alpha = ToByte(c.a);
            if (alpha == 0) continue;
            if (alpha == 255) {
                FillPixels(row + x0, x1 - x0, Pack(ToByte(c.r), ToByte(c.g), ToByte(c.b)));
            } else {
                for (int x = x0; x < x1; ++x) row[x] = BlendOver(row[x], ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
            }
            continue;
        }
        // The aura: over a row of one colour, each 8-bit level of the glow is one run on either side of the centre.
        if (l.radius <= 0 || auraLevels_.size() < 2) continue;
        const float dy = (y + 0.5f - l.cy) / l.radius, dy2 = dy * dy;
        if (dy2 >= 1) continue;
        const uint32_t base = row[x0];
        const Uint8 gr = ToByte(l.glow.r), gg = ToByte(l.glow.g), gb = ToByte(l.glow.b);
        // Each level's blend over the row's colour, which the rows of one gradient step share.
        const uint32_t glow = Pack(gr, gg, gb);
        if (base != auraBlendBase_ || glow != auraBlendGlow_ || auraBlends_.size() != auraLevels_.size()) {
            auraBlends_.resize(auraLevels_.size());
            auraSteps_.clear();
            for (size_t k = 0; k < auraLevels_.size(); ++k) {
                auraBlends_[k] = BlendOver(base, gr, gg, gb, static_cast<int>(k));
                if (k > 0 && auraBlends_[k] != auraBlends_[k - 1]) auraSteps_.push_back(static_cast<uint32_t>(k));
            }
            auraBlendBase_ = base;
            auraBlendGlow_ = glow;
        }
        const float cx = l.cx - backdropOriginX_;
        // From the rim in: where each new colour starts; a level that blends to the colour before it adds no run.
        struct Run {
            int lo, hi;  // pixels [lo, hi] reach this colour or a brighter one
            uint32_t color;
        };
        Run runs[256];
        int count = 0;
        // Only the levels whose blend differs from the one before start a colour.
        for (const uint32_t k : auraSteps_) {
            if (count >= 256) break;
            const float s = auraLevels_[k];
            if (s <= dy2) break;
            const uint32_t color = auraBlends_[k];
            const float half = l.radius * std::sqrt(s - dy2);
            const int lo = static_cast<int>(std::ceil(cx - half - 0.5f)),
                      hi = static_cast<int>(std::floor(cx + half - 0.5f));
            if (hi < lo) break;
            runs[count++] = {lo, hi, color};
        }
        for (int j = 0; j < count; ++j) {
            const Run& r = runs[j];
            const int innerLo = j + 1 < count ? runs[j + 1].lo : r.hi + 1;
            const int innerHi = j + 1 < count ? runs[j + 1].hi : r.hi;
            const int aLo = std::max(r.lo, x0), aHi = std::min(innerLo, x1);
            if (aLo < aHi) FillPixels(row + aLo, aHi - aLo, r.color);
            const int bLo = std::max(innerHi + 1, x0), bHi = std::min(r.hi + 1, x1);
            if (bLo < bHi && j + 1 < count) FillPixels(row + bLo, bHi - bLo, r.color);
        }
    }
}

// ---- the foreground's ready picture ----

uint64_t Painter::ForegroundFrame(const DrawList& list, const CanvasView& view) const {
    Fnv64 key;
    key.Add(static_cast<int>(backdropItems_));
    key.Add(static_cast<int>(list.items.size()));
    key.Add(&view.viewport, sizeof view.viewport);
    for (float f : {view.scale, view.offsetX, view.offsetY, view.canvasHeight}) key.Add(f);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    key.Add(w);
    key.Add(h);
    return key.value();
}

uint64_t Painter::ForegroundKey(const DrawList& list, const CanvasView& view, std::vector<uint64_t>& hashes) const {
    const std::span<const DrawItem> items(list.items);
    hashes.resize(items.size());
    Fnv64 key;
    const uint64_t frame = ForegroundFrame(list, view);
    key.Add(&frame, sizeof frame);
    for (size_t i = 0; i < items.size(); ++i) {
        // A translucent shape over a flat backdrop colour is drawn knowing that colour (FlatColourUnder); the
        // others under the foreground do not change how it is drawn.
        const bool counts = i >= backdropItems_ || items[i].material.shader.empty();
        hashes[i] = counts ? HashDrawItems(items.subspan(i, 1)) : 0;
        key.Add(&hashes[i], sizeof hashes[i]);
    }
    return key.value();
}

bool Painter::ForegroundDamage(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel,
                               SDL_Rect* damage) {
    if (ForegroundFrame(list, view) != foregroundFrame_ || itemHashes_.size() != hashes_.size()) return false;
    SDL_Rect all{0, 0, 0, 0};
    for (size_t i = 0; i < hashes_.size(); ++i) {
        if (hashes_[i] == itemHashes_[i]) continue;
        if (i < backdropItems_) return false;  // a flat colour under everything
        SDL_Rect now{0, 0, 0, 0};
        ItemBounds(list, i, view, canvasToPixel, &now);
        for (const SDL_Rect& r : {itemBounds_[i], now}) {
            if (r.w <= 0 || r.h <= 0) continue;
            if (all.w <= 0) {
                all = r;
            } else {
                const SDL_Rect before = all;
                SDL_UnionRect(&before, &r, &all);
            }
        }
    }
    if (!SDL_IntersectRect(&all, &view.viewport, damage)) *damage = {view.viewport.x, view.viewport.y, 0, 0};
    // Past a quarter of the screen, drawing it all again costs about as much.
    return static_cast<int64_t>(damage->w) * damage->h * 4 <= static_cast<int64_t>(view.viewport.w) * view.viewport.h;
}

bool Painter::ItemBounds(const DrawList& list, size_t index, const CanvasView& view, const Affine& canvasToPixel,
                         SDL_Rect* out) {
    const DrawItem& it = list.items[index];
    const Box b = BoxOf(it);
    // As generous as the drawing's own culling for images; a label may spill out of its rect by as much as its
    // rendered string is long, scaled as the item is.
    float margin = 0.25f * std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y) + 2 / view.scale;
    if (it.kind == DrawItem::Kind::Label) {
        const int pixelSize = std::clamp(RoundToInt(it.fontSize * view.scale), 1, 512);
        const uint32_t argb = uint32_t(ToByte(it.color.a)) << 24 | uint32_t(ToByte(it.color.r)) << 16 |
                              uint32_t(ToByte(it.color.g)) << 8 | ToByte(it.color.b);
        const TextCache::Entry* e = text_->Get(it.text, pixelSize, it.bold, it.align, argb);
        if (!e || !e->texture) return false;
        const Affine toPixel = canvasToPixel * it.world;
        const float stretch = std::max({std::hypot(toPixel.a, toPixel.b), std::hypot(toPixel.c, toPixel.d), 1e-6f});
        margin += (e->width + e->height) * stretch / (view.scale * view.scale) + 2 / view.scale;
    }
    const SDL_FPoint p0 = view.ToPixel({b.lo.x - margin, b.hi.y + margin});
    const SDL_FPoint p1 = view.ToPixel({b.hi.x + margin, b.lo.y - margin});
    out->x = static_cast<int>(std::floor(p0.x));
    out->y = static_cast<int>(std::floor(p0.y));
    out->w = static_cast<int>(std::ceil(p1.x)) - out->x;
    out->h = static_cast<int>(std::ceil(p1.y)) - out->y;
    return out->w > 0 && out->h > 0;
}

bool Painter::BuildForeground(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel,
                              const SDL_Rect* damage) {
    const SDL_Rect vp = view.viewport;
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (vp.w <= 0 || vp.h <= 0 || !SDL_RenderTargetSupported(renderer_) ||
        !SDL_PixelFormatEnumToMasks(targetFormat_, &bpp, &r, &g, &b, &a) || bpp != 32)
        return false;
    const Uint32 colourBits = r | g | b;
    const int tilesX = (vp.w + kTile - 1) / kTile, tilesY = (vp.h + kTile - 1) / kTile;
    if (damage && (!foreground_ || !probe_ || tilesX != tilesX_ || tilesY != tilesY_)) return false;
    // What is drawn again: whole tiles, so that each is judged on all its pixels.
    SDL_Rect area = vp;
    if (damage) {
        const int tx0 = std::max(0, (damage->x - vp.x) / kTile), ty0 = std::max(0, (damage->y - vp.y) / kTile);
        const int tx1 = std::min(tilesX, (damage->x + damage->w - vp.x + kTile - 1) / kTile);
        const int ty1 = std::min(tilesY, (damage->y + damage->h - vp.y + kTile - 1) / kTile);
        if (tx1 <= tx0 || ty1 <= ty0) {
            area = {vp.x, vp.y, 0, 0};
        } else {
            area = {vp.x + tx0 * kTile, vp.y + ty0 * kTile, std::min(vp.w, tx1 * kTile) - tx0 * kTile,
                    std::min(vp.h, ty1 * kTile) - ty0 * kTile};
        }
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (probe_) {
        int pw = 0, ph = 0;
        SDL_QueryTexture(probe_, nullptr, nullptr, &pw, &ph);
        if (pw != w || ph != h) {
            SDL_DestroyTexture(probe_);
            probe_ = nullptr;
        }
    }
    if (!probe_) probe_ = SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!probe_) return false;
    // The foreground over black and over white. Each channel of a blend grows with the channel beneath it, and so
    // does a chain of blends: a pixel that comes out the same over both comes out so over any backdrop.
    std::vector<uint32_t> over[2];
    bool ok = true;
    if (area.w > 0 && area.h > 0) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        for (int pass = 0; pass < 2 && ok; ++pass) {
            ok = SDL_SetRenderTarget(renderer_, probe_) == 0;
            if (!ok) break;
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip_ = {0, 0, -1, -1};
            const Uint8 level = pass ? 255 : 0;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, level, level, level, 255);
            SDL_RenderFillRect(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            DrawItems(list, view, canvasToPixel, backdropItems_, list.items.size(), &area);
            Flush();
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip_ = {0, 0, -1, -1};
            over[pass].resize(static_cast<size_t>(area.w) * area.h);
            ok = SDL_RenderReadPixels(renderer_, &area, targetFormat_, over[pass].data(), area.w * 4) == 0;
        }
        SDL_SetRenderTarget(renderer_, previous);
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = {0, 0, -1, -1};
    }
    if (!ok) return false;

    if (foreground_ && !damage) {
        int tw = 0, th = 0;
        SDL_QueryTexture(foreground_, nullptr, nullptr, &tw, &th);
        if (tw != vp.w || th != vp.h) {
            SDL_DestroyTexture(foreground_);
            foreground_ = nullptr;
        }
    }
    if (!foreground_) {
        foreground_ = SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_STATIC, vp.w, vp.h);
        if (!foreground_) return false;
        SDL_SetTextureBlendMode(foreground_, SDL_BLENDMODE_NONE);
    }
    if (area.w > 0 && area.h > 0) {
        const SDL_Rect inPicture{area.x - vp.x, area.y - vp.y, area.w, area.h};
        if (SDL_UpdateTexture(foreground_, &inPicture, over[0].data(), area.w * 4) != 0) return false;
    }

    // Tiles where any pixel lets the backdrop through are drawn item by item; the rest come from the picture.
    if (!damage) {
        tilesX_ = tilesX;
        tilesY_ = tilesY;
        seeThroughTiles_.assign(static_cast<size_t>(tilesX) * tilesY, 0);
    }
    for (int y = 0; y < area.h; ++y) {
        const uint32_t* p0 = over[0].data() + static_cast<size_t>(y) * area.w;
        const uint32_t* p1 = over[1].data() + static_cast<size_t>(y) * area.w;
        uint8_t* row = seeThroughTiles_.data() + static_cast<size_t>((area.y - vp.y + y) / kTile) * tilesX;
        const int firstTile = (area.x - vp.x) / kTile;
        if (y % kTile == 0) std::memset(row + firstTile, 0, static_cast<size_t>((area.w + kTile - 1) / kTile));
        for (int x = 0; x < area.w; ++x)
            if ((p0[x] ^ p1[x]) & colourBits) row[firstTile + x / kTile] = 1;
    }
    itemHashes_ = hashes_;
    foregroundFrame_ = ForegroundFrame(list, view);
    itemBounds_.resize(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i)
        if (!ItemBounds(list, i, view, canvasToPixel, &itemBounds_[i])) itemBounds_[i] = {0, 0, 0, 0};

    // Runs of tiles of one kind along a row of tiles make rectangles, which grow down while the next row has the
    // same run.
    struct Open {
        int x0, x1;  // tiles
        bool seeThrough;
        SDL_Rect rect;
    };
    std::vector<Open> open, next;
    foregroundCopies_.clear();
    seeThrough_.clear();
    auto close = [&](const Open& o) {
        if (!o.seeThrough) {
            foregroundCopies_.push_back(o.rect);
            return;
        }
        SeeThrough st{o.rect, {}};
        for (size_t i = 0; i < list.items.size(); ++i)
            if (itemBounds_[i].w > 0 && SDL_HasIntersection(&itemBounds_[i], &o.rect))
                st.items.push_back(static_cast<uint32_t>(i));
        seeThrough_.push_back(std::move(st));
    };
    for (int ty = 0; ty <= tilesY; ++ty) {
        next.clear();
        for (int tx = 0; ty < tilesY && tx < tilesX;) {
            const uint8_t* row = seeThroughTiles_.data() + static_cast<size_t>(ty) * tilesX;
            const bool kind = row[tx];
            int end = tx + 1;
            while (end < tilesX && static_cast<bool>(row[end]) == kind) ++end;
            const int y0 = ty * kTile, y1 = std::min(vp.h, y0 + kTile);
            Open run{tx, end, kind, {vp.x + tx * kTile, vp.y + y0, std::min(vp.w, end * kTile) - tx * kTile, y1 - y0}};
            for (Open& o : open) {
                if (o.x0 == tx && o.x1 == end && o.seeThrough == kind) {
                    run.rect = o.rect;
                    run.rect.h += y1 - y0;
                    o.x0 = -1;  // carried on
                    break;
                }
            }
            next.push_back(run);
            tx = end;
        }
        for (const Open& o : open)
            if (o.x0 >= 0) close(o);
        open.swap(next);
    }
    return true;
}

void Painter::DrawForeground(const DrawList& list, const CanvasView& view, const Affine& canvasToPixel, size_t first) {
    // Where the backdrop shows through, it is copied and the items are drawn over it; elsewhere the picture is.
    for (const SeeThrough& st : seeThrough_) {
        if (first > 0) CopyBackdrop(view, &st.rect);
        for (uint32_t i : st.items)
            if (i >= first) DrawOne(list, i, view, canvasToPixel, &st.rect);
    }
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, -1, -1};
    for (const SDL_Rect& r : foregroundCopies_) {
        const SDL_Rect src{r.x - view.viewport.x, r.y - view.viewport.y, r.w, r.h};
        SDL_RenderCopy(renderer_, foreground_, &src, &r);
    }
    stats_.triangles += 2 * foregroundCopies_.size();
}

// ---- rounded shapes ----

SDL_Texture* Painter::CornerTexture(int radius, int ring, uint32_t argb) {
    const auto key = std::make_tuple(radius, ring, argb);
    if (auto it = corners_.find(key); it != corners_.end()) return it->second;
    // A screen uses a handful of radii; a zoom or a resize brings new ones, and the old ones are made again if
    // they come back.
    if (corners_.size() >= 512) {
        for (auto& [k, texture] : corners_)
            if (texture) SDL_DestroyTexture(texture);
        corners_.clear();
    }
    const int size = 2 * radius;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float dx = px + 0.5f - radius, dy = py + 0.5f - radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A pixel's coverage, ramped over one pixel across the edge as the soft edges elsewhere are.
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (ring > 0) cover -= std::clamp(radius - ring + 0.5f - d, 0.0f, 1.0f);
            const int alpha = RoundToInt(cover * static_cast<float>(argb >> 24));
            pixels[static_cast<size_t>(py) * size + px] = uint32_t(alpha) << 24 | (argb & 0xFFFFFFu);
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), size * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    corners_[key] = texture;
    return texture;
}

bool Painter::DrawNineSlice(const DrawItem& it, const Shade& shade, Vec2 lo, Vec2 hi, float radiusUnits, bool circle,
                            bool outline) {
    if (shade.mode != Shade::Mode::Flat) return false;
    if (!fillPieces_.empty() && !fillIsRect_) return false;
    const Affine& t = toPixel_;
    if (std::fabs(t.b) > 1e-5f || std::fabs(t.c) > 1e-5f || t.a <= 0 || t.d >= 0) return false;
    // Corners stay round only when the shape is scaled alike both ways.
    if (std::fabs(t.a + t.d) * radiusUnits > 0.5f) return false;
    const Vec2 topLeft = t.Apply({lo.x, hi.y}), bottomRight = t.Apply({hi.x, lo.y});
    const int x0 = RoundToInt(topLeft.x), y0 = RoundToInt(topLeft.y);
    const int x1 = RoundToInt(bottomRight.x), y1 = RoundToInt(bottomRight.y);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;
    const int most = std::min(w, h) / 2;
    const int radius = circle ? most : std::min(most, RoundToInt(radiusUnits * t.a));
    if (radius < 1) return false;
    int ring = 0;
    if (outline) {
        ring = std::max(1, RoundToInt(it.outlineWidth * t.a));
        if (ring >= most) ring = 0;  // an outline that thick leaves no hole
    }
    Uint8 r = ToByte(shade.flat.r), g = ToByte(shade.flat.g), b = ToByte(shade.flat.b);
    Uint8 a = ToByte(shade.flat.a);
    if (a == 0) return true;
    if (a < 255 && under_) {
        // Over one flat colour a translucent shape is that colour mixed once: drawn opaque, it blends only at its
        // rounded edges.
        const uint32_t mixed = BlendOver(Pack(ToByte(under_->r), ToByte(under_->g), ToByte(under_->b)), r, g, b, a);
        r = static_cast<Uint8>(mixed >> 16);
        g = static_cast<Uint8>(mixed >> 8);
        b = static_cast<Uint8>(mixed);
        a = 255;
    }
    SDL_Texture* corner = CornerTexture(radius, ring, uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    if (!corner) return false;

    Flush();
    const SDL_Rect saved = clip_;
    if (fillIsRect_) {
        // A horizontal or vertical fill is a rectangle of the shape's own space: a clip of pixels.
        const int right = RoundToInt(t.a * fillMax_.x + t.tx);
        const int top = RoundToInt(t.d * fillMax_.y + t.ty);
        SDL_Rect fill{saved.x, std::max(saved.y, top), 0, 0};
        fill.w = std::min(saved.x + saved.w, right) - fill.x;
        fill.h = saved.y + saved.h - fill.y;
        if (fill.w <= 0 || fill.h <= 0) return true;
        SetClip(fill);
    }
    SDL_Rect rects[4];
    int count = 0;
    auto add = [&](int x, int y, int rw, int rh) {
        if (rw > 0 && rh > 0) rects[count++] = {x, y, rw, rh};
    };
    if (ring == 0) {
        add(x0, y0 + radius, w, h - 2 * radius);
        add(x0 + radius, y0, w - 2 * radius, radius);
        add(x0 + radius, y1 - radius, w - 2 * radius, radius);
    } else {
        add(x0 + radius, y0, w - 2 * radius, ring);
        add(x0 + radius, y1 - ring, w - 2 * radius, ring);
        add(x0, y0 + radius, ring, h - 2 * radius);
        add(x1 - ring, y0 + radius, ring, h - 2 * radius);
    }
    if (count > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRects(renderer_, rects, count);
    }
    const int q = radius;
    const SDL_Rect src[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
    const SDL_Rect dst[4] = {{x0, y0, q, q}, {x1 - q, y0, q, q}, {x0, y1 - q, q, q}, {x1 - q, y1 - q, q, q}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, corner, &src[i], &dst[i]);
    stats_.triangles += 2 * (count + 4);
    stats_.blendedTriangles += 2 * (4 + (a == 255 ? 0 : count));
    if (fillIsRect_) SetClip(saved);
    return true;
}

std::optional<Color> Painter::FlatColourUnder(const DrawList& list, size_t index) const {
    // Back through what was drawn before the item: the first thing that reaches its box must be one opaque flat
    // colour all over it (away from its own rounded corners), or the pixels beneath are not known.
    const Box box = BoxOf(list.items[index]);
    constexpr size_t kLookBack = 400;
    for (size_t j = index; j-- > 0 && index - j <= kLookBack;) {
        const DrawItem& o = list.items[j];
        const Box ob = BoxOf(o);
        if (!Overlap(box, ob)) continue;
        const bool flat = o.kind == DrawItem::Kind::Image && o.material.shader.empty() && o.icon.empty() &&
                          o.fillAmount >= 1 && o.outlineWidth <= 0 && ToByte(o.color.a) == 255 && !o.clipped &&
                          std::fabs(o.world.b) < 1e-5f && std::fabs(o.world.c) < 1e-5f &&
                          !(o.hasSprite && o.shape == Sprite::Shape::Circle);
        if (!flat) return std::nullopt;
        const float inset = o.hasSprite ? o.radius * std::fabs(o.world.a) : 0;
        if (box.lo.x < ob.lo.x + inset || box.hi.x > ob.hi.x - inset || box.lo.y < ob.lo.y + inset ||
            box.hi.y > ob.hi.y - inset)
            return std::nullopt;
        return Q(o.color);
    }
    return std::nullopt;
}

void Painter::SetClip(const SDL_Rect& clip) {
    if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
    Flush();
    clip_ = clip;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void Painter::Flush() {
    if (vertices_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    stats_.triangles += indices_.size() / 3;
    if (!batchOpaque_) stats_.blendedTriangles += indices_.size() / 3;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Painter::DrawImage(const DrawItem& it, const Affine& toPixel, float ppu) {
    if (it.fillAmount <= 0) return;
    toPixel_ = toPixel;
    const float w = it.size.x, h = it.size.y;
    const float halfPixel = 0.5f / ppu;

    fillPieces_.clear();
    fillIsRect_ = false;
    if (it.fillAmount < 1) {
        const float f = it.fillAmount;
        switch (it.fillMethod) {
            case Image::FillMethod::Horizontal:
                fillPieces_.push_back({{{1, 0}, f * w}});
                fillIsRect_ = true;
                fillMax_ = {f * w, h};
                break;
            case Image::FillMethod::Vertical:
                fillPieces_.push_back({{{0, 1}, f * h}});
                fillIsRect_ = true;
                fillMax_ = {w, f * h};
                break;
            case Image::FillMethod::Radial360: {
                // Clockwise from the top, in quarter turns so that every part is convex. Directions are
                // stretched with the rect, so a quarter turn always ends at a corner.
                const Vec2 c{w / 2, h / 2};
                auto dir = [&](float deg) {
                    float r = deg * kPi / 180;
                    return Vec2{std::cos(r) * w, std::sin(r) * h};
                };
                const float end = 90 - 360 * f;
                for (int q = 0; q < 4; ++q) {
                    float from = 90 - 90.0f * q, to = std::max(90 - 90.0f * (q + 1), end);
                    if (to >= from) break;
                    Vec2 u = dir(to), v = dir(from);  // the part runs counter-clockwise from u to v
                    Vec2 nu{u.y, -u.x}, nv{-v.y, v.x};
                    fillPieces_.push_back({{nu, Dot(nu, c)}, {nv, Dot(nv, c)}});
                }
                break;
            }
        }
    }

    const Shade shade = ShadeOf(it, h);
    const Color tint = TintOf(it);
    bands_ = 1;
    if (shade.mode == Shade::Mode::Waves) {
        bands_ = 24;
        bandHeight_ = h / bands_;
    }

    const bool iconOnly = it.hasSprite && !it.icon.empty() && it.shape == Sprite::Shape::RoundedRect &&
                          it.radius <= 0 && it.outlineWidth <= 0;
    if (!iconOnly) DrawShape(it, shade, ppu, halfPixel);

    if (!it.icon.empty()) {
        Shade iconShade;
        iconShade.flat = tint;
        const bool onFilledShape = !iconOnly && it.outlineWidth <= 0;
        if (onFilledShape) {
            // Light on dark, dark on light, so the icon reads on any button colour.
            float lum = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
            iconShade.flat = lum > 0.6f ? Color(0.13f, 0.13f, 0.16f, tint.a) : Color(1, 1, 1, tint.a);
        }
        bands_ = 1;
        DrawIconCached(it, iconShade, halfPixel, iconOnly ? 0.9f : 0.55f);
    }
    fillPieces_.clear();
    fillIsRect_ = false;
    bands_ = 1;
}

void Painter::DrawShape(const DrawItem& it, const Shade& shade, float ppu, float halfPixel) {
    const float w = it.size.x, h = it.size.y;
    ShapeSpec geo;
    geo.lo = {0, 0};
    geo.hi = {w, h};
    if (it.hasSprite && it.shape == Sprite::Shape::Circle) {
        geo.ellipse = true;
        if (it.preserveAspect) {
            float d = std::min(w, h);
            geo.lo = {(w - d) / 2, (h - d) / 2};
            geo.hi = {(w + d) / 2, (h + d) / 2};
        }
        float rpx = std::max(geo.hi.x - geo.lo.x, geo.hi.y - geo.lo.y) / 2 * ppu;
        geo.segments = std::clamp(static_cast<int>(std::sqrt(rpx) * 4), 16, 128);
    } else if (it.hasSprite && it.radius > 0) {
        geo.radius = std::min(it.radius, std::min(w, h) / 2);
        geo.segments = std::clamp(static_cast<int>(std::sqrt(geo.radius * ppu) * 1.6f) + 1, 2, 20);
    }
    const float extent = std::min(geo.hi.x - geo.lo.x, geo.hi.y - geo.lo.y);
    // Straight edges that run along the pixel grid are sharp already; a soft half pixel would only blur them
    // (and the software renderer, which snaps vertices to whole pixels, would draw it as a dim seam).
    const bool gridAligned =
        !geo.ellipse && geo.segments == 0 && std::fabs(toPixel_.b) < 1e-5f && std::fabs(toPixel_.c) < 1e-5f;
    const bool soft = extent > 4 * halfPixel && !gridAligned;
    const bool outline = it.hasSprite && it.outlineWidth > 0;
    if (gridAligned && !outline && fillPieces_.empty()) {
        // Backgrounds and panels: plain rectangles on the pixel grid are filled as rectangles.
        FillGridRect(w, h, shade);
        return;
    }
    // Rounded rectangles and round buttons: a few rectangles and four cached corners, not a ring of thin triangles.
    const bool circle = geo.ellipse && std::fabs((geo.hi.x - geo.lo.x) - (geo.hi.y - geo.lo.y)) < 1e-3f;
    if ((circle || (geo.radius > 0 && geo.segments > 0)) &&
        DrawNineSlice(it, shade, geo.lo, geo.hi, circle ? (geo.hi.x - geo.lo.x) / 2 : geo.radius, circle, outline))
        return;

    // Rings between successive outlines; the outer and inner half pixel fade out for smooth edges.
    struct Ring {
        float grow;
        float k;
    };
    Ring rings[4];
    int ringCount = 0;
    if (outline) {
        const float ow = std::max(it.outlineWidth, 2 * halfPixel);
        if (soft) {
            rings[0] = {halfPixel, 0};
            rings[1] = {-halfPixel, 1};
            rings[2] = {-ow + halfPixel, 1};
            rings[3] = {-ow - halfPixel, 0};
            ringCount = 4;
        } else {
            rings[0] = {0, 1};
            rings[1] = {-ow, 1};
            ringCount = 2;
        }
    } else if (soft) {
        rings[0] = {halfPixel, 0};
        rings[1] = {-halfPixel, 1};
        ringCount = 2;
    }
    std::vector<Vec2>& a = contourA_;
    std::vector<Vec2>& b = contourB_;
    for (int r = 0; r + 1 < ringCount; ++r) {
        Contour(geo, rings[r].grow, a);
        Contour(geo, rings[r + 1].grow, b);
        const size_t n = a.size();
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            AddQuad({a[i], rings[r].k}, {a[j], rings[r].k}, {b[j], rings[r + 1].k}, {b[i], rings[r + 1].k}, shade);
        }
    }
    if (!outline) {
        Contour(geo, soft ? -halfPixel : 0, a);
        core_.clear();
        for (Vec2 p : a) core_.push_back({p, 1});
        AddPiece(core_, shade);
    }
}

void Painter::DrawIcon(const DrawItem& it, const Shade& shade, float hp, float boxScale) {
    const Vec2 c{it.size.x / 2, it.size.y / 2};
    const float half = std::min(it.size.x, it.size.y) * boxScale / 2;
    auto P = [&](float x, float y) { return Vec2{c.x + x * half, c.y + y * half}; };
    const float unit = half;  // widths below are in the icon's -1..1 box
    const std::string& name = it.icon;

    if (name == "play") {
        AddConvex({P(-0.4f, -0.55f), P(0.6f, 0), P(-0.4f, 0.55f)}, shade, hp);
    } else if (name == "video") {
        std::vector<Vec2> body;
        ShapeSpec geo{false, P(-0.85f, -0.45f), P(0.3f, 0.45f), 0.14f * unit, 4};
        Contour(geo, 0, body);
        AddConvex(body, shade, hp);
        AddConvex({P(0.38f, -0.12f), P(0.88f, -0.42f), P(0.88f, 0.42f), P(0.38f, 0.12f)}, shade, hp);
    } else if (name == "back") {
        AddStroke(P(0.3f, 0.62f), P(-0.32f, 0), 0.22f * unit, shade, hp, true);
        AddStroke(P(-0.32f, 0), P(0.3f, -0.62f), 0.22f * unit, shade, hp, true);
    } else if (name == "erase") {
        const Vec2 outline[] = {P(-0.9f, 0), P(-0.4f, 0.55f), P(0.85f, 0.55f), P(0.85f, -0.55f), P(-0.4f, -0.55f)};
        for (int i = 0; i < 5; ++i) AddStroke(outline[i], outline[(i + 1) % 5], 0.12f * unit, shade, hp, true);
        AddStroke(P(0.0f, -0.24f), P(0.46f, 0.24f), 0.12f * unit, shade, hp, true);
        AddStroke(P(0.0f, 0.24f), P(0.46f, -0.24f), 0.12f * unit, shade, hp, true);
    } else if (name == "coin") {
        Shade rim = shade;
        rim.flat = {shade.flat.r * 0.72f, shade.flat.g * 0.72f, shade.flat.b * 0.72f, shade.flat.a};
        AddDisc(c, 0.95f * unit, shade, hp);
        AddDisc(c, 0.72f * unit, rim, hp);
        AddDisc(c, 0.6f * unit, shade, hp);
    } else if (name == "bulb" || name == "hint") {
        AddDisc(P(0, 0.22f), 0.52f * unit, shade, hp);
        AddConvex({P(-0.25f, -0.3f), P(0.25f, -0.3f), P(0.36f, 0.0f), P(-0.36f, 0.0f)}, shade, hp);
        AddStroke(P(-0.2f, -0.45f), P(0.2f, -0.45f), 0.12f * unit, shade, hp, true);
        AddStroke(P(-0.12f, -0.64f), P(0.12f, -0.64f), 0.12f * unit, shade, hp, true);
    } else if (name == "close") {
        AddStroke(P(-0.5f, -0.5f), P(0.5f, 0.5f), 0.2f * unit, shade, hp, true);
        AddStroke(P(-0.5f, 0.5f), P(0.5f, -0.5f), 0.2f * unit, shade, hp, true);
    }
}

void Painter::DrawIconCached(const DrawItem& it, const Shade& shade, float hp, float boxScale) {
    const Affine& t = toPixel_;
    const bool uprightAndEven =
        std::fabs(t.b) < 1e-5f && std::fabs(t.c) < 1e-5f && t.a > 0 && std::fabs(t.a + t.d) < 1e-4f * t.a;
    if (!uprightAndEven || shade.mode != Shade::Mode::Flat || !fillPieces_.empty() || capturing_) {
        DrawIcon(it, shade, hp, boxScale);
        return;
    }
    const float scale = t.a;
    const Vec2 centre{it.size.x / 2, it.size.y / 2};
    const float half = std::min(it.size.x, it.size.y) * boxScale / 2;
    // Strokes and the coin reach a little past the icon's box; a pixel more for the soft edge.
    const int extent = static_cast<int>(std::ceil(half * scale * 1.15f)) + 2;
    if (extent > 512) {
        DrawIcon(it, shade, hp, boxScale);
        return;
    }
    const Vec2 at = t.Apply(centre);
    const int cx = RoundToInt(at.x), cy = RoundToInt(at.y);
    const uint32_t argb = uint32_t(ToByte(shade.flat.a)) << 24 | uint32_t(ToByte(shade.flat.r)) << 16 |
                          uint32_t(ToByte(shade.flat.g)) << 8 | ToByte(shade.flat.b);
    const IconKey key{it.icon, RoundToInt(half * scale * 16), argb};
    SDL_Texture* texture = nullptr;
    if (auto found = icons_.find(key); found != icons_.end()) {
        texture = found->second;
    } else {
        if (icons_.size() >= 256) {
            for (auto& [k, tex] : icons_)
                if (tex) SDL_DestroyTexture(tex);
            icons_.clear();
        }
        // The icon's shapes, as it would draw them, in the pixels of a texture centred on it.
        capturing_ = true;
        captured_.clear();
        const Affine saved = toPixel_;
        toPixel_ = Affine{scale, 0, 0, -scale, extent - centre.x * scale, extent + centre.y * scale};
        DrawIcon(it, shade, hp, boxScale);
        toPixel_ = saved;
        capturing_ = false;
        texture = RasteriseIcon(2 * extent);
        icons_[key] = texture;
    }
    if (!texture) {
        DrawIcon(it, shade, hp, boxScale);
        return;
    }
    Flush();
    const SDL_Rect dst{cx - extent, cy - extent, 2 * extent, 2 * extent};
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    stats_.triangles += 2;
    stats_.blendedTriangles += 2;
}

SDL_Texture* Painter::RasteriseIcon(int size) {
    // Each convex shape in turn over the ones before it, its edge ramped over one pixel as the soft edges of the
    // general path are: coverage is how far inside the nearest edge a pixel's centre lies, plus half a pixel.
    std::vector<Color> pixels(static_cast<size_t>(size) * size, Color(0, 0, 0, 0));
    for (const CapturedPoly& poly : captured_) {
        const size_t n = poly.points.size();
        std::vector<Vec2> normals(n);
        std::vector<float> offsets(n);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // Counter-clockwise in the icon's own space is clockwise in pixels (y points down): outward normals
        // turn the other way.
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = poly.points[i], b = poly.points[(i + 1) % n];
            const Vec2 e = b - a;
            const float len = Length(e);
            normals[i] = len > 0 ? Vec2{-e.y / len, e.x / len} : Vec2{};
            offsets[i] = Dot(normals[i], a);
            x0 = std::min(x0, a.x);
            y0 = std::min(y0, a.y);
            x1 = std::max(x1, a.x);
            y1 = std::max(y1, a.y);
        }
        const int px0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int py0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int px1 = std::min(size, static_cast<int>(std::ceil(x1)) + 1);
        const int py1 = std::min(size, static_cast<int>(std::ceil(y1)) + 1);
        for (int py = py0; py < py1; ++py) {
            for (int px = px0; px < px1; ++px) {
                const Vec2 p{px + 0.5f, py + 0.5f};
                float outside = -1e9f;
                for (size_t i = 0; i < n; ++i) outside = std::max(outside, Dot(normals[i], p) - offsets[i]);
                const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color& d = pixels[static_cast<size_t>(py) * size + px];
                const float sa = cover * poly.color.a;
                const float outA = sa + d.a * (1 - sa);
                if (outA <= 0) continue;
                auto mix = [&](float s, float dst) { return (s * sa + dst * d.a * (1 - sa)) / outA; };
                d = {mix(poly.color.r, d.r), mix(poly.color.g, d.g), mix(poly.color.b, d.b), outA};
            }
        }
    }
    captured_.clear();
    std::vector<uint32_t> argb(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Color& c = pixels[i];
        argb[i] = uint32_t(ToByte(c.a)) << 24 | uint32_t(ToByte(c.r)) << 16 | uint32_t(ToByte(c.g)) << 8 | ToByte(c.b);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, argb.data(), size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

void Painter::AddConvex(const std::vector<Vec2>& input, const Shade& shade, float hp) {
    // Counter-clockwise without repeated points, so edge normals point outwards.
    std::vector<Vec2> poly;
    poly.reserve(input.size());
    for (Vec2 p : input)
        if (poly.empty() || Length(p - poly.back()) > 1e-6f) poly.push_back(p);
    while (poly.size() > 1 && Length(poly.front() - poly.back()) <= 1e-6f) poly.pop_back();
    if (poly.size() < 3) return;
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(poly.begin(), poly.end());
    if (capturing_) {
        // Kept for the icon's texture, in its pixels; the soft edge comes from the rasteriser.
        CapturedPoly& c = captured_.emplace_back();
        c.color = shade.flat;
        for (Vec2 p : poly) c.points.push_back(toPixel_.Apply(p));
        return;
    }

    Vec2 centroid{0, 0};
    for (Vec2 p : poly) centroid = centroid + p;
    centroid = centroid * (1.0f / poly.size());
    float inradius = 1e30f;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        float len = Length(e);
        if (len > 0) inradius = std::min(inradius, Dot({e.y / len, -e.x / len}, a - centroid));
    }

    Poly core;
    if (hp > 0 && inradius > 1.5f * hp) {
        std::vector<Vec2> outer, inner;
        OffsetConvex(poly, hp, outer);
        OffsetConvex(poly, -hp, inner);
        for (size_t i = 0; i < poly.size(); ++i) {
            size_t j = (i + 1) % poly.size();
            AddQuad({outer[i], 0}, {outer[j], 0}, {inner[j], 1}, {inner[i], 1}, shade);
        }
        for (Vec2 p : inner) core.push_back({p, 1});
    } else {
        for (Vec2 p : poly) core.push_back({p, 1});
    }
    AddPiece(core, shade);
}

void Painter::AddStroke(Vec2 a, Vec2 b, float width, const Shade& shade, float hp, bool roundCaps) {
    std::vector<Vec2> pts;
    if (roundCaps) {
        Capsule(a, b, width / 2, 6, pts);
    } else {
        Vec2 d = b - a;
        float len = Length(d);
        if (len <= 0) return;
        Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
        pts = {a - n, b - n, b + n, a + n};
    }
    AddConvex(pts, shade, hp);
}

void Painter::AddDisc(Vec2 centre, float radius, const Shade& shade, float hp) {
    float rpx = hp > 0 ? radius / (2 * hp) : radius;
    int segs = std::clamp(static_cast<int>(std::sqrt(std::max(rpx, 0.0f)) * 4), 12, 96);
    std::vector<Vec2> pts;
    ShapeSpec geo{true, centre - Vec2{radius, radius}, centre + Vec2{radius, radius}, 0, segs};
    Contour(geo, 0, pts);
    AddConvex(pts, shade, hp);
}

void Painter::DrawAura(const DrawItem& it, const Affine& toPixel, float ppu) {
    toPixel_ = toPixel;
    const float w = it.size.x, h = it.size.y;
    // The glow stays inside the image's rect.
    fillPieces_.assign(1, {{{1, 0}, w}, {{-1, 0}, 0}, {{0, 1}, h}, {{0, -1}, 0}});
    bands_ = 1;
    Shade shade;
    shade.flat = Mul(Q(it.color), Q(it.material.color));
    const Vec2 c{it.material.auraPos.x * w, it.material.auraPos.y * h};
    const float radius = 0.5f * std::min(w, h);
    const int segs = std::clamp(static_cast<int>(std::sqrt(radius * ppu) * 3), 24, 96);
    constexpr int kRings = 10;
    auto falloff = [](float t) { return shading::AuraFalloff(t * t); };
    auto at = [&](int ring, int i) {
        // The last segment ends on the very points the first one starts from, so no seam shows.
        float r = radius * ring / kRings, a = 2 * kPi * (i % segs) / segs;
        return PVert{{c.x + r * std::cos(a), c.y + r * std::sin(a)}, falloff(static_cast<float>(ring) / kRings)};
    };
    for (int i = 0; i < segs; ++i) {
        Poly tri{at(0, 0), at(1, i), at(1, i + 1)};
        AddPiece(tri, shade);
        for (int ring = 1; ring < kRings; ++ring)
            AddQuad(at(ring, i), at(ring, i + 1), at(ring + 1, i + 1), at(ring + 1, i), shade);
    }
    fillPieces_.clear();
}

void Painter::DrawLabel(const DrawItem& it, const CanvasView& view, const Affine& toPixel) {
    // Rendered at the size the canvas has on screen; the object's own scale and turn are applied when copying,
    // so a label that pulses does not re-render every frame.
    const int pixelSize = std::clamp(RoundToInt(it.fontSize * view.scale), 1, 512);
    const uint32_t argb = uint32_t(ToByte(it.color.a)) << 24 | uint32_t(ToByte(it.color.r)) << 16 |
                          uint32_t(ToByte(it.color.g)) << 8 | ToByte(it.color.b);
    const TextCache::Entry* e = text_->Get(it.text, pixelSize, it.bold, it.align, argb);
    if (!e) return;
    Flush();
    const float lw = e->width / view.scale, lh = e->height / view.scale;
    const float w = it.size.x, h = it.size.y;
    const float x0 = it.align == TextAlign::Left ? 0 : it.align == TextAlign::Right ? w - lw : (w - lw) / 2;
    const float y0 = (h - lh) / 2;

    const bool upright = std::fabs(toPixel.b) < 1e-5f && std::fabs(toPixel.c) < 1e-5f && toPixel.a > 0 && toPixel.d < 0;
    if (!e->texture) return;  // a blank string
    if (upright && std::fabs(toPixel.a - view.scale) < 1e-4f && std::fabs(-toPixel.d - view.scale) < 1e-4f) {
        // Unscaled: one texel per pixel on whole pixels, as sharp as the font renders.
        Vec2 p = toPixel.Apply({x0, y0 + lh});
        SDL_Rect dst{RoundToInt(p.x) + e->ink.x, RoundToInt(p.y) + e->ink.y, e->ink.w, e->ink.h};
        SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
        return;
    }
    const Vec2 centre = toPixel.Apply({x0 + lw / 2, y0 + lh / 2});
    const float sx = std::hypot(toPixel.a, toPixel.b) / view.scale, sy = std::hypot(toPixel.c, toPixel.d) / view.scale;
    const float dw = sx * e->width, dh = sy * e->height;
    const double angle = std::atan2(toPixel.b, toPixel.a) * 180.0 / std::numbers::pi;
    // The canvas flips y on the way to the screen; a mirrored object flips it once more.
    const bool mirrored = toPixel.a * toPixel.d - toPixel.b * toPixel.c > 0;
    // The inked part's place in the whole box (flipped with it), turned about the box's centre.
    const float inkY = mirrored ? e->height - e->ink.y - e->ink.h : e->ink.y;
    SDL_FRect dst{centre.x - dw / 2 + sx * e->ink.x, centre.y - dh / 2 + sy * inkY, sx * e->ink.w, sy * e->ink.h};
    const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, angle, &pivot,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Painter::AddQuad(const PVert& a, const PVert& b, const PVert& c, const PVert& d, const Shade& shade) {
    quad_.assign({a, b, c, d});
    AddPiece(quad_, shade);
}

void Painter::AddPiece(const Poly& piece, const Shade& shade) {
    if (fillPieces_.empty() && bands_ <= 1) {
        Emit(piece, shade);
        return;
    }
    auto clip = [](const Poly& in, Vec2 n, float c, Poly& out) {
        out.clear();
        const size_t count = in.size();
        for (size_t i = 0; i < count; ++i) {
            const PVert& cur = in[i];
            const PVert& prev = in[(i + count - 1) % count];
            float dc = Dot(n, cur.p) - c, dp = Dot(n, prev.p) - c;
            auto cross = [&] {
                float t = dp / (dp - dc);
                return PVert{prev.p + (cur.p - prev.p) * t, prev.k + (cur.k - prev.k) * t};
            };
            if (dc <= 0) {
                if (dp > 0) out.push_back(cross());
                out.push_back(cur);
            } else if (dp <= 0) {
                out.push_back(cross());
            }
        }
    };
    static const std::vector<HalfPlane> kNoClip;
    const size_t parts = fillPieces_.empty() ? 1 : fillPieces_.size();
    Poly& a = clipA_;
    Poly& b = clipB_;
    Poly& s = clipC_;
    for (size_t part = 0; part < parts; ++part) {
        a = piece;
        for (const HalfPlane& hp : fillPieces_.empty() ? kNoClip : fillPieces_[part]) {
            clip(a, hp.n, hp.c, b);
            std::swap(a, b);
            if (a.size() < 3) break;
        }
        if (a.size() < 3) continue;
        if (bands_ <= 1) {
            Emit(a, shade);
            continue;
        }
        // Only the bands the piece reaches.
        float lo = a[0].p.y, hi = a[0].p.y;
        for (const PVert& v : a) {
            lo = std::min(lo, v.p.y);
            hi = std::max(hi, v.p.y);
        }
        int first = std::max(0, static_cast<int>(std::floor(lo / bandHeight_)));
        int last = std::min(bands_ - 1, static_cast<int>(std::floor(hi / bandHeight_)));
        if (lo < 0) first = 0;
        if (hi >= bands_ * bandHeight_) last = bands_ - 1;
        for (int band = first; band <= last; ++band) {
            b = a;
            if (band > 0) {
                clip(b, {0, -1}, -band * bandHeight_, s);
                b.swap(s);
            }
            if (band < bands_ - 1 && b.size() >= 3) {
                clip(b, {0, 1}, (band + 1) * bandHeight_, s);
                b.swap(s);
            }
            if (b.size() >= 3) Emit(b, shade);
        }
    }
}

void Painter::Emit(const Poly& poly, const Shade& shade) {
    const int n = static_cast<int>(poly.size());
    if (n < 3) return;
    emitted_.clear();
    bool opaque = true;
    for (const PVert& v : poly) {
        Vec2 px = toPixel_.Apply(v.p);
        Color c = shade.At(v.p);
        SDL_Vertex out{{px.x, px.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * v.k)}, {0, 0}};
        opaque = opaque && out.color.a == 255;
        emitted_.push_back(out);
    }
    // Opaque pieces are written without blending: the software renderer then fills triangles in place
    // instead of blending each one's bounding box through a scratch surface.
    if (opaque && snapsVertices_) GrowInPixels(0.5f);
    if (opaque != batchOpaque_ && !vertices_.empty()) Flush();
    batchOpaque_ = opaque;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), emitted_.begin(), emitted_.end());

    // Triangles zigzag down the polygon from its top vertex, so each one spans only a band of rows (a fan
    // from one corner would give every triangle the bounding box of the whole polygon).
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (emitted_[i].position.y < emitted_[top].position.y) top = i;
    auto next = [n](int i) { return (i + 1) % n; };
    auto prev = [n](int i) { return (i + n - 1) % n; };
    auto tri = [&](int a, int b, int c) {
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
    };
    int i = next(top), j = prev(top);
    tri(top, i, j);
    while (next(i) != j) {
        int ni = next(i), pj = prev(j);
        if (emitted_[ni].position.y <= emitted_[pj].position.y) {
            tri(i, ni, j);
            i = ni;
        } else {
            tri(i, pj, j);
            j = pj;
        }
    }
}

void Painter::GrowInPixels(float d) {
    // The software renderer snaps vertices to whole pixels and can leave a column unfilled between two
    // pieces that share an edge; opaque pieces overlap by this much instead, which cannot show.
    pixelPoly_.clear();
    float area = 0;
    const size_t n = emitted_.size();
    for (size_t i = 0; i < n; ++i) {
        const SDL_FPoint a = emitted_[i].position, b = emitted_[(i + 1) % n].position;
        area += a.x * b.y - b.x * a.y;
        pixelPoly_.push_back({a.x, a.y});
    }
    OffsetConvex(pixelPoly_, area >= 0 ? d : -d, grown_);
    for (size_t i = 0; i < n; ++i) emitted_[i].position = {grown_[i].x, grown_[i].y};
}

void Painter::FillGridRect(float w, float h, const Shade& shade) {
    // Corners in pixels; upright means only a scale (possibly mirrored) and a shift.
    Vec2 a = toPixel_.Apply({0, 0}), b = toPixel_.Apply({w, h});
    SDL_Rect r{RoundToInt(std::min(a.x, b.x)), RoundToInt(std::min(a.y, b.y)), 0, 0};
    r.w = RoundToInt(std::max(a.x, b.x)) - r.x;
    r.h = RoundToInt(std::max(a.y, b.y)) - r.y;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&r, &clip_, &visible)) return;
    Flush();
    auto fill = [&](Color c, const SDL_Rect& rect) {
        const Uint8 alpha = ToByte(c.a);
        if (alpha == 0) return;
        SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
        SDL_RenderFillRect(renderer_, &rect);
    };
    if (shade.mode == Shade::Mode::Flat) {
        fill(shade.flat, visible);
        return;
    }
    // A colour that changes only with height: one rectangle per run of rows whose colour rounds the same.
    auto rowColor = [&](int y) {
        Color c = shade.At({0, (y + 0.5f - toPixel_.ty) / toPixel_.d});
        return Uint32(ToByte(c.r)) << 24 | Uint32(ToByte(c.g)) << 16 | Uint32(ToByte(c.b)) << 8 | ToByte(c.a);
    };
    auto fillPacked = [&](Uint32 c, const SDL_Rect& rect) {
        fill(Color((c >> 24) / 255.0f, ((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f),
             rect);
    };
    int runStart = visible.y;
    Uint32 runColor = rowColor(runStart);
    for (int y = visible.y + 1; y < visible.y + visible.h; ++y) {
        const Uint32 c = rowColor(y);
        if (c == runColor) continue;
        fillPacked(runColor, {visible.x, runStart, visible.w, y - runStart});
        runStart = y;
        runColor = c;
    }
    fillPacked(runColor, {visible.x, runStart, visible.w, visible.y + visible.h - runStart});
}

}  // namespace glimra
