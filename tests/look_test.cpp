// The light and the dark look, with and without the high-contrast marks: every label of every screen, panel and
// toast reads on what lies behind it; the three marks of a scored row differ in lightness; the stored setting is
// read at start and a change of it re-colours what is on screen at once; the shared squares follow the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "calendar/calendar_scene.h"
#include "calendar/calendar_screen.h"
#include "calendar/year_calendar_scene.h"
#include "core/daily_keys.h"
#include "core/keyboard.h"
#include "core/look.h"
#include "core/open_daily.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "daily/daily_mode.h"
#include "daily/daily_scene.h"
#include "endless/endless_scene.h"
#include "key_contrast.h"
#include "levels/levels_scene.h"
#include "platform/application.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ad_network.h"
#include "scenes.h"
#include "shell/menu_scene.h"
#include "shell/splash_builder.h"
#include "shell/toast_manager.h"

using namespace glimra;
using glimra::testing_support::Contrast;
using glimra::testing_support::RelativeLuminance;

namespace {

const Look kLooks[] = {{false, false}, {true, false}, {false, true}, {true, true}};

std::string Name(Look look) {
    return std::string(look.dark ? "dark" : "light") + (look.highContrast ? ", high contrast" : "");
}

Color Over(Color top, Color below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct Box {
    Vec2 lo, hi;
    bool Holds(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};
Box BoxOf(const std::array<Vec2, 4>& c) {
    Box b{c[0], c[0]};
    for (Vec2 p : c) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

// What an image item shows at the point `p` (its flat colour, or its gradient at that height); false when it draws
// nothing there that a label could sit on (an outline, a lone icon, the unfilled part of a bar).
bool ShownAt(const DrawItem& it, Vec2 p, Color* out) {
    if (it.kind != DrawItem::Kind::Image) return false;
    if (it.hasSprite && it.outlineWidth > 0) return false;
    if (it.hasSprite && !it.icon.empty() && it.radius <= 0) return false;
    const Box box = BoxOf(it.corners);
    if (!box.Holds(p)) return false;
    if (it.clipped && !(p.x >= it.clipMin.x && p.x <= it.clipMax.x && p.y >= it.clipMin.y && p.y <= it.clipMax.y))
        return false;
    const float u = (p.x - box.lo.x) / std::max(1.0f, box.hi.x - box.lo.x);
    const float v = (p.y - box.lo.y) / std::max(1.0f, box.hi.y - box.lo.y);
    if (it.fillAmount < 1 && it.fillMethod == Image::FillMethod::Horizontal && u > it.fillAmount) return false;
    Color c = it.color;
    if (it.material.shader == "UI/Aura") {
        *out = c;  // a glow: at its brightest at its centre
        return true;
    }
    if (it.material.hasGradient)
        c = Times(c, Times(Lerp(it.material.gradientBottom, it.material.gradientTop, v), it.material.color));
    *out = c;
    return true;
}

// What lies behind the label item at `index`: the drawn items under its centre, from the topmost opaque one up.
Color Behind(const DrawList& list, size_t index) {
    const DrawItem& label = list.items[index];
    const Box box = BoxOf(label.corners);
    const Vec2 centre{(box.lo.x + box.hi.x) / 2, (box.lo.y + box.hi.y) / 2};
    std::vector<Color> layers;
    for (size_t i = index; i-- > 0;) {
        Color c;
        if (!ShownAt(list.items[i], centre, &c)) continue;
        layers.push_back(c);
        if (c.a >= 0.999f) break;
    }
    Color shown = Color::Black();  // the window behind everything
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) shown = Over(*it, shown);
    return shown;
}

struct Reading {
    std::string what;
    float ratio = 0;
    float needed = 0;
};

// Every label on screen that a player is meant to read, with its contrast on what lies behind it and the ratio it
// needs: 3:1 for letters on tiles and for large text (bold from 44 units, or 60), 4.5:1 for the rest. The label of
// a control that cannot be pressed (a day still to come) is left out, as a greyed control is.
// The daily keyboard's letter keys.
std::vector<Ref<Button>> Keys() {
    return glimra::engine().sceneRoot()->GetComponentInChildren<Keyboard>(true)
               ? glimra::engine().sceneRoot()->GetComponentInChildren<Keyboard>(true)->letterButtons
               : std::vector<Ref<Button>>{};
}

std::vector<Reading> Readings(Engine& engine) {
    engine.Frame();
    const DrawList list = BuildDrawList(engine);
    std::vector<Reading> out;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& it = list.items[i];
        if (it.kind != DrawItem::Kind::Label || it.text.empty() || it.color.a < 0.05f) continue;
        const Box box = BoxOf(it.corners);
        if (it.clipped && (box.hi.x < it.clipMin.x || box.lo.x > it.clipMax.x)) continue;  // a month out of view
        bool disabled = false, onTile = false;
        for (const GameObject* o = it.object; o; o = o->parent()) {
            if (const Button* b = o->GetComponent<Button>(); b && !b->interactable) disabled = true;
            // A screen behind a panel that takes its taps is dimmed, not read.
            if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) disabled = true;
            if (o->GetComponent<Tile>() || o->name == "FailTile" || o->name.rfind("Tile_", 0) == 0) onTile = true;
            if (o->name == "Sample") onTile = true;  // a sample tile of the how-to-play card
        }
        if (disabled) continue;
        const Color back = Behind(list, i);
        const Color ink = Over(it.color, back);
        const bool large = (it.bold && it.fontSize >= 44) || it.fontSize >= 60;
        out.push_back({it.object->Path() + " \"" + it.text.substr(0, 24) + "\"", Contrast(ink, back),
                       onTile || large ? 3.0f : 4.5f});
    }
    return out;
}

// The game as the program runs it: every scene registered, the services on the persistent root, and the simulated
// network filling every ad, with consent that does not apply.
class LookOnScreen : public testing::Test {
protected:
    void SetUp() override {
        auto app = std::make_unique<FakeApplication>();
        device = app.get();
        engine.SetApp(std::move(app));
        SimAdOptions o;
        o.fill = SimAdFill::AlwaysFill;
        o.consent = ConsentDialogState::DoesNotApply;
        o.startSeconds = 0.1;
        o.loadSeconds = 0.1;
        engine.SetAdSdk(MakeSimAdNetwork(engine, o));
        RegisterGameScenes(engine);
    }
    void Start() {
        CreatePersistentServices(engine);
        engine.RunSeconds(1);
    }
    void Store(Look look) {
        engine.prefs().SetInt(kThemeSettingKey, look.dark ? 1 : 0);
        engine.prefs().SetInt(kHighContrastSettingKey, look.highContrast ? 1 : 0);
    }
    void Open(const std::string& scene, double seconds = 2) {
        std::any pick;
        if (scene == kDailyGameSceneName) {
            pick = DailyPick{engine.dates().Today(), 5, "crane"};
            engine.prefs().SetInt(kWordLengthKey, 5);
        }
        engine.LoadScene(scene, std::move(pick));
        engine.RunSeconds(seconds);
        ASSERT_EQ(engine.activeScene(), scene);
    }
    // Scores "react" against "crane": r, e and c in other places, a in its place, t not in the word.
    void ScoreARow() {
        WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
        ASSERT_NE(board, nullptr);
        for (char c : std::string("react")) board->HandleLetterInput(c);
        board->HandleEnter();
        engine.RunSeconds(2);
    }
    std::vector<GameObject*> Panels() {
        std::vector<GameObject*> panels;
        std::function<void(GameObject*)> walk = [&](GameObject* obj) {
            if (!obj->activeSelf() && obj->parent() && obj->parent()->activeInHierarchy() &&
                !obj->GetComponentsInChildren<Button>(true).empty())
                panels.push_back(obj);
            for (auto& ch : obj->children()) walk(ch.get());
        };
        walk(engine.sceneRoot());
        return panels;
    }
    void ShowToast(ToastManager::MessageType type) {
        ToastService()->ShowToast("A toast over the screen", type);
        engine.RunSeconds(0.6);
    }

    Engine engine;
    FakeApplication* device = nullptr;
};

TEST_F(LookOnScreen, EveryLabelOfEveryScreenPanelAndToastReadsInEachLook) {
    for (const Look look : kLooks) {
        SCOPED_TRACE(Name(look));
        Store(look);
        if (!ToastService()) Start();
        ApplyStoredLook();
        ASSERT_EQ(CurrentLook(), look);
        Reading lowest{"", 100, 0};
        auto check = [&](const std::string& where) {
            for (const Reading& r : Readings(engine)) {
                if (r.ratio < lowest.ratio) lowest = r;
                EXPECT_GE(r.ratio, r.needed) << where << ": " << r.what;
            }
        };
        const char* scenes[] = {kSplashSceneName,    kMainMenuSceneName, kCalendarSceneName, kYearCalendarSceneName,
                                kDailyGameSceneName, kEndlessSceneName,  kLevelsSceneName,   kStatisticsSceneName};
        for (const char* scene : scenes) {
            SCOPED_TRACE(scene);
            Open(scene, scene == std::string(kSplashSceneName) ? 1 : 2);
            if (scene == std::string(kDailyGameSceneName)) ScoreARow();
            AdsService()->ShowBanner();
            engine.RunSeconds(0.3);
            check(scene);
            for (auto type : {ToastManager::MessageType::Simple, ToastManager::MessageType::Warning,
                              ToastManager::MessageType::Error}) {
                ShowToast(type);
                check(std::string(scene) + " with a toast");
            }
            if (scene == std::string(kSplashSceneName)) continue;  // it moves on to the menu by itself
            for (GameObject* panel : Panels()) {
                std::vector<std::pair<GameObject*, bool>> was;
                std::function<void(GameObject*)> show = [&](GameObject* obj) {
                    was.emplace_back(obj, obj->activeSelf());
                    obj->SetActive(true);
                    for (auto& ch : obj->children()) show(ch.get());
                };
                show(panel);
                AdsService()->ShowMRec();
                check(panel->Path());
                AdsService()->HideMRec();
                for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->SetActive(it->second);
            }
        }
        std::cout << "[ look ] " << Name(look) << ": lowest " << lowest.ratio << ":1 (" << lowest.what << ")\n";
    }
}

TEST_F(LookOnScreen, TheThreeMarksOfAScoredRowDifferInLightnessOnTilesAndKeys) {
    Start();
    for (const Look look : kLooks) {
        SCOPED_TRACE(Name(look));
        ApplyLook(look);
        Open(kDailyGameSceneName);
        ScoreARow();
        WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
        ASSERT_NE(board, nullptr);
        const Row* row = board->View().rows[0].get();
        // r wrong place, a right place, t not in the word: what each tile and key shows.
        struct Shown {
            const char* mark;
            int tile;
            char key;
        };
        const Shown marks[] = {{"right place", 2, 'a'}, {"wrong place", 0, 'r'}, {"not in the word", 4, 't'}};
        std::vector<Color> tiles, keys;
        for (const Shown& m : marks) {
            const Tile* tile = row->TileAt(m.tile);
            ASSERT_NE(tile, nullptr);
            tiles.push_back(Times(tile->fill->color, tile->fill->sprite->color));
            EXPECT_GE(Contrast(tile->text->color, tiles.back()), 3.0f) << m.mark << ": the letter on its tile";
            const Button* key = FindKey(Keys(), m.key);
            ASSERT_NE(key, nullptr);
            keys.push_back(glimra::testing_support::FillOf(key));
        }
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                SCOPED_TRACE(std::string(marks[i].mark) + " / " + marks[j].mark);
                EXPECT_GE(Contrast(tiles[i], tiles[j]), 1.5f) << "tiles";
                EXPECT_GE(Contrast(keys[i], keys[j]), 1.5f) << "keys";
            }
        EXPECT_EQ(glimra::testing_support::UnreadableKeyLabels(Keys()), "");
        // With high contrast the right-place tile also wears a ring; without, no tile does.
        const Tile* right = row->TileAt(2);
        const bool ringed = right->borderImage && right->borderImage->enabled();
        EXPECT_EQ(ringed, look.highContrast);
    }
}

struct StoredCase {
    const char* name;
    int theme;         // -1: absent
    int highContrast;  // -1: absent
    bool systemDark;
    Look expected;
};

class StoredLookTest : public LookOnScreen, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLookTest, IsReadAtStartAndAppliedAtOnceWithoutRebuildingTheScreen) {
    const StoredCase& c = GetParam();
    device->prefersDark = c.systemDark;
    if (c.theme >= 0) engine.prefs().SetInt(kThemeSettingKey, c.theme);
    if (c.highContrast >= 0) engine.prefs().SetInt(kHighContrastSettingKey, c.highContrast);
    Start();
    EXPECT_EQ(CurrentLook(), c.expected) << "read at start";

    // A screen built in the opposite look, with a scored row, a key mark and a toast up, then the setting applied.
    const Look other{!c.expected.dark, !c.expected.highContrast};
    ApplyLook(other);
    Open(kDailyGameSceneName);
    ScoreARow();
    ShowToast(ToastManager::MessageType::Simple);
    WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    ASSERT_NE(board, nullptr);
    Tile* tile = board->View().rows[0]->TileAt(2);
    const Button* key = FindKey(Keys(), 'a');
    const Button* restingKey = FindKey(Keys(), 'q');
    const Image* sky = engine.sceneRoot()->Find("Background")->GetComponent<Image>();
    const Image* toast = ToastService()->gameObject()->GetComponent<Image>();
    ASSERT_TRUE(tile && key && restingKey && sky && toast);
    ASSERT_EQ(Times(tile->fill->color, tile->fill->sprite->color), ColorOf(Role::Correct, other));

    ApplyStoredLook();
    engine.Frame();
    EXPECT_EQ(CurrentLook(), c.expected);
    EXPECT_EQ(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true), board)
        << "the same screen, re-coloured";
    EXPECT_EQ(Times(tile->fill->color, tile->fill->sprite->color), ColorOf(Role::Correct, c.expected)) << "tile";
    EXPECT_EQ(tile->text->color, ColorOf(Role::TileInkOnCorrect, c.expected)) << "its letter";
    EXPECT_EQ(glimra::testing_support::FillOf(key), ColorOf(Role::Correct, c.expected)) << "the key of its letter";
    EXPECT_EQ(glimra::testing_support::FillOf(restingKey), ColorOf(Role::KeyFace, c.expected)) << "a key at rest";
    ASSERT_NE(sky->material, nullptr);
    EXPECT_EQ(sky->material->GetColor("_GradientTop"), ColorOf(Role::SkyTop, c.expected)) << "the sky";
    EXPECT_EQ(sky->material->GetColor("_GradientBottom"), ColorOf(Role::SkyBottom, c.expected));
    EXPECT_EQ(toast->color, ColorOf(Role::ToastCard, c.expected)) << "the toast";
    EXPECT_EQ(glimra::testing_support::UnreadableKeyLabels(Keys()), "");
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredLookTest,
                         testing::Values(StoredCase{"NothingStoredOnALightSystem", -1, -1, false, {false, false}},
                                         StoredCase{"NothingStoredOnADarkSystem", -1, -1, true, {true, false}},
                                         StoredCase{"Light", 0, 0, true, {false, false}},
                                         StoredCase{"Dark", 1, 0, false, {true, false}},
                                         StoredCase{"AsTheSystemDark", 2, 0, true, {true, false}},
                                         StoredCase{"LightHighContrast", 0, 1, true, {false, true}},
                                         StoredCase{"DarkHighContrast", 1, 1, false, {true, true}},
                                         StoredCase{"UnknownThemeIsAsTheSystem", 7, 1, true, {true, true}},
                                         StoredCase{"UnknownContrastIsOff", 1, 5, false, {true, false}}),
                         [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(LookOnScreen, ATileAndAKeyTurningToTheirMarkEndOnTheNewLooksColour) {
    Start();
    Open(kDailyGameSceneName);
    WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    ASSERT_NE(board, nullptr);
    for (char c : std::string("react")) board->HandleLetterInput(c);
    board->HandleEnter();
    engine.RunSeconds(0.45);  // the reveal has reached the third tile, its key mid-fade
    const Look dark{true, true};
    ApplyLook(dark);
    engine.RunSeconds(2);
    const Tile* tile = board->View().rows[0]->TileAt(2);
    EXPECT_EQ(Times(tile->fill->color, tile->fill->sprite->color), ColorOf(Role::Correct, dark));
    EXPECT_EQ(glimra::testing_support::FillOf(FindKey(Keys(), 'a')), ColorOf(Role::Correct, dark));
    EXPECT_EQ(glimra::testing_support::FillOf(FindKey(Keys(), 't')), ColorOf(Role::IncorrectKey, dark));
    EXPECT_EQ(glimra::testing_support::UnreadableKeyLabels(Keys()), "");
}

TEST(ShareSquares, HighContrastSharesOrangeAndBlueSquares) {
    const std::vector<PlayedRow> rows = {ScoreRow("react", "crane"), ScoreRow("crane", "crane")};
    const struct {
        bool highContrast;
        const char* grid;
    } cases[] = {
        {false, "\U0001F7E8\U0001F7E8\U0001F7E9\U0001F7E8\u2B1B\n\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9"},
        {true, "\U0001F7E6\U0001F7E6\U0001F7E7\U0001F7E6\u2B1B\n\U0001F7E7\U0001F7E7\U0001F7E7\U0001F7E7\U0001F7E7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highContrast);
        ShareOptions options;
        options.highContrast = c.highContrast;
        EXPECT_EQ(ShareGrid(rows, options), c.grid);
    }
}

TEST(ShareSquares, TheStoredSettingChoosesTheSquares) {
    Engine engine;
    EXPECT_FALSE(StoredShareOptions().highContrast) << "absent: off";
    engine.prefs().SetInt(kHighContrastSettingKey, 1);
    EXPECT_TRUE(StoredShareOptions().highContrast);
    engine.prefs().SetInt(kHighContrastSettingKey, 0);
    EXPECT_FALSE(StoredShareOptions().highContrast);
}

}  // namespace

namespace {

// The menu's moving background draws from a copy of its material made as it starts: a change of look reaches that
// copy, so the menu turns dark without being built again.
TEST_F(LookOnScreen, TheMenusMovingBackgroundTakesANewLookWhileShown) {
    Start();
    ApplyLook(Look{false, false});
    Open(kMainMenuSceneName);
    GameObject* background = engine.sceneRoot()->Child("Background");
    ASSERT_NE(background, nullptr);
    Image* image = background->GetComponent<Image>();
    ASSERT_TRUE(image && image->material);
    EXPECT_EQ(image->material->GetColor("_GradientTop"), ColorOf(Role::SkyTop, Look{false, false}));
    for (const Look look : {Look{true, false}, Look{false, false}}) {
        ApplyLook(look);
        engine.RunSeconds(0.5);
        EXPECT_EQ(image->material->GetColor("_GradientTop"), ColorOf(Role::SkyTop, look)) << Name(look);
        EXPECT_EQ(image->material->GetColor("_GradientBottom"), ColorOf(Role::MenuSkyBottom, look)) << Name(look);
    }
}

}  // namespace
