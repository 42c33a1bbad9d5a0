/*
 * Lays out headed text sections on a card and wires the way out of the page. BuildPrivacyScene
 * copies the scene argument into PrivacyPage, and Back later picks the scene to load from that
 * copy. The card fills from the top with a running y, and label heights are measured from the
 * wrapped text, so a longer section pushes down what follows it.
 */
#include "shell/privacy_scene.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "ads/ads.h"
#include "core/privacy_page.h"
#include "core/scene_kit.h"
#include "platform/back.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

using namespace kit;

constexpr float kBodyWidth = 1000;
// Leaves (1000 - 920) / 2 = 40 units on either side, matching the 40 above the first heading and
// below the last text.
constexpr float kTextWidth = 920;  // inside the card's margins
constexpr float kHeadingSize = 44;
constexpr float kTextSize = 34;
constexpr float kSectionGap = 36;

// Leaves the page for where it was opened from; the menu when nothing was said.
class PrivacyPage : public Behaviour {
public:
    PrivacyPageReturn from;

    void Back() {
        const std::string& scene = from.to.scene;
        // The menu also stands in for this page's own name, which would only reopen it, and for a
        // scene the engine doesn't have.
        if (scene.empty() || scene == kPrivacySceneName || !engine().HasScene(scene))
            engine().LoadScene(kMainMenuSceneName);
        else
            engine().LoadScene(scene, from.to.argument);
        if (from.afterBack) {
            // The call runs on a local copy, so the function lives until it returns even if it
            // replaces or destroys the page that holds it.
            const std::function<void()> then = from.afterBack;
            then();
        }
    }
    const char* TypeName() const override { return "PrivacyPage"; }
};

}  // namespace

const std::vector<PrivacySection>& PrivacySections() {
    // Built on the first call and kept for the run, so the returned reference stays valid. The
    // page's layout follows the list's length and order.
    static const std::vector<PrivacySection> sections = {
        {"What the game keeps",
         "Your coins, boosters and levels, your daily results and saved guesses, your settings and your answer about "
         "personalised ads are kept on this device only, with a log of what the game did and a list of the test ads it "
         "showed. Glimra has no server and no account: none of it leaves the device."},
        {"The ads",
         "The ads in this game are test ads that the game draws itself. The consent question says what an ad network "
         "would use; none is asked for these ads, and they send nothing anywhere: not your answer, not your taps, "
         "nothing about you. Where ads show, Settings lets you turn personalised ads on or off at any time."},
        {"Erasing everything",
         "On a computer: quit the game, then delete its save folder, ~/.local/share/glimra (or "
         "$XDG_DATA_HOME/glimra).\nIn a browser: clear this site's data in the browser's settings (in Chromium: the "
         "site icon beside the address, then Site settings, then Delete data).\nThe next start is a first start."},
    };
    return sections;
}

void BuildPrivacyScene(GameObject* root) {
    GameObject* canvas = Stretched(root, "PrivacyCanvas");
    ads::ReachOverBannerRoom(canvas);
    AddBoardBackground(canvas);
    GameObject* pageObj = Stretched(canvas, "PrivacyPage");
    auto* page = pageObj->AddComponent<PrivacyPage>();
    // The pointer form of any_cast gives null for an empty or differently typed argument instead
    // of throwing; `from` then keeps its defaults.
    if (const auto* from = std::any_cast<PrivacyPageReturn>(&engine().sceneArgument())) page->from = *from;

    GameObject* bar = TopPart(pageObj, "TopBar", {1080, 140}, 30);
    GameObject* back = Placed(bar, "BackButton", {0, 0.5f}, {100, 100}, {40, 0});
    Wire(AddButton(back, Round(back->name, "back"), kSurface), page, &PrivacyPage::Back);
    SetBackButton(back, back->GetComponent<Button>());
    AddLabel<Text>(Placed(bar, "Title", {0.5f, 0.5f}, {640, 100}), "Privacy", 60, kInk, true);

    // The parts stand one under the other on a card below the top bar, each as tall as its wrapped lines.
    float y = -40;
    // The height starts at 0 because it is known only after the loop; the labels are anchored to
    // the top edge.
    GameObject* card = TopPart(pageObj, "Sections", {kBodyWidth, 0}, 200);
    AddImage(card, Rounded("Sections", 44), kSurface);
    int index = 0;
    for (const PrivacySection& s : PrivacySections()) {
        const std::string suffix = std::to_string(index++);
        // Broken into lines as the faces measure them, each label as tall as its lines.
        const std::string heading = WrapText(s.heading, kHeadingSize, true, kTextWidth);
        // Size and boldness must match the label's below, or the lines would break differently
        // from the ones measured here.
        const float headingHeight = std::ceil(TextHeight(heading, kHeadingSize));
        AddLabel<Text>(Placed(card, "Heading_" + suffix, {0.5f, 1}, {kTextWidth, headingHeight}, {0, y}), heading,
                       kHeadingSize, kInk, true, TextAlign::Left);
        y -= headingHeight + 12;
        const std::string text = WrapText(s.text, kTextSize, false, kTextWidth);
        const float height = std::ceil(TextHeight(text, kTextSize));
        AddLabel<Text>(Placed(card, "Text_" + suffix, {0.5f, 1}, {kTextWidth, height}, {0, y}), text, kTextSize,
                       kMutedInk, false, TextAlign::Left);
        y -= height + kSectionGap;
    }
    // Takes off the gap after the last section and adds a bottom margin. One section with a
    // 53-unit heading and 100-unit text ends at y = -241, giving 241 + 40 - 36 = 245, which is 40
    // + 53 + 12 + 100 + 40.
    card->transform()->sizeDelta.y = -y + 40 - kSectionGap;
}

}  // namespace glimra
