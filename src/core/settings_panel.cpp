/*
 * Builds the settings panel and keeps its controls in step with the stored settings. A press runs
 * Toggle or ChooseTheme, which write to the preference store and then pass through Changed: it
 * logs the value, reapplies the look if the colours depend on it, redraws the controls and tells
 * the owner. The store is the one source of truth, so controls are redrawn from it rather than
 * flipped in place. In the kit half, rows are added first, each with its place in the list, and
 * stacked once at the end.
 */
#include "core/settings_panel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/accessible_screen.h"
#include "core/ad_consent.h"
#include "core/look.h"
#include "core/scene_kit.h"
#include "platform/back.h"

namespace glimra {

// Returns a reference to one function-local static, so assigning through it replaces the applier
// for later changes. An empty function is allowed: Changed then skips the recolouring.
std::function<void()>& LookApplier() {
    static std::function<void()> apply = ApplyStoredLook;
    return apply;
}

namespace {

// Indexed by the integer value of ThemeChoice, like the captions and `themeButtons`; the orders
// must stay the same.
constexpr const char* kThemeNames[3] = {"ThemeLight", "ThemeDark", "ThemeSystem"};

// A switch shows its state by its colour and where its knob stands.
void ShowSwitch(Button* b, bool on) {
    GameObject* o = b->gameObject();
    if (auto* img = o->GetComponent<Image>()) SetPaint(img, on ? Paint(kit::kAccent) : Paint(kit::kEmptyOutline));
    if (GameObject* knob = o->Child("Knob")) {
        RectTransform* tr = knob->transform();
        // Anchor and pivot move together, so the 8 unit margin is measured from the edge the knob
        // rests on. On a switch 150 wide, the 60 wide knob covers 82 to 142 when on and 8 to 68
        // when off.
        tr->anchorMin = tr->anchorMax = tr->pivot = {on ? 1.0f : 0.0f, 0.5f};
        tr->anchoredPosition = {on ? -8.0f : 8.0f, 0};
    }
    // The state word stands in the half the knob leaves free.
    if (GameObject* state = o->Child("State")) {
        RectTransform* tr = state->transform();
        // Mirrors the knob: the 74 wide word covers 8 to 82 when on and 68 to 142 when off, just
        // touching the knob. Widening either one makes them overlap.
        tr->anchorMin = tr->anchorMax = tr->pivot = {on ? 0.0f : 1.0f, 0.5f};
        tr->anchoredPosition = {on ? 8.0f : -8.0f, 0};
        if (auto* t = state->GetComponent<Text>()) {
            t->text = on ? "On" : "Off";
            SetPaint(t, on ? Paint(Color::White()) : Paint(kit::kInk));  // reads on the accent and on the grey
        }
    }
}

void ShowChoice(Button* b, bool chosen) {
    GameObject* o = b->gameObject();
    if (auto* img = o->GetComponent<Image>()) SetPaint(img, chosen ? Paint(kit::kAccent) : Paint(kit::kSoftSurface));
    if (GameObject* label = o->Child("Label"))
        if (auto* t = label->GetComponent<Text>()) SetPaint(t, chosen ? Paint(Color::White()) : Paint(kit::kInk));
}

}  // namespace

void SettingsPanel::Open() {
    // Reads the store again, since settings may have been written elsewhere while the panel was
    // hidden.
    Refresh();
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
}

void SettingsPanel::Close() { gameObject()->SetActive(false); }

void SettingsPanel::OnEnable() {
    // Records the earlier state only if none is held. A second enabling would otherwise record the
    // false set here, and closing would leave the screen blocked.
    if (CanvasGroup* g = behind.get(); g && !behindTook_) {
        behindTook_ = g->interactable;
        g->interactable = false;
    }
}

void SettingsPanel::OnDisable() {
    // Restores what was recorded rather than plain true, so a screen that was already blocked
    // stays blocked. The record is dropped even if the screen is gone, ready for the next opening.
    if (CanvasGroup* g = behind.get(); g && behindTook_) g->interactable = *behindTook_;
    behindTook_.reset();
}

namespace {
// The personalised-ads switch stands for the answer to the ad service's consent question; it stores an answer,
// never an on/off of its own.
bool SwitchOn(std::string_view key) {
    // Any answer other than Personalised shows as off, and turning the switch over from there
    // stores Personalised.
    if (key == kGdprAcceptedKey) return ReadAdConsent(engine().prefs()) == AdConsent::Personalised;
    return SettingOn(key);
}
}  // namespace

void SettingsPanel::Toggle(std::string_view key) {
    PrefStore& prefs = engine().prefs();
    if (key == kGdprAcceptedKey)
        WriteAdConsent(prefs, SwitchOn(key) ? AdConsent::NotPersonalised : AdConsent::Personalised);
    else
        WriteSwitch(prefs, key, !SettingOn(key));
    Changed(key);
}

void SettingsPanel::ChooseTheme(ThemeChoice theme) {
    WriteTheme(engine().prefs(), theme);
    Changed(kThemeSettingKey);
}

// Runs after the value is stored. The owner's callback comes last, so it finds the look applied
// and the controls already redrawn.
void SettingsPanel::Changed(std::string_view key) {
    engine().log().Info("Setting " + std::string(key) + " = " + std::to_string(engine().prefs().GetInt(key)));
    if (key == kThemeSettingKey || key == kHighContrastSettingKey)
        if (const auto& apply = LookApplier()) apply();
    Refresh();
    if (changed) changed(key);
}

void SettingsPanel::Refresh() {
    const PrefStore& prefs = engine().prefs();
    // The button's object name is its preference key; renaming the object would make the switch
    // show another setting.
    for (const auto& ref : switches)
        if (Button* b = ref.get()) ShowSwitch(b, SwitchOn(b->gameObject()->name));
    const ThemeChoice theme = ReadPlayerSettings(prefs).theme;
    for (int i = 0; i < 3; ++i)
        if (Button* b = themeButtons[i].get()) ShowChoice(b, static_cast<int>(theme) == i);
}

void SettingsPanel::DumpFields(nlohmann::json& out) const {
    // Reads the stored settings together with the device's preferences, not the state of the
    // buttons.
    const PlayerSettings s = ReadPlayerSettings(engine().prefs(), DeviceSystemPreferences());
    out["sound"] = s.sound;
    out["music"] = s.music;
    out["theme"] = static_cast<int>(s.theme);
    out["highContrast"] = s.highContrast;
    out["hardMode"] = s.hardMode;
    out["reduceMotion"] = s.reduceMotion;
}

namespace kit {

namespace {

// The panel is a list: each row a caption with its control on the right, a finger's height tall, and under a row
// that needs one, the explanation of what it does.
constexpr float kCardWidth = 1000;
constexpr float kRowWidth = 900;
constexpr float kRowHeight = 132;
constexpr float kFirstRowFromTop = 160;  // under the title
constexpr float kLastRowFromBottom = 36;
constexpr float kExplanationFontSize = 32;
constexpr float kExplanationGap = 16;  // after the explanation, before the next row
constexpr Vec2 kSwitchSize{150, 76};
constexpr Vec2 kChoiceSize{170, 76};

// Makes a row whose caption band keeps its height of 132, with any explanation adding to it. Text
// measuring 76.4 high gives 132 + 77 + 16 = 225. The top pivot lets LayOutRows place a row by its
// upper edge, whatever its height.
GameObject* AddRow(GameObject* card, const std::string& name, const char* caption, bool top, int index,
                   const char* explanation = nullptr) {
    float height = kRowHeight;
    std::string lines;
    if (explanation) {
        lines = WrapText(explanation, kExplanationFontSize, false, kRowWidth);
        height += std::ceil(TextHeight(lines, kExplanationFontSize)) + kExplanationGap;
    }
    GameObject* row = Placed(card, name + "Row", {0.5f, 1}, {kRowWidth, height});
    row->transform()->pivot = {0.5f, 1};
    row->AddComponent<SettingsRowPlace>()->place = {top, index};
    AddLabel<Text>(Placed(row, "Caption", {0, 1}, {380, kRowHeight}), caption, 40, kInk, true, TextAlign::Left);
    if (explanation)
        AddLabel<Text>(Placed(row, "Explanation", {0.5f, 0}, {kRowWidth, height - kRowHeight - kExplanationGap},
                              {0, kExplanationGap}),
                       lines, kExplanationFontSize, kMutedInk, false, TextAlign::Left);
    return row;
}

// The control on the right of a row's caption band.
GameObject* AddRowControl(GameObject* row, const std::string& name, Vec2 size, float fromRight = 0) {
    // Centres the control in the caption band, not in the whole row: a switch 76 high sits (132 -
    // 76) / 2 = 28 below the top, even above a long explanation.
    return Placed(row, name, {1, 1}, size, {-fromRight, -(kRowHeight - size.y) / 2});
}

// The press listener keeps `key` as a view, so its characters must outlive the button: pass a
// constant, not a temporary string.
void AddSwitch(SettingsPanel* panel, GameObject* card, std::string_view key, const char* caption, bool top, int index,
               const char* explanation = nullptr) {
    GameObject* row = AddRow(card, std::string(key), caption, top, index, explanation);
    // Named exactly after the key, which Refresh reads back; the row around it takes the suffix
    // "Row".
    GameObject* o = AddRowControl(row, std::string(key), kSwitchSize);
    Button* b = AddButton(o, Rounded(o->name, kSwitchSize.y / 2), kEmptyOutline);
    AddLabel<Text>(Placed(o, "State", {0, 0.5f}, {74, 60}, {8, 0}), "", 28, Color::White(), true);
    GameObject* knob = Placed(o, "Knob", {0, 0.5f}, {60, 60}, {8, 0});
    AddImage(knob, MakeCircle("Knob"), Color::White());
    b->onClick.AddListener([ref = Ref<SettingsPanel>(panel), key] {
        if (SettingsPanel* p = ref.get()) p->Toggle(key);
    });
    panel->switches.emplace_back(b);
}

// Stacks the rows in their places under the title and makes the card as tall as its list: every row is added before.
void LayOutRows(GameObject* card) {
    std::vector<GameObject*> rows;
    // Picks rows by their place component, so the title and the close button stay where they are.
    for (const auto& child : card->children())
        if (child->GetComponent<SettingsRowPlace>()) rows.push_back(child.get());
    std::stable_sort(rows.begin(), rows.end(), [](GameObject* a, GameObject* b) {
        const auto pa = a->GetComponent<SettingsRowPlace>()->place, pb = b->GetComponent<SettingsRowPlace>()->place;
        if (pa.top != pb.top) return pa.top;
        // Lower rows count from the bottom, so higher indices come first: 3, 2, 1, 0. Rows sharing
        // a place keep the order they were added in.
        return pa.top ? pa.index < pb.index : pa.index > pb.index;
    });
    float y = kFirstRowFromTop;
    for (GameObject* row : rows) {
        // Y runs downwards as a negative offset. Three plain rows stand at 160, 292 and 424, and
        // the lower group begins at 556.
        row->transform()->anchoredPosition = {0, -y};
        y += row->transform()->sizeDelta.y;
    }
    card->transform()->sizeDelta = {kCardWidth, y + kLastRowFromBottom};
}

}  // namespace

SettingsPanel* AddSettingsPanel(GameObject* parent, CanvasGroup* behind,
                                std::function<void(std::string_view key)> changed) {
    GameObject* layer = Stretched(parent, "SettingsPanel");
    auto* panel = layer->AddComponent<SettingsPanel>();
    panel->changed = std::move(changed);
    panel->behind = behind;
    AddImage(Stretched(layer, "Veil"), nullptr, Paint(Role::Veil), true);  // takes the presses around it

    // The height is provisional; LayOutRows sets the real one.
    GameObject* card = AddCard(layer, "Card", {kCardWidth, kFirstRowFromTop});
    card->SetActive(true);
    AddCardTitle(card, "Title", "Settings");
    Button* close = AddCloseButton(card, "CloseSettings");
    Wire(close, panel, &SettingsPanel::Close);

    AddSwitch(panel, card, kSoundSettingKey, "Sound effects", true, 0);
    AddSwitch(panel, card, kMusicSettingKey, "Music", true, 1);
    GameObject* theme = AddRow(card, "Theme", "Theme", true, 2);
    // The three choices take the row's right part: the caption keeps to what is left of it.
    constexpr float kChoicesWidth = 3 * kChoiceSize.x + 2 * 10;
    // The choices take 3 * 170 + 2 * 10 = 530, which leaves the caption 900 - 530 - 10 = 360.
    theme->Child("Caption")->transform()->sizeDelta.x = kRowWidth - kChoicesWidth - 10;
    constexpr const char* kCaptions[3] = {"Light", "Dark", "System"};
    for (int i = 0; i < 3; ++i) {
        // Offsets count from the right edge, so Light stands 360 in, Dark 180 and System 0.
        GameObject* o = AddRowControl(theme, kThemeNames[i], kChoiceSize, (2 - i) * (kChoiceSize.x + 10));
        Button* b = AddButton(o, Rounded(o->name, kChoiceSize.y / 2), kSoftSurface);
        Text* label = AddTextChild(o, "Label", kCaptions[i], 34, kInk, true);
        label->gameObject()->transform()->sizeDelta = {-2 * kCaptionInset, 0};
        label->leastFontSize = kLeastCaptionFontSize;
        b->onClick.AddListener([ref = Ref<SettingsPanel>(panel), i] {
            if (SettingsPanel* p = ref.get()) p->ChooseTheme(static_cast<ThemeChoice>(i));
        });
        // Asks the store at the time of the call, so the answer holds without a redraw.
        o->AddComponent<AccessibleLabel>()->chosen = [ref = Ref<SettingsPanel>(panel), i] {
            return ref.get() && static_cast<int>(ReadPlayerSettings(engine().prefs()).theme) == i;
        };
        panel->themeButtons[i] = b;
    }
    // Listed from the bottom up.
    AddSwitch(panel, card, kReduceMotionSettingKey, "Reduce motion", false, 0,
              "Tiles fade instead of flipping, and backgrounds hold still.");
    AddSwitch(panel, card, kHardModeSettingKey, "Hard mode", false, 1,
              "Letters you found must be used again in your next guesses. It starts with the first guess of a day.");
    AddSwitch(panel, card, kHighContrastSettingKey, "High-contrast marks", false, 2,
              "Right places in orange and wrong places in blue, right places ringed too.");
    // Only where an ad network runs is there a question of what its ads may know.
    if (engine().adSdk()) {
        // Index 3 puts this row at the head of the lower group; without it the list closes up and
        // the card is shorter.
        AddSwitch(panel, card, kGdprAcceptedKey, "Personalised ads", false, 3,
                  "When it is off, the ads are chosen without anything known about you.");
    }
    // Must follow the last added row: a row added later would be neither placed nor counted in the
    // card's height.
    LayOutRows(card);

    SetBackButton(layer, close);
    // Gives the switches their first state words and knob positions, which AddSwitch leaves blank
    // or at the off side.
    panel->Refresh();
    layer->SetActive(false);
    return panel;
}

Button* AddSettingsButton(GameObject* parent, SettingsPanel* panel, Vec2 anchor, float size, Vec2 offset) {
    GameObject* o = Placed(parent, "SettingsButton", anchor, {size, size}, offset);
    Button* b = AddButton(o, Round(o->name), kSurface);
    AddTextChild(o, "Label", "\u2699", size * 0.6f, kInk, false);
    // Without a panel the button is still made and returned, with no action wired.
    if (panel) Wire(b, panel, &SettingsPanel::Open);
    return b;
}

}  // namespace kit

}  // namespace glimra
