#pragma once
// The consent popup: asks the player to agree to the use of their data for ads. It is built from the template
// "GDPR/GDPRCanvasSmart" over the current screen while game time stands still, so it works on clicks alone.

#include <functional>

#include "platform/engine.h"

namespace glimra {

/// The template of the consent popup, registered by RegisterAdTemplates.
inline constexpr const char* kConsentPopupTemplate = "GDPR/GDPRCanvasSmart";

class ConsentPopup : public Behaviour {
public:
    /// The panel that asks for consent: the text, agree and decline, and the privacy-policy link.
    Ref<GameObject> agreeTermsPanel;
    /// An older panel that is only ever hidden.
    Ref<GameObject> dontAgreeTermsPanel;
    /// The panel shown after the player declines, with the ways back to agreeing.
    Ref<GameObject> declinedPanel;
    /// Runs when the player agrees, before the popup goes; set by whoever asked the question (the ad service).
    std::function<void()> onAgreed;
    /// Runs when the player declines and plays on with ads that are not personalised, before the popup goes; set
    /// by whoever asked the question.
    std::function<void()> onDeclined;

    /// The agree button: runs `onAgreed` and removes the popup.
    void AgreeToTermsPressed();
    /// The decline button: swaps to the decline panel, which tells what declining means; nothing is stored yet.
    void DontAgreeToTermsPressed();
    /// The decline panel's play button: runs `onDeclined` and removes the popup.
    void PlayWithoutPersonalisedAdsPressed();
    /// The decline panel's way back: shows the consent text again.
    void BackToTermsPressed();
    /// Opens the game's privacy page in place of the current scene; the popup waits, hidden, and shows again when
    /// the page's Back returns to that scene.
    void OpenPrivacyLink();

    const char* TypeName() const override { return "QuelmGDPRSmart"; }

protected:
    void Start() override;
};

/// Registers the ad service's templates with `engine`: the consent popup "GDPR/GDPRCanvasSmart".
void RegisterAdTemplates(Engine& engine);

}  // namespace glimra
