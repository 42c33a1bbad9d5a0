/*
 * Assembles the splash's objects: a recoloured moving background, the logo tiles, the title and
 * the loading bar with its percentage. Nothing here advances the count. The builder hands the
 * bar's fill image and the percentage label to SplashScene, which drives both from its Start, its
 * coroutine and its tap handling.
 */
#include "shell/splash_builder.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/analytics_startup.h"
#include "core/scene_kit.h"
#include "effects/backgrounds.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "shell/splash_scene.h"

namespace glimra {

namespace {

using kit::BottomPart;
using kit::MiddlePart;
using kit::Placed;
using kit::kInk;
using kit::kMutedInk;
using kit::kSkyTop;
using kit::kSkyBottom;
using kit::kSurface;
using kit::kAccent;
using kit::kCorrect;
using kit::kWrongSpot;
using kit::kIncorrect;

constexpr float kBarWidth = 760;
constexpr float kBarHeight = 36;

// The game's name spelt on tiles in the three marks of a scored guess.
void BuildLogo(GameObject* parent) {
    const char* word = "GLIMRA";
    // Paired with the letters by index; the word, this list, the loop's bound and the logo's width
    // all assume six tiles.
    const Paint fills[] = {kCorrect, kWrongSpot, kIncorrect, kCorrect, kIncorrect, kWrongSpot};
    constexpr float kTile = 136, kGap = 12;
    // Six tiles and five gaps: 6 x 136 + 5 x 12 = 876 units wide.
    GameObject* logo = MiddlePart(parent, "Logo", {0.5f, 0.5f}, {6 * kTile + 5 * kGap, kTile}, {0, 240});
    logo->AddComponent<LineLayout>()->spacing = kGap;
    for (int i = 0; i < 6; ++i) {
        GameObject* tile = logo->CreateChild(std::string("Tile_") + word[i]);
        tile->transform()->sizeDelta = {kTile, kTile};
        AddImage(tile, MakeRoundedRect(tile->name, 18), fills[i]);
        GameObject* letter = tile->CreateChild("Letter");
        letter->transform()->Stretch();
        // The ink follows the tile's role, not its position, so reordering the fills keeps each
        // letter matched to its tile.
        const Paint ink = fills[i].role == Role::WrongSpot ? Paint(Role::TileInkOnWrongSpot)
                          : fills[i].role == Role::Correct ? Paint(Role::TileInkOnCorrect)
                                                           : kit::kOnAccent;
        AddText(letter, std::string(1, word[i]), 84, ink, true);
    }
}

}  // namespace

void BuildSplashScene(GameObject* root) {
    AddAnalyticsStartup(root);  // the first scene starts the analytics
    // The moving background in the game's own light colours, so the dark text on it stays easy to read.
    if (auto* image = AddAuraBackground(root)->GetComponent<Image>(); image && image->material) {
        // Reached only when the background has an Image with a material; otherwise the splash is
        // built without this recolouring.
        SetPaint(image->gameObject(), image->material, "_GradientTop", Role::SkyTop);
        SetPaint(image->gameObject(), image->material, "_GradientBottom", Role::MenuSkyBottom);
    }
    GameObject* canvas = root->CreateChild("Canvas");
    canvas->transform()->Stretch();
    auto* splash = canvas->AddComponent<SplashScene>();

    BuildLogo(canvas);
    AddText(MiddlePart(canvas, "Title", {0.5f, 0.5f}, {1000, 130}, {0, 60}), "Glimra", 110, Paint(Role::AccentInk),
            true);
    AddText(MiddlePart(canvas, "Tagline", {0.5f, 0.5f}, {1000, 60}, {0, -30}), "A new word every day", 42, kMutedInk,
            false);

    // The loading bar and its words stand on the bottom edge.
    GameObject* track = BottomPart(canvas, "LoadingBar", {kBarWidth, kBarHeight}, 420);
    // A radius of half the height, 36 / 2 = 18, makes the ends half circles.
    AddImage(track, MakeRoundedRect("LoadingBar", kBarHeight / 2), kSurface);
    // As large as the track and anchored to its left edge, so a full fill covers the track
    // exactly.
    GameObject* fill = Placed(track, "loadingFillImage", {0, 0.5f}, {kBarWidth, kBarHeight});
    Image* fillImage = AddImage(fill, MakeRoundedRect("loadingFillImage", kBarHeight / 2), kAccent);
    // Progress changes the share of the image shown, not its size: at 0.5 it shows 380 of the 760
    // units.
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    splash->loadingFillImage = fillImage;

    // The same text that SplashScene::Start writes for 0, so the label doesn't change when the
    // count begins.
    splash->percentageText = AddText(BottomPart(canvas, "percentageText", {400, 70}, 330), "0%", 44, kInk, true);
    AddText(BottomPart(canvas, "Loading", {600, 50}, 490), "Loading", 34, kMutedInk, false);
}

}  // namespace glimra
