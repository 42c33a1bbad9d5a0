/*
 * Builds a placeholder screen for one game mode: a gradient sky, a round back button in the top
 * left corner, and a centred card with the mode's name, a short note and a second button. Small
 * helpers create the placed objects and give them images and labels. Both buttons act through the
 * one BacktoMainmenu component on the canvas, so it is added before either listener captures it.
 */
#include "shell/coming_soon.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/widgets.h"
#include "shell/splash_scene.h"

namespace glimra {

namespace {

// The daily game's palette.
constexpr Color kInk = Color::Hex(0x1F2430);
constexpr Color kMutedInk = Color::Hex(0x5C6473);
constexpr Color kSkyTop = Color::Hex(0xF3F5FB);
constexpr Color kSkyBottom = Color::Hex(0xD9E1F0);
constexpr Color kSurface = Color::Hex(0xFFFFFF);
constexpr Color kSoftSurface = Color::Hex(0xEDF0F6);
constexpr Color kAccent = Color::Hex(0x4C6EF5);

GameObject* Placed(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) {
    GameObject* o = parent->CreateChild(std::move(name));
    o->transform()->Place(anchor, size, offset);
    return o;
}

// Hits are off unless asked for: here only the card and the two buttons catch them, while the sky
// and the icon leave them alone.
Image* AddImage(GameObject* obj, std::shared_ptr<Sprite> sprite, Color color, bool catchesHits = false) {
    auto* image = obj->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = catchesHits;
    return image;
}

Text* AddText(GameObject* obj, std::string text, float fontSize, Color color, bool bold) {
    auto* label = obj->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

}  // namespace

void BuildComingSoonScene(GameObject* root, const std::string& modeName) {
    GameObject* bg = root->CreateChild("Background");
    bg->transform()->Stretch();
    Image* sky = AddImage(bg, nullptr, Color::White());
    if (auto m = FindShaderMaterial("UI/Default")) {
        m->SetColor("_GradientTop", kSkyTop);
        m->SetColor("_GradientBottom", kSkyBottom);
        m->SetColor("_Color", Color::White());
        sky->material = m;
    } else {
        // Without the material there is no gradient, so the top colour fills the whole sky; the
        // image would otherwise stay white.
        sky->color = kSkyTop;
    }

    GameObject* canvas = root->CreateChild("Canvas");
    canvas->transform()->Stretch();
    auto* back = canvas->AddComponent<BacktoMainmenu>();
    back->Menu = "MainMenu";

    GameObject* top = Placed(canvas, "Sceneswitch", {0, 1}, {100, 100}, {40, -50});
    auto backSprite = MakeCircle("Sceneswitch");
    backSprite->icon = "back";
    AddImage(top, backSprite, kSurface, true);
    // The listener holds a Ref and tests it, so a click that comes after the component is gone
    // does nothing.
    top->AddComponent<Button>()->onClick.AddListener([ref = Ref<BacktoMainmenu>(back)] {
        if (ref) ref->Sceneswitch();
    });

    GameObject* card = Placed(canvas, "Card", {0.5f, 0.5f}, {900, 760});
    AddImage(card, MakeRoundedRect("Card", 48), kSurface, true);
    // Measured from the card's top edge, the icon takes 70 to 230, the name 260 to 370 and the
    // note 380 to 510. The button sits 70 above the bottom edge, so it fills 570 to 690 of the
    // 760.
    GameObject* well = Placed(card, "Icon", {0.5f, 1}, {160, 160}, {0, -70});
    AddImage(well, MakeCircle("Icon"), kSoftSurface);
    auto hourglass = MakeRoundedRect("Glyph", 0);
    hourglass->icon = "play";
    AddImage(Placed(well, "Glyph", {0.5f, 0.5f}, {90, 90}), hourglass, kAccent);
    AddText(Placed(card, "modeName", {0.5f, 1}, {820, 110}, {0, -260}), modeName, 76, kInk, true);
    AddText(Placed(card, "Text", {0.5f, 1}, {820, 130}, {0, -380}), "Coming soon.\nThis mode is on its way.", 42,
            kMutedInk, false);

    GameObject* menuButton = Placed(card, "BackToMenu", {0.5f, 0}, {480, 120}, {0, 70});
    // The radius of 60 is half the button's height of 120, which makes its ends full half circles.
    AddImage(menuButton, MakeRoundedRect("BackToMenu", 60), kAccent, true);
    menuButton->AddComponent<Button>()->onClick.AddListener([ref = Ref<BacktoMainmenu>(back)] {
        if (ref) ref->Sceneswitch();
    });
    GameObject* caption = menuButton->CreateChild("Label");
    caption->transform()->Stretch();
    AddText(caption, "Back to menu", 46, Color::White(), true);
}

}  // namespace glimra
