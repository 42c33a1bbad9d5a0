#include "shell/services_builder.h"

#include "core/look.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "shell/sound_manager.h"
#include "shell/toast_manager.h"

namespace glimra {

namespace {

// The toast: a dark rounded card low on the screen, so the green, yellow and red texts read on every scene (its
// colour is the palette's ToastCard).
constexpr Vec2 kToastSize{960, 150};
// Where the card usually rests: a fifth of the way up the canvas. The toast moves up or down from there when
// a control of the screen lies under it (ToastManager::RestingY).
constexpr Vec2 kToastAnchor{0.5f, 0.2f};
constexpr float kToastFontSize = 50;

// Clips: files under resources/audio/ without extension, made by tools/make_sounds.sh.
constexpr const char* kMusicClip = "background_music";
constexpr float kMusicVolume = 0.5f;

GameObject* BuildToast(GameObject* root) {
    GameObject* panel = root->CreateChild("messageRect");
    RectTransform* rect = panel->transform();
    rect->Place(kToastAnchor, kToastSize);
    rect->pivot = {0.5f, 0.5f};
    auto* card = panel->AddComponent<Image>();
    card->sprite = MakeRoundedRect("Toast", 44);
    SetPaint(card, Role::ToastCard);
    card->raycastTarget = false;
    auto* group = panel->AddComponent<CanvasGroup>();
    // A toast never takes a tap meant for the screen below it.
    group->interactable = false;
    group->blocksRaycasts = false;

    GameObject* textObj = panel->CreateChild("textMessage");
    textObj->transform()->Stretch();
    // The words keep clear of the card's rounded edges; a long message takes two lines, a longer one a smaller size.
    textObj->transform()->sizeDelta = {-80, -32};
    auto* label = textObj->AddComponent<Text>();
    label->fontSize = kToastFontSize;
    label->wrap = true;
    label->leastFontSize = 32;
    label->bold = true;
    label->color = Color(0, 1, 0, 1);

    auto* toast = panel->AddComponent<ToastManager>();
    toast->textMessage = label;
    toast->canvasGroup = group;
    toast->messageRect = rect;
    return panel;
}

Ref<AudioSource> AddPlayer(GameObject* parent, const char* name, const char* clip, float volume) {
    auto* source = parent->CreateChild(name)->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    return source;
}

GameObject* BuildSound(GameObject* root) {
    GameObject* obj = root->CreateChild("soundManager");
    auto* sound = obj->AddComponent<SoundManager>();
    sound->musicSource = AddPlayer(obj, "musicSource", kMusicClip, kMusicVolume);
    sound->win = AddPlayer(obj, "win", "win", 1);
    sound->loss = AddPlayer(obj, "loss", "loss", 1);
    sound->bonus = AddPlayer(obj, "Bonus", "bonus", 1);
    sound->buttonClick = AddPlayer(obj, "buttonClick", "button_click", 0.8f);
    sound->backgroundMusic = kMusicClip;
    return obj;
}

}  // namespace

void CreateToastAndSoundServices(Engine& engine) {
    GameObject* root = engine.persistentRoot();
    engine.Awaken(BuildToast(root));
    engine.Awaken(BuildSound(root));
}

}  // namespace glimra
