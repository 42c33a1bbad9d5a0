#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/shading.h"

namespace glimra {

namespace {

constexpr float kCanvasW = kCanvasWidth, kCanvasH = kCanvasHeight;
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

CanvasView CanvasView::Fit(int width, int height) {
    CanvasView v;
    v.scale = std::max(1e-4f, std::min(width / kCanvasW, height / kCanvasH));
    // Whole pixels for the bars keep the canvas's edges and unscaled text sharp.
    v.offsetX = std::floor((width - kCanvasW * v.scale) / 2);
    v.offsetY = std::floor((height - kCanvasH * v.scale) / 2);
    v.viewport = {static_cast<int>(v.offsetX), static_cast<int>(v.offsetY),
                  static_cast<int>(std::lround(kCanvasW * v.scale)), static_cast<int>(std::lround(kCanvasH * v.scale))};
    return v;
}

SDL_FPoint CanvasView::ToPixel(Vec2 c) const { return {offsetX + c.x * scale, offsetY + (kCanvasH - c.y) * scale}; }

Vec2 CanvasView::ToCanvas(float px, float py) const {
    return {(px - offsetX) / scale, kCanvasH - (py - offsetY) / scale};
}

// ---- text cache ----

TextCache::TextCache(SDL_Renderer* renderer, Fonts* fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() { Clear(); }

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    const bool multiline = text.find('\n') != std::string::npos;
    Key key{text, pixelSize, bold, multiline ? static_cast<int>(align) : -1};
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

    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiline) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    // A string that cannot be rendered is remembered as such, so it is not tried again every frame.
    Entry entry;
    entry.lastUsedMs = now;
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    (void)inserted;
    return it->second.texture ? &it->second : nullptr;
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

void Painter::Draw(const DrawList& list, const CanvasView& view) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clip_ = {0, 0, -1, -1};

    const Affine canvasToPixel{view.scale, 0, 0, -view.scale, view.offsetX, view.offsetY + kCanvasH * view.scale};
    for (const DrawItem& it : list.items) {
        SDL_Rect clip = view.viewport;
        if (it.clipped) {
            SDL_FPoint a = view.ToPixel({it.clipMin.x, it.clipMax.y}), b = view.ToPixel({it.clipMax.x, it.clipMin.y});
            SDL_Rect mask{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
            mask.w = static_cast<int>(std::ceil(b.x)) - mask.x;
            mask.h = static_cast<int>(std::ceil(b.y)) - mask.y;
            if (!SDL_IntersectRect(&view.viewport, &mask, &clip)) continue;
        }
        SetClip(clip);
        const Affine toPixel = canvasToPixel * it.world;
        const float pixelsPerUnit =
            view.scale * std::sqrt(std::fabs(it.world.a * it.world.d - it.world.b * it.world.c));
        if (pixelsPerUnit <= 1e-6f) continue;
        if (it.kind == DrawItem::Kind::Label) {
            DrawLabel(it, view, toPixel);
        } else if (it.material.shader == "UI/Aura") {
            DrawAura(it, toPixel, pixelsPerUnit);
        } else {
            DrawImage(it, toPixel, pixelsPerUnit);
        }
    }
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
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
    if (it.fillAmount < 1) {
        const float f = it.fillAmount;
        switch (it.fillMethod) {
            case Image::FillMethod::Horizontal:
                fillPieces_.push_back({{{1, 0}, f * w}});
                break;
            case Image::FillMethod::Vertical:
                fillPieces_.push_back({{{0, 1}, f * h}});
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

    Shade shade;
    shade.height = h;
    const DrawMaterial& m = it.material;
    const Color tint = m.shader.empty() ? Q(it.color) : Mul(Q(it.color), Q(m.color));
    bands_ = 1;
    if (m.shader == "UI/Default" && m.hasGradient) {
        shade.mode = Shade::Mode::Gradient;
        shade.top = Mul(Q(m.gradientTop), tint);
        shade.bottom = Mul(Q(m.gradientBottom), tint);
    } else if (m.shader == "UI/AnimatedGradient") {
        shade.mode = Shade::Mode::Waves;
        shade.top = Mul(m.hasGradient ? Q(m.gradientTop) : shading::kWavesTop, tint);
        shade.bottom = Mul(m.hasGradient ? Q(m.gradientBottom) : shading::kWavesBottom, tint);
        shade.time = m.customTime;
        bands_ = 24;
        bandHeight_ = h / bands_;
    } else {
        shade.flat = tint;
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
        DrawIcon(it, iconShade, halfPixel, iconOnly ? 0.9f : 0.55f);
    }
    fillPieces_.clear();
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
    const int pixelSize = std::clamp(static_cast<int>(std::lround(it.fontSize * view.scale)), 1, 512);
    const TextCache::Entry* e = text_->Get(it.text, pixelSize, it.bold, it.align);
    if (!e) return;
    Flush();
    const float lw = e->width / view.scale, lh = e->height / view.scale;
    const float w = it.size.x, h = it.size.y;
    const float x0 = it.align == TextAlign::Left ? 0 : it.align == TextAlign::Right ? w - lw : (w - lw) / 2;
    const float y0 = (h - lh) / 2;

    SDL_SetTextureColorMod(e->texture, ToByte(it.color.r), ToByte(it.color.g), ToByte(it.color.b));
    SDL_SetTextureAlphaMod(e->texture, ToByte(it.color.a));
    const bool upright = std::fabs(toPixel.b) < 1e-5f && std::fabs(toPixel.c) < 1e-5f && toPixel.a > 0 && toPixel.d < 0;
    if (upright && std::fabs(toPixel.a - view.scale) < 1e-4f && std::fabs(-toPixel.d - view.scale) < 1e-4f) {
        // Unscaled: one texel per pixel on whole pixels, as sharp as the font renders.
        Vec2 p = toPixel.Apply({x0, y0 + lh});
        SDL_Rect dst{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), e->width, e->height};
        SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
        return;
    }
    const Vec2 centre = toPixel.Apply({x0 + lw / 2, y0 + lh / 2});
    const float dw = std::hypot(toPixel.a, toPixel.b) * lw, dh = std::hypot(toPixel.c, toPixel.d) * lh;
    const double angle = std::atan2(toPixel.b, toPixel.a) * 180.0 / std::numbers::pi;
    // The canvas flips y on the way to the screen; a mirrored object flips it once more.
    const bool mirrored = toPixel.a * toPixel.d - toPixel.b * toPixel.c > 0;
    SDL_FRect dst{centre.x - dw / 2, centre.y - dh / 2, dw, dh};
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, angle, nullptr,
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
    SDL_Rect r{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))), 0,
               0};
    r.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - r.x;
    r.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - r.y;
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
