#include "ads/consent_popup.h"

#include <memory>
#include <string>
#include <utility>

#include "core/look.h"
#include "core/privacy_page.h"
#include "core/scene_kit.h"
#include "platform/back.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

// The game's look: ink on white cards over a dimmed screen, the accent for the main action.
using namespace kit;
constexpr Paint kAccentInk = Role::AccentInk;
constexpr Paint kDim = Role::ConsentVeil;

constexpr Vec2 kCardSize{940, 1240};
constexpr Vec2 kWideButton{760, 136};

constexpr const char* kAgreeText =
    "We and our ad partners use data from this\n"
    "device, such as an advertising ID, to show\n"
    "ads that keep the game free and to count\n"
    "how well they work.\n"
    "\n"
    "Tap Agree to allow this. The privacy policy\n"
    "tells what is collected and why.";

constexpr const char* kDeclinedText =
    "The game stays free with ads that are not\n"
    "chosen from data about you. They show\n"
    "just as often as before.\n"
    "\n"
    "You can change your choice at any time in\n"
    "Settings, under Personalised ads.";

// A button named after the operation it runs, with a centred caption.
Button* AddButton(GameObject* parent, const char* operation, Vec2 offset, Paint face, const char* caption,
                  Paint captionColor, ConsentPopup* popup, void (ConsentPopup::*fn)()) {
    GameObject* obj = Placed(parent, operation, {0.5f, 0}, kWideButton, offset);
    auto* image = obj->AddComponent<Image>();
    image->sprite = MakeRoundedRect(operation, kWideButton.y / 2);
    SetPaint(image, face);
    auto* button = obj->AddComponent<Button>();
    button->onClick.AddListener([ref = Ref<ConsentPopup>(popup), fn] {
        if (ConsentPopup* p = ref.get()) (p->*fn)();
    });
    GameObject* label = obj->CreateChild("Label");
    label->transform()->Stretch();
    AddText(label, caption, 48, captionColor, true);
    return button;
}

// A white card filling the popup's centre, with a title and a body text.
GameObject* AddPanel(GameObject* parent, const char* name, const char* title, const char* body) {
    GameObject* panel = Placed(parent, name, {0.5f, 0.5f}, kCardSize);
    auto* card = panel->AddComponent<Image>();
    card->sprite = MakeRoundedRect(name, 48);
    SetPaint(card, kSurface);
    GameObject* heading = Placed(panel, "Title", {0.5f, 1}, {860, 110}, {0, -100});
    AddText(heading, title, 60, kInk, true);
    GameObject* text = Placed(panel, "Body", {0.5f, 1}, {840, 460}, {0, -240});
    AddText(text, body, 40, kMutedInk, false);
    return panel;
}

GameObject* BuildConsentPopup(GameObject* parent) {
    GameObject* root = parent->CreateChild("GDPRCanvasSmart");
    root->transform()->Stretch();
    // The dimmed screen takes every press, so nothing below the popup can be reached while it is up.
    auto* dim = root->AddComponent<Image>();
    dim->sprite = MakeRoundedRect("GDPRCanvasSmart", 0);
    SetPaint(dim, kDim);
    auto* popup = root->AddComponent<ConsentPopup>();
    // The player answers the popup with its buttons: the back key neither dismisses it nor reaches the game.
    BlockBack(root);

    GameObject* agree = AddPanel(root, "agreeTermsPanel", "Your privacy", kAgreeText);
    AddButton(agree, "AgreeToTermsPressed", {0, 330}, kAccent, "Agree", kOnAccent, popup,
              &ConsentPopup::AgreeToTermsPressed);
    AddButton(agree, "DontAgreeToTermsPressed", {0, 174}, kSoftSurface, "Decline", kInk, popup,
              &ConsentPopup::DontAgreeToTermsPressed);
    // Under Decline with a gap, so a tap at the edge of either never lands on the other.
    Button* link = AddButton(agree, "OpenPrivacyLink", {0, 30}, Color::Clear(), "Privacy policy", kAccentInk, popup,
                             &ConsentPopup::OpenPrivacyLink);
    link->colors.highlighted = Color::White();

    // Kept for the older layout of the popup; the script only ever hides it.
    GameObject* older = Placed(root, "dontAgreeTermsPanel", {0.5f, 0.5f}, kCardSize);
    older->SetActive(false);

    GameObject* declined = AddPanel(root, "dontAgreeAndroid", "Ads not based on you", kDeclinedText);
    AddButton(declined, "PlayWithoutPersonalisedAdsPressed", {0, 330}, kAccent, "Play", kOnAccent, popup,
              &ConsentPopup::PlayWithoutPersonalisedAdsPressed);
    AddButton(declined, "AgreeToTermsPressed", {0, 174}, kSoftSurface, "Agree instead", kInk, popup,
              &ConsentPopup::AgreeToTermsPressed);
    Button* back = AddButton(declined, "BackToTermsPressed", {0, 30}, Color::Clear(), "Read again", kAccentInk, popup,
                             &ConsentPopup::BackToTermsPressed);
    back->colors.highlighted = Color::White();
    declined->SetActive(false);

    popup->agreeTermsPanel = agree;
    popup->dontAgreeTermsPanel = older;
    popup->declinedPanel = declined;
    return root;
}

}  // namespace

void ConsentPopup::Start() {
    if (GameObject* p = agreeTermsPanel.get(); p && !p->activeSelf()) p->SetActive(true);
    if (GameObject* p = dontAgreeTermsPanel.get(); p && p->activeSelf()) p->SetActive(false);
    if (GameObject* p = declinedPanel.get(); p && p->activeSelf()) p->SetActive(false);
}

void ConsentPopup::AgreeToTermsPressed() {
    engine().log().Info("GDPR accepted, lets run game");
    if (onAgreed) onAgreed();
    Destroy(gameObject());
}

void ConsentPopup::DontAgreeToTermsPressed() {
    if (GameObject* p = agreeTermsPanel.get()) p->SetActive(false);
    if (GameObject* p = declinedPanel.get()) p->SetActive(true);
}

void ConsentPopup::PlayWithoutPersonalisedAdsPressed() {
    engine().log().Info("GDPR declined, lets run game");
    if (onDeclined) onDeclined();
    Destroy(gameObject());
}

void ConsentPopup::BackToTermsPressed() {
    if (GameObject* p = declinedPanel.get()) p->SetActive(false);
    if (GameObject* p = agreeTermsPanel.get()) p->SetActive(true);
}

void ConsentPopup::OpenPrivacyLink() {
    // The page is a scene of its own: the popup waits above every scene, hidden, and shows again when the page's
    // Back has taken the player back to where they were.
    GameObject* popup = gameObject();
    engine().DontDestroyOnLoad(popup);
    popup->SetActive(false);
    const std::string& scene = engine().activeScene();
    OpenPrivacyPage({SceneReturn{scene, engine().activeSceneArgument()}, [ref = Ref<GameObject>(popup)] {
                         if (GameObject* p = ref.get()) p->SetActive(true);
                     }});
}

void RegisterAdTemplates(Engine& engine) { engine.RegisterTemplate(kConsentPopupTemplate, BuildConsentPopup); }

}  // namespace glimra
