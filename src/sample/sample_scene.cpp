/*
 * Builds a small demo screen in code and handles its one interaction: a button press raises a
 * counter, stores it in the prefs, and recolours and pops a row of letter tiles. BuildSampleScene
 * creates the objects, gives the tiles and the counter label to a SampleScene component, and
 * connects the button to it.
 */
#include "sample/sample_scene.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/tween.h"

namespace glimra {

namespace {

constexpr const char* kClicksKey = "SampleClicks";
constexpr const char* kWord = "GLEAM";

// Each click moves the tiles on to the next colour of the round.
constexpr Color kTileColors[] = {Color::Hex(0x3A4A5C), Color::Hex(0xE9A23B), Color::Hex(0x4EA8DE),
                                 Color::Hex(0xE76F51)};
constexpr int kTileColorCount = sizeof(kTileColors) / sizeof(kTileColors[0]);

// Fixes the label to bold. The AddLabel template in the widgets header needs its label type
// spelled out, so plain calls resolve to this one.
Text* AddLabel(GameObject* obj, const std::string& text, float fontSize, Color color) {
    auto* label = obj->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = true;
    return label;
}

}  // namespace

void SampleScene::Awake() {
    clicks_ = engine().prefs().GetInt(kClicksKey, 0);
    ShowCount();
}

void SampleScene::OnSampleButton() {
    ++clicks_;
    engine().prefs().SetInt(kClicksKey, clicks_);
    ShowCount();
    // Uses the count after the increment: click 1 picks the second colour, and click 4 wraps round
    // to the first.
    const Color color = kTileColors[clicks_ % kTileColorCount];
    for (size_t i = 0; i < tiles.size(); ++i) {
        Image* tile = tiles[i].get();
        // A missing tile is skipped but keeps its index, so the delays of the others do not shift.
        if (!tile) continue;
        // A click during the last pop first settles it, so the tiles never drift from their rest scale.
        KillTweensOf(tile->transform(), true);
        tile->color = color;
        // The delay grows by 0.06 per tile, so the pop runs along the row; the fifth tile starts
        // at 0.24. Zero on z keeps the punch flat.
        PunchScale(tile->transform(), Vec3(0.18f, 0.18f, 0), 0.35f, 6, 0.6f).SetDelay(0.06f * static_cast<float>(i));
    }
}

void SampleScene::ShowCount() {
    if (Text* label = counter.get()) label->text = fmt::format("Clicks: {}", clicks_);
}

void SampleScene::DumpFields(nlohmann::json& out) const { out["clicks"] = clicks_; }

void BuildSampleScene(GameObject* root) {
    GameObject* background = root->CreateChild("Background");
    background->transform()->Stretch();
    auto* bgImage = background->AddComponent<Image>();
    bgImage->raycastTarget = false;
    // Without the shader the background stays an image with no material.
    if (auto material = FindShaderMaterial("UI/Default")) {
        material->SetColor("_GradientTop", Color::Hex(0x1D2B53));
        material->SetColor("_GradientBottom", Color::Hex(0x6A3D7A));
        material->SetColor("_Color", Color::White());
        bgImage->material = material;
    }

    GameObject* title = root->CreateChild("Title");
    title->transform()->Place({0.5f, 1}, {1000, 180}, {0, -260});
    AddLabel(title, "Glimra", 150, Color::White());

    GameObject* row = root->CreateChild("Tiles");
    row->transform()->Place({0.5f, 0.5f}, {1000, 180}, {0, 220});
    // The layout sets the tiles' positions, so each tile below needs only a size. Five tiles of
    // 170 with four gaps of 24 take 946 of the 1000 units.
    row->AddComponent<LineLayout>()->spacing = 24;
    // One sprite serves all the tiles; their colours are set on the images, so recolouring leaves
    // it alone.
    auto tileSprite = MakeRoundedRect("Tile", 28);
    std::vector<Ref<Image>> tiles;
    // Stops at the word's terminating zero, so the number of tiles follows kWord.
    for (int i = 0; kWord[i]; ++i) {
        GameObject* tile = row->CreateChild(fmt::format("Tile{}", i + 1));
        tile->transform()->sizeDelta = {170, 170};
        auto* image = tile->AddComponent<Image>();
        image->sprite = tileSprite;
        image->color = kTileColors[0];
        image->raycastTarget = false;
        // As a child of the tile, the letter scales with it during the pop.
        GameObject* letter = tile->CreateChild("Letter");
        letter->transform()->Stretch();
        AddLabel(letter, std::string(1, kWord[i]), 110, Color::White());
        tiles.emplace_back(image);
    }

    GameObject* counter = root->CreateChild("Counter");
    counter->transform()->Place({0.5f, 0.5f}, {900, 120}, {0, -40});
    Text* counterLabel = AddLabel(counter, "Clicks: 0", 72, Color::Hex(0xF1F1F1));

    GameObject* buttonObj = root->CreateChild("sampleButton");
    buttonObj->transform()->Place({0.5f, 0.5f}, {620, 170}, {0, -300});
    auto* buttonImage = buttonObj->AddComponent<Image>();
    // A radius of 85 is half the height of 170, which makes the ends fully round.
    buttonImage->sprite = MakeRoundedRect("Button", 85);
    buttonImage->color = Color::Hex(0x2A9D8F);
    // Added after the image, so that Button::Awake can find it as the target graphic.
    auto* button = buttonObj->AddComponent<Button>();
    GameObject* buttonLabel = buttonObj->CreateChild("Label");
    buttonLabel->transform()->Stretch();
    AddLabel(buttonLabel, "Tap me", 80, Color::White());

    GameObject* controllerObj = root->CreateChild("Sample");
    auto* controller = controllerObj->AddComponent<SampleScene>();
    controller->tiles = std::move(tiles);
    controller->counter = counterLabel;
    // The listener holds a Ref and tests it, so a click does nothing once the controller is gone.
    button->onClick.AddListener([ref = Ref<SampleScene>(controller)] {
        if (SampleScene* c = ref.get()) c->OnSampleButton();
    });
}

}  // namespace glimra
