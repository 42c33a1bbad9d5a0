// Every screen of the game, and every panel its builder makes, laid out so that nothing covers a control, on a
// 9:16 canvas (1920 high), a 9:19.5 one (2340) and a 9:21 one (2520): shown with the banner and the medium
// rectangle filled by the simulated network and a toast up, no part of an interactable control lies under another
// drawn widget (an ad included), no control overlaps a shown ad, nothing is drawn over a shown ad, every ad and
// every control lies wholly on the canvas, and the screen keeps to the canvas's edges: its top bar at the top,
// its keyboard and the banner at the bottom, no band of nothing above or below its controls. Every text fits its
// control with room to spare, in the light look and the dark one, and every control is big enough for a finger, its
// hit area clear of every other control's.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/consent_popup.h"
#include "calendar/calendar_scene.h"
#include "calendar/calendar_screen.h"
#include "calendar/year_calendar_scene.h"
#include "core/daily_keys.h"
#include "core/economy.h"
#include "core/look.h"
#include "core/open_daily.h"
#include "core/player_settings.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "core/settings_panel.h"
#include "core/word_board.h"
#include "daily/daily_scene.h"
#include "endless/endless_scene.h"
#include "levels/levels_scene.h"
#include "platform/ad_sdk.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ad_network.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "scenes.h"
#include "shell/menu_scene.h"
#include "shell/toast_manager.h"

using namespace glimra;

namespace {

// Edges that only touch are not an overlap: layouts butt parts against each other on whole units.
constexpr float kTouch = 0.5f;

struct Box {
    Vec2 lo, hi;
    bool Overlaps(const Box& o) const {
        return lo.x + kTouch < o.hi.x && o.lo.x + kTouch < hi.x && lo.y + kTouch < o.hi.y && o.lo.y + kTouch < hi.y;
    }
    bool Inside(const Box& o) const {
        return lo.x >= o.lo.x - kTouch && lo.y >= o.lo.y - kTouch && hi.x <= o.hi.x + kTouch && hi.y <= o.hi.y + kTouch;
    }
};

Box BoxOf(const std::array<Vec2, 4>& corners) {
    Box b{corners[0], corners[0]};
    for (Vec2 p : corners) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}
Box BoxOf(const GameObject* obj) { return BoxOf(WorldCorners(obj)); }

std::string Describe(const Box& b) {
    return "(" + std::to_string(int(b.lo.x)) + "," + std::to_string(int(b.lo.y)) + ")-(" + std::to_string(int(b.hi.x)) +
           "," + std::to_string(int(b.hi.y)) + ")";
}

bool IsUnder(const GameObject* obj, const GameObject* ancestor) {
    for (const GameObject* o = obj; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

void ForEach(GameObject* obj, const std::function<void(GameObject*)>& fn) {
    if (!obj || !obj->IsAlive()) return;
    fn(obj);
    for (auto& ch : obj->children()) ForEach(ch.get(), fn);
}

// The part of `box` that the masks above `obj` let through (empty when they hide all of it).
Box VisiblePart(const GameObject* obj, Box box) {
    for (const GameObject* o = obj->parent(); o; o = o->parent()) {
        if (!o->MayHave(kKindRectMask) || !o->GetComponent<RectMask>()) continue;
        const Box mask = BoxOf(o);
        box = {{std::max(box.lo.x, mask.lo.x), std::max(box.lo.y, mask.lo.y)},
               {std::min(box.hi.x, mask.hi.x), std::min(box.hi.y, mask.hi.y)}};
    }
    return box;
}
bool IsEmpty(const Box& b) { return b.hi.x - b.lo.x <= kTouch || b.hi.y - b.lo.y <= kTouch; }

// A word's meaning that needs two lines on every card that shows one.
constexpr std::string_view kLongMeaning =
    "adjective: full of or characterized by loud and nonmusical sounds, as a busy street is at night";

// How close a text comes to the edge of what it is drawn on, at the least, in canvas units.
constexpr float kTextRoom = 16;
// How close a text comes to an icon or a control beside it, at the least.
constexpr float kNeighbourRoom = 8;
// The least hit area of a control: the keys of a keyboard need only the height, the days of a calendar a little
// less.
constexpr Vec2 kLeastHit{132, 132};
constexpr Vec2 kLeastKeyHit{0, 132};
constexpr Vec2 kLeastDayHit{120, 120};

// Where the words of a drawn label lie on the canvas: its widest line across, as its alignment places it in the
// rect, and its lines' height centred up and down (a line as tall as the font's size: the ink of capitals and
// descenders).
Box TextBox(const DrawItem& item) {
    const Box rect = BoxOf(item.corners);
    const float scale = item.size.x > 0 ? (rect.hi.x - rect.lo.x) / item.size.x : 1;
    const float width = TextWidth(item.text, item.fontSize, item.bold) * scale;
    const int lines = LineCount(item.text);
    const float height = item.fontSize * scale * (1 + (lines - 1) * kLineHeight);
    const float left = item.align == TextAlign::Left    ? rect.lo.x
                       : item.align == TextAlign::Right ? rect.hi.x - width
                                                        : (rect.lo.x + rect.hi.x - width) / 2;
    const float bottom = (rect.lo.y + rect.hi.y - height) / 2;
    return {{left, bottom}, {left + width, bottom + height}};
}

Box Inset(const Box& b, float by) { return {{b.lo.x + by, b.lo.y + by}, {b.hi.x - by, b.hi.y - by}}; }

// What a label is drawn on: the nearest object at or above it that draws a shape (a pill, a card, a key) or takes
// presses; none for words on the backdrop.
const GameObject* Holder(const GameObject* obj) {
    for (const GameObject* o = obj; o; o = o->parent()) {
        if (o->GetComponent<Button>()) return o;
        if (const Image* image = o->GetComponent<Image>();
            image && image->enabled() && image->sprite && image->sprite->icon.empty() && o->activeInHierarchy())
            return o;
    }
    return nullptr;
}

// How close a screen keeps to the canvas's edges, in canvas units. The top bar's top edge and the highest control
// stand just under the top edge; the lowest control stands on the room kept for the banner; the keyboard's bottom
// edge lies less than a bar's height above the banner's top. A screen drawn for one height only misses these by the
// 400 or 600 units a taller canvas adds.
constexpr float kTopBarReach = 60;
constexpr float kHighestControlReach = 80;
constexpr float kLowestControlReach = 300;
constexpr float kKeyboardReach = 60;

// The game as the program runs it on a canvas `height` units high: every scene registered, the three services on
// the persistent root, and the simulated network filling every ad at once, with consent that does not apply (no
// popup).
class GameOnScreen : public testing::Test {
protected:
    void StartGame(float height, AdNetworkUse use = AdNetworkUse::Network) {
        engine.SetCanvasHeight(height);
        ASSERT_EQ(engine.canvasHeight(), height);
        withAds = use == AdNetworkUse::Network;
        if (withAds) {
            SimAdOptions o;
            o.fill = SimAdFill::AlwaysFill;
            o.consent = ConsentDialogState::DoesNotApply;
            o.startSeconds = 0.1;
            o.loadSeconds = 0.1;
            engine.SetAdSdk(MakeSimAdNetwork(engine, o));
        }
        // The longest counts the screens show: the most coins and boosters a player can hold.
        engine.prefs().SetInt(kFirstRunKey, 1);
        for (std::string_view key : {kCoinsKey, kRevealBoosterKey, kRemoveBoosterKey})
            engine.prefs().SetInt(key, kMaxCount);
        RegisterGameScenes(engine);
        CreatePersistentServices(engine, use);
        engine.RunSeconds(1);  // the network answers, the formats are set up and the views load
        ASSERT_TRUE(AdsService());
    }
    void SetUp() override { StartGame(kCanvasMinHeight); }

    void Open(const std::string& scene) {
        std::any pick;
        if (scene == kDailyGameSceneName) {
            pick = DailyPick{engine.dates().Today(), 5, "crane"};
            engine.prefs().SetInt(kWordLengthKey, 5);
        }
        engine.LoadScene(scene, std::move(pick));
        engine.RunSeconds(2);  // every board's delayed start-up has run
        ASSERT_EQ(engine.activeScene(), scene);
    }

    GameObject* Ad(const char* name) {
        GameObject* network = engine.persistentRoot()->Child("AdNetwork");
        return network ? network->Child(name) : nullptr;
    }

    // Panels: hidden parts of the screen that hold a control, whose parent shows.
    std::vector<GameObject*> Panels() {
        std::vector<GameObject*> panels;
        ForEach(engine.sceneRoot(), [&](GameObject* obj) {
            if (obj->activeSelf() || !obj->parent() || !obj->parent()->activeInHierarchy()) return;
            if (!obj->GetComponentsInChildren<Button>(true).empty()) panels.push_back(obj);
        });
        return panels;
    }

    // Finds every fault of the screen as it stands. With a `panel` up, only its own controls and the
    // persistent ones count: the screen behind a panel stops taking taps.
    std::vector<std::string> Faults(const GameObject* panel) {
        engine.Frame();  // layout and draw list of the state just set
        const DrawList list = BuildDrawList(engine);

        // Hierarchy order of every object: items of an object drawn after `o`'s subtree lie on top of it.
        std::map<const GameObject*, int> order, last;
        int n = 0;
        std::function<void(GameObject*)> number = [&](GameObject* obj) {
            order[obj] = n++;
            for (auto& ch : obj->children()) number(ch.get());
            last[obj] = n - 1;
        };
        number(engine.sceneRoot());
        number(engine.persistentRoot());

        const GameObject* network = engine.persistentRoot()->Child("AdNetwork");
        std::vector<const GameObject*> ads;
        for (const char* name : {"AdBanner", "AdMRec"})
            if (GameObject* ad = Ad(name); ad && ad->activeInHierarchy()) ads.push_back(ad);

        std::vector<std::string> faults;
        const Box canvas = BoxOf(engine.sceneRoot());
        if (canvas.hi.y - canvas.lo.y != engine.canvasHeight())
            faults.push_back("the scene's root is not the canvas: " + Describe(canvas));
        for (const GameObject* ad : ads)
            if (!BoxOf(ad).Inside(canvas)) faults.push_back(ad->name + " leaves the canvas: " + Describe(BoxOf(ad)));

        // Nothing is drawn over a shown ad.
        for (const GameObject* ad : ads)
            for (const DrawItem& item : list.items)
                if (order.at(item.object) > last.at(ad) && BoxOf(item.corners).Overlaps(BoxOf(ad)))
                    faults.push_back(item.object->Path() + " is drawn over " + ad->name);

        std::vector<Button*> controls;
        for (GameObject* root : {engine.sceneRoot(), engine.persistentRoot()})
            for (Button* b : root->GetComponentsInChildren<Button>(false)) {
                GameObject* obj = b->gameObject();
                if (!obj->activeInHierarchy() || !b->enabled() || !b->IsInteractable()) continue;
                if (network && IsUnder(obj, network)) continue;  // the ads themselves
                if (panel && !IsUnder(obj, panel) && IsUnder(obj, engine.sceneRoot())) continue;
                controls.push_back(b);
            }
        for (Button* b : controls) {
            const GameObject* obj = b->gameObject();
            const Box box = BoxOf(obj);
            // What a mask hides (the months of the year beside the one in view) cannot be pressed; what shows must
            // lie on the canvas, where a finger can reach it.
            if (const Box visible = VisiblePart(obj, box); !IsEmpty(visible) && !visible.Inside(canvas))
                faults.push_back(obj->Path() + " " + Describe(visible) + " leaves the canvas " + Describe(canvas));
            for (const GameObject* ad : ads)
                if (box.Overlaps(BoxOf(ad)))
                    faults.push_back(obj->Path() + " " + Describe(box) + " overlaps " + ad->name + " " +
                                     Describe(BoxOf(ad)));
            for (const DrawItem& item : list.items) {
                if (order.at(item.object) <= last.at(obj) || IsUnder(item.object, obj)) continue;
                if (network && IsUnder(item.object, network)) continue;  // counted as an ad above
                if (BoxOf(item.corners).Overlaps(box))
                    faults.push_back(obj->Path() + " " + Describe(box) + " lies under " + item.object->Path() + " " +
                                     Describe(BoxOf(item.corners)));
            }
            // Nor does a control hide words drawn before it: a label of the screen under a button is lost to the
            // player (a title that a taller screen slid under a button beside it).
            for (const DrawItem& item : list.items) {
                if (item.kind != DrawItem::Kind::Label || item.text.empty() || item.color.a < 0.05f) continue;
                if (order.at(item.object) >= order.at(obj) || IsUnder(item.object, obj)) continue;
                if (panel && !IsUnder(item.object, panel) && IsUnder(item.object, engine.sceneRoot())) continue;
                if (BoxOf(item.corners).Overlaps(box))
                    faults.push_back(obj->Path() + " " + Describe(box) + " hides the words of " + item.object->Path() +
                                     " " + Describe(BoxOf(item.corners)));
            }
        }
        for (std::string& fault : TextFaults(list, order, panel, controls)) faults.push_back(std::move(fault));
        for (std::string& fault : HitFaults(controls)) faults.push_back(std::move(fault));
        return faults;
    }

    // Words that leave what they are drawn on or come closer than kTextRoom to its edge, words that run into other
    // words, and words that run over a control they are not part of.
    std::vector<std::string> TextFaults(const DrawList& list, const std::map<const GameObject*, int>& order,
                                        const GameObject* panel, const std::vector<Button*>& controls) {
        std::vector<std::string> faults;
        const Box canvas = BoxOf(engine.sceneRoot());
        const GameObject* network = engine.persistentRoot()->Child("AdNetwork");
        // A toast slides over the screen for a moment: words it covers are not run into.
        auto sameLayer = [this](const GameObject* a, const GameObject* b) {
            return IsUnder(a, engine.persistentRoot()) == IsUnder(b, engine.persistentRoot());
        };
        std::vector<std::pair<const DrawItem*, Box>> texts;
        for (const DrawItem& item : list.items) {
            if (item.kind != DrawItem::Kind::Label || item.text.empty() || item.color.a < 0.05f) continue;
            const GameObject* obj = item.object;
            if (panel && !IsUnder(obj, panel) && IsUnder(obj, engine.sceneRoot())) continue;
            if (network && IsUnder(obj, network)) continue;  // the ads' own words
            const Box text = TextBox(item);
            // Words a mask cuts (a page of a calendar beside the one in view, a row scrolled away) are not read.
            if (item.clipped && !text.Inside(Box{item.clipMin, item.clipMax})) continue;
            texts.emplace_back(&item, text);
            const GameObject* holder = Holder(obj);
            const Box room = holder ? BoxOf(holder) : canvas;
            if (!text.Inside(Inset(room, kTextRoom)))
                faults.push_back("the words \"" + item.text + "\" of " + obj->Path() + " " + Describe(text) +
                                 " do not keep " + std::to_string(int(kTextRoom)) + " units inside " +
                                 (holder ? holder->Path() : std::string("the canvas")) + " " + Describe(room));
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (sameLayer(texts[i].first->object, texts[j].first->object) &&
                    texts[i].second.Overlaps(texts[j].second))
                    faults.push_back("the words \"" + texts[i].first->text + "\" " + Describe(texts[i].second) +
                                     " run into \"" + texts[j].first->text + "\" " + Describe(texts[j].second));
            // Words on a shape they do not belong to (a card, a pill drawn under them) lie well inside it or
            // clear of it, never across its edge.
            const GameObject* holder = Holder(texts[i].first->object);
            for (const DrawItem& shape : list.items) {
                if (shape.kind != DrawItem::Kind::Image || !shape.hasSprite || !shape.icon.empty() ||
                    shape.color.a < 0.05f || order.at(shape.object) >= order.at(texts[i].first->object))
                    continue;
                if (!sameLayer(texts[i].first->object, shape.object) || (holder && IsUnder(holder, shape.object)))
                    continue;
                if (panel && !IsUnder(shape.object, panel) && IsUnder(shape.object, engine.sceneRoot())) continue;
                if (network && IsUnder(shape.object, network)) continue;
                const Box box = BoxOf(shape.corners);
                if (texts[i].second.Overlaps(box) && !texts[i].second.Inside(Inset(box, kTextRoom)))
                    faults.push_back("the words \"" + texts[i].first->text + "\" " + Describe(texts[i].second) +
                                     " lie across the edge of " + shape.object->Path() + " " + Describe(box));
            }
            for (const DrawItem& icon : list.items) {
                if (icon.kind != DrawItem::Kind::Image || icon.icon.empty() || icon.color.a < 0.05f) continue;
                if (!sameLayer(texts[i].first->object, icon.object)) continue;
                if (panel && !IsUnder(icon.object, panel) && IsUnder(icon.object, engine.sceneRoot())) continue;
                if (network && IsUnder(icon.object, network)) continue;
                if (texts[i].second.Overlaps(Inset(BoxOf(icon.corners), -kNeighbourRoom)))
                    faults.push_back("the words \"" + texts[i].first->text + "\" " + Describe(texts[i].second) +
                                     " run into the icon " + icon.object->Path() + " " + Describe(BoxOf(icon.corners)));
            }
            for (const Button* b : controls) {
                const GameObject* obj = b->gameObject();
                if (IsUnder(texts[i].first->object, obj) || !sameLayer(texts[i].first->object, obj)) continue;
                if (texts[i].second.Overlaps(Inset(BoxOf(obj), -kNeighbourRoom)))
                    faults.push_back("the words \"" + texts[i].first->text + "\" " + Describe(texts[i].second) +
                                     " run over " + obj->Path() + " " + Describe(BoxOf(obj)));
            }
        }
        return faults;
    }

    // The area where presses on `b` land: the hit areas of the drawn parts that take its presses.
    static Box HitBox(const Button* b) {
        const GameObject* obj = b->gameObject();
        std::optional<Box> area;
        ForEach(const_cast<GameObject*>(obj), [&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            const Graphic* g = o->GetComponent<Graphic>();
            if (!g || !g->raycastTarget || !g->enabled() || o->GetComponentInParent<Button>() != b) return;
            const Box part = BoxOf(HitCorners(o));
            area = area ? Box{{std::min(area->lo.x, part.lo.x), std::min(area->lo.y, part.lo.y)},
                              {std::max(area->hi.x, part.hi.x), std::max(area->hi.y, part.hi.y)}}
                        : part;
        });
        return area.value_or(Box{});
    }

    static Vec2 LeastHit(const GameObject* obj) {
        if (obj->name == "DateButton") return kLeastDayHit;
        for (const GameObject* o = obj->parent(); o; o = o->parent()) {
            if (o->name == "Keyboard") return kLeastKeyHit;
            if (o->name == "Weeks" || o->name == "Grid" || o->name == "Days") return kLeastDayHit;
        }
        return kLeastHit;
    }

    // Controls too small for a finger, and controls whose hit areas overlap.
    std::vector<std::string> HitFaults(const std::vector<Button*>& controls) {
        std::vector<std::string> faults;
        std::vector<std::pair<const GameObject*, Box>> areas;
        for (const Button* b : controls) {
            const GameObject* obj = b->gameObject();
            if (IsEmpty(VisiblePart(obj, BoxOf(obj)))) continue;
            const Box hit = HitBox(b);
            const Vec2 least = LeastHit(obj);
            if (hit.hi.x - hit.lo.x < least.x - kTouch || hit.hi.y - hit.lo.y < least.y - kTouch)
                faults.push_back(obj->Path() + " takes presses only on " + Describe(hit) + ", under " +
                                 std::to_string(int(least.x)) + "x" + std::to_string(int(least.y)));
            areas.emplace_back(obj, VisiblePart(obj, hit));
        }
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (IsUnder(areas[i].first, areas[j].first) || IsUnder(areas[j].first, areas[i].first)) continue;
                if (areas[i].second.Overlaps(areas[j].second))
                    faults.push_back("the hit area of " + areas[i].first->Path() + " " + Describe(areas[i].second) +
                                     " overlaps that of " + areas[j].first->Path() + " " + Describe(areas[j].second));
            }
        return faults;
    }

    // Shows `panel` with everything it may ever show, with the ads filled and a toast up; returns the faults and
    // puts the panel back as it was.
    std::vector<std::string> FaultsWithPanel(GameObject* panel) {
        std::vector<std::pair<GameObject*, bool>> was;
        ForEach(panel, [&](GameObject* obj) {
            was.emplace_back(obj, obj->activeSelf());
            obj->SetActive(true);
        });
        // A meaning as long as the longest the cards show: it wraps and shrinks to fit its room.
        for (Text* label : panel->GetComponentsInChildren<Text>(true))
            if (label->gameObject()->name == "WordMeaning") kit::ShowMeaningText(label, std::string(kLongMeaning));
        // The settings list opens only from a screen's top bar, never over a result card and its ad.
        const bool withMRec = !panel->GetComponent<SettingsPanel>();
        if (withMRec) AdsService()->ShowMRec();
        ShowToast();
        std::vector<std::string> faults = Faults(panel);
        if (GameObject* mrec = Ad("AdMRec"); withAds && withMRec && (!mrec || !mrec->activeInHierarchy()))
            faults.push_back("the medium rectangle did not show");
        if (!withAds && engine.persistentRoot()->Child("AdNetwork")) faults.push_back("an ad view with no network");
        AdsService()->HideMRec();
        for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->SetActive(it->second);
        engine.Frame();
        return faults;
    }

    // Finds where the screen, with no panel up, fails to keep to the canvas's edges.
    std::vector<std::string> EdgeFaults() {
        engine.Frame();
        std::vector<std::string> faults;
        const Box canvas = BoxOf(engine.sceneRoot());
        float highest = canvas.lo.y, lowest = canvas.hi.y;
        for (Button* b : engine.sceneRoot()->GetComponentsInChildren<Button>(false)) {
            GameObject* obj = b->gameObject();
            if (!obj->activeInHierarchy() || !b->enabled() || !b->IsInteractable()) continue;
            const Box visible = VisiblePart(obj, BoxOf(obj));
            if (IsEmpty(visible)) continue;
            highest = std::max(highest, visible.hi.y);
            lowest = std::min(lowest, visible.lo.y);
        }
        if (canvas.hi.y - highest > kHighestControlReach)
            faults.push_back("the highest control stands " + std::to_string(int(canvas.hi.y - highest)) +
                             " units under the top edge");
        if (lowest - canvas.lo.y > kLowestControlReach)
            faults.push_back("the lowest control stands " + std::to_string(int(lowest - canvas.lo.y)) +
                             " units above the bottom edge");

        GameObject* bar = engine.sceneRoot()->Find("TopBar");
        if (!bar || !bar->activeInHierarchy())
            faults.push_back("no top bar");
        else if (const Box box = BoxOf(bar); canvas.hi.y - box.hi.y > kTopBarReach || box.hi.y > canvas.hi.y + kTouch)
            faults.push_back("the top bar " + Describe(box) + " does not keep to the top edge");

        GameObject* banner = Ad("AdBanner");
        if (!withAds) {
            // No banner: the keyboard takes its room, on the bottom edge.
            if (banner) faults.push_back("a banner with no network");
            if (GameObject* keys = engine.sceneRoot()->Find("Keyboard"); keys && keys->activeInHierarchy())
                if (const Box k = BoxOf(keys); k.lo.y < canvas.lo.y - kTouch || k.lo.y - canvas.lo.y > kKeyboardReach)
                    faults.push_back("the keyboard " + Describe(k) + " does not stand on the bottom edge");
        } else if (!banner || !banner->activeInHierarchy()) {
            faults.push_back("the banner does not show");
        } else {
            const Box box = BoxOf(banner);
            if (std::abs(box.lo.y - canvas.lo.y) > kTouch || box.hi.y - box.lo.y != kBannerCanvasSize.y)
                faults.push_back("the banner " + Describe(box) + " does not stand on the bottom edge");
            if (GameObject* keys = engine.sceneRoot()->Find("Keyboard"); keys && keys->activeInHierarchy())
                if (const Box k = BoxOf(keys); k.lo.y < box.hi.y - kTouch || k.lo.y - box.hi.y > kKeyboardReach)
                    faults.push_back("the keyboard " + Describe(k) + " does not stand on the banner " + Describe(box));
        }
        return faults;
    }

    // The longest message the game toasts.
    void ShowToast() {
        ToastService()->ShowToast("You cannot hold any more of this booster", ToastManager::MessageType::Warning);
        engine.RunSeconds(0.6);  // slid in and resting
    }

    // Opens every screen with the banner asked for, checks its ads with `checkAds`, then its edges, the screen with a
    // toast up and each of its panels: nothing covers a control.
    void CheckEveryScreenAndPanel(const std::function<void()>& checkAds) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            ApplyLook(Look{dark, false});
            CheckEveryScreenAndPanelInTheLook(checkAds);
            if (testing::Test::HasFatalFailure()) break;
        }
        ApplyLook(Look{});
    }
    void CheckEveryScreenAndPanelInTheLook(const std::function<void()>& checkAds) {
        const char* scenes[] = {kMainMenuSceneName, kCalendarSceneName, kYearCalendarSceneName, kDailyGameSceneName,
                                kEndlessSceneName,  kLevelsSceneName,   kStatisticsSceneName};
        for (const char* scene : scenes) {
            SCOPED_TRACE(scene);
            Open(scene);
            AdsService()->ShowBanner();
            engine.RunSeconds(0.3);
            checkAds();
            if (testing::Test::HasFatalFailure()) return;
            for (const std::string& fault : EdgeFaults()) ADD_FAILURE() << "edges: " << fault;
            ShowToast();
            for (const std::string& fault : Faults(nullptr)) ADD_FAILURE() << "screen: " << fault;
            for (GameObject* panel : Panels()) {
                SCOPED_TRACE(panel->Path());
                ASSERT_TRUE(panel->IsAlive());
                for (const std::string& fault : FaultsWithPanel(panel)) ADD_FAILURE() << fault;
            }
        }
    }

    Engine engine;
    bool withAds = true;
};

// The overlap check on each height a phone's screen gives the canvas.
class ScreenLayout : public GameOnScreen, public testing::WithParamInterface<float> {
protected:
    void SetUp() override { StartGame(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Heights, ScreenLayout, testing::Values(1920.0f, 2340.0f, 2520.0f),
                         [](const testing::TestParamInfo<float>& info) { return std::to_string(int(info.param)); });

TEST_P(ScreenLayout, NoControlIsCoveredOnAnyScreenOrPanelWithAdsAndAToastUp) {
    CheckEveryScreenAndPanel([this] {
        ASSERT_TRUE(Ad("AdBanner") && Ad("AdBanner")->activeInHierarchy()) << "the banner is filled and shown";
    });
}

// The same screens and panels as the players' web page shows them, with no ad network: no ad view, and nothing
// covers a control.
class ScreenLayoutWithoutAds : public GameOnScreen, public testing::WithParamInterface<float> {
protected:
    void SetUp() override { StartGame(GetParam(), AdNetworkUse::None); }
};

INSTANTIATE_TEST_SUITE_P(Heights, ScreenLayoutWithoutAds, testing::Values(1920.0f, 2340.0f, 2520.0f),
                         [](const testing::TestParamInfo<float>& info) { return std::to_string(int(info.param)); });

TEST_P(ScreenLayoutWithoutAds, NoControlIsCoveredOnAnyScreenOrPanelWithAToastUp) {
    CheckEveryScreenAndPanel([this] { EXPECT_FALSE(engine.persistentRoot()->Child("AdNetwork")) << "no ad view"; });
}

// With no banner the endless grid still reaches down to the keyboard, which stands on the bottom edge.
TEST_P(ScreenLayoutWithoutAds, TheEndlessGridReachesTheKeyboardOnTheBottomEdge) {
    Open(kEndlessSceneName);
    engine.Frame();
    GameObject* view = engine.sceneRoot()->Find("RowsView");
    GameObject* keys = engine.sceneRoot()->Find("Keyboard");
    ASSERT_TRUE(view && keys);
    const Box grid = BoxOf(view), keyboard = BoxOf(keys), canvas = BoxOf(engine.sceneRoot());
    EXPECT_GE(grid.lo.y - keyboard.hi.y, 0) << "above the keyboard";
    EXPECT_LE(grid.lo.y - keyboard.hi.y, 40) << "close above the keyboard";
    EXPECT_LE(keyboard.lo.y - canvas.lo.y, kKeyboardReach) << "on the bottom edge";
}

TEST_P(ScreenLayoutWithoutAds, TheStatisticsLengthsTakeTheBannersRoomOnTheBottomEdge) {
    // Where a banner may show, the lengths stand 230 units up, over its room; without one, that much lower.
    constexpr float kOverTheBanner = 230;
    Open(kStatisticsSceneName);
    engine.Frame();
    GameObject* lengths = engine.sceneRoot()->Find("Lengths");
    ASSERT_TRUE(lengths);
    const Box row = BoxOf(lengths), canvas = BoxOf(engine.sceneRoot());
    EXPECT_NEAR(row.lo.y - canvas.lo.y, kOverTheBanner - kBannerCanvasSize.y, kTouch) << Describe(row);
    for (const std::string& fault : EdgeFaults()) ADD_FAILURE() << "edges: " << fault;
}

// The consent popup over the menu, with the banner up and a toast: first the agreement, then the panel after
// declining.
TEST_P(ScreenLayout, TheConsentPopupKeepsItsButtonsClear) {
    Open(kMainMenuSceneName);
    AdsService()->ShowBanner();
    engine.RunSeconds(0.3);
    GameObject* popup = engine.Instantiate(kConsentPopupTemplate, engine.sceneRoot());
    ASSERT_NE(popup, nullptr);
    engine.Frame();
    auto* consent = popup->GetComponent<ConsentPopup>();
    ASSERT_NE(consent, nullptr);
    for (const char* step : {"agree", "declined"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "declined") consent->DontAgreeToTermsPressed();
        ShowToast();
        const std::vector<std::string> faults = Faults(popup);
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        EXPECT_EQ(BoxOf(popup).hi.y - BoxOf(popup).lo.y, GetParam()) << "the dimming covers the canvas";
    }
}

// A full-screen ad covers the whole canvas, whatever its height, with its close button in reach in the corner.
TEST_P(ScreenLayout, FullScreenAdsCoverTheCanvas) {
    Open(kMainMenuSceneName);
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "interstitial" : "rewarded");
        if (kind == 0)
            AdsService()->ShowInterstitialWithoutConditions("layout");
        else
            AdsService()->ShowRewardedAd([] {});
        engine.RunSeconds(1.5);  // shown after the game's short delay
        GameObject* ad = Ad("AdFullscreen");
        ASSERT_TRUE(ad && ad->activeInHierarchy());
        const Box canvas = BoxOf(engine.sceneRoot()), box = BoxOf(ad);
        EXPECT_TRUE(box.Inside(canvas) && canvas.Inside(box)) << Describe(box) << " on " << Describe(canvas);
        GameObject* close = ad->Find("AdCloseButton");
        ASSERT_NE(close, nullptr);
        const Box corner = BoxOf(close);
        EXPECT_TRUE(corner.Inside(canvas)) << Describe(corner);
        EXPECT_LT(canvas.hi.y - corner.hi.y, 200) << "in the upper corner: " << Describe(corner);
        engine.RunSeconds(11);  // past the countdown
        close->GetComponent<Button>()->onClick.Invoke();
        engine.RunSeconds(1);
        ASSERT_FALSE(Ad("AdFullscreen")) << "closed";
    }
}

// The endless grid hangs under the top bar and reaches down to the keyboard whatever the canvas's height: a taller
// screen shows more of its rows.
TEST_P(ScreenLayout, TheEndlessGridTakesTheHeightBetweenTheTopBarAndTheKeyboard) {
    Open(kEndlessSceneName);
    engine.Frame();
    GameObject* view = engine.sceneRoot()->Find("RowsView");
    GameObject* bar = engine.sceneRoot()->Find("TopBar");
    GameObject* keys = engine.sceneRoot()->Find("Keyboard");
    ASSERT_TRUE(view && bar && keys);
    const Box grid = BoxOf(view), top = BoxOf(bar), keyboard = BoxOf(keys);
    EXPECT_GE(top.lo.y - grid.hi.y, 0) << "under the top bar";
    EXPECT_LE(top.lo.y - grid.hi.y, 150) << "close under the top bar";
    EXPECT_GE(grid.lo.y - keyboard.hi.y, 0) << "above the keyboard";
    EXPECT_LE(grid.lo.y - keyboard.hi.y, 40) << "close above the keyboard";
    constexpr float kRowPitch = 150;  // a tile and the gap under it
    EXPECT_GE(int((grid.hi.y - grid.lo.y + 10) / kRowPitch), 6 + int((GetParam() - kCanvasMinHeight) / kRowPitch))
        << "rows in view on a canvas " << GetParam() << " high";
}

// A finished day reopened shows its strip of buttons over the top of the grid, won or lost.
TEST_P(ScreenLayout, NoControlIsCoveredOnAReopenedDay) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const Date day = engine.dates().Today();
        GameResult r;
        r.word = "crane";
        for (const char* row : {"slate", "brick", "lemon", "melon", "stone", won ? "crane" : "sheet"})
            r.rows.push_back(ScoreRow(row, "crane"));
        r.won = won;
        r.played = day;
        engine.prefs().DeleteKey(ResultKey(day, 5));
        ASSERT_TRUE(StoreResult(engine.prefs(), day, 5, r, nullptr));
        engine.prefs().SetInt(GeneratePrefKey(day, "progress", 5),
                              static_cast<int>(won ? ProgressStatus::Completed : ProgressStatus::Failed));
        Open(kDailyGameSceneName);
        GameObject* strip = engine.sceneRoot()->Find("finishedDay");
        ASSERT_TRUE(strip && strip->activeInHierarchy());
        AdsService()->ShowBanner();
        engine.RunSeconds(0.3);
        ShowToast();
        for (const std::string& fault : Faults(nullptr)) ADD_FAILURE() << "reopened day: " << fault;
        // Every button the strip may show, the word and its meaning too.
        for (const std::string& fault : FaultsWithPanel(strip)) ADD_FAILURE() << fault;
    }
}

}  // namespace

namespace {

// The how-to-play card of every board shows its sample letters as the board shows its own: in capitals.
TEST_F(GameOnScreen, HowToPlaySamplesShowCapitalLetters) {
    for (const char* scene : {kDailyGameSceneName, kEndlessSceneName, kLevelsSceneName}) {
        SCOPED_TRACE(scene);
        Open(scene);
        GameObject* card = engine.sceneRoot()->Find("instructionPanel");
        ASSERT_NE(card, nullptr);
        std::string letters;
        for (int i = 0; i < 3; ++i) {
            GameObject* letter = card->Find("Legend_" + std::to_string(i) + "/Sample/Letter");
            ASSERT_NE(letter, nullptr);
            letters += letter->GetComponent<Text>()->text;
        }
        EXPECT_EQ(letters, "WOR");
    }
}

}  // namespace

namespace {

// The settings panel is a tidy list: its rows follow one another with no band of nothing between them, each
// explanation stands right under its own switch, in line with the caption above it, and the card ends with its
// last row.
TEST_F(GameOnScreen, SettingsExplanationsStandUnderTheirSwitches) {
    constexpr float kMostBetweenRows = 24;
    Open(kMainMenuSceneName);
    GameObject* layer = engine.sceneRoot()->Find("SettingsPanel");
    ASSERT_NE(layer, nullptr);
    layer->GetComponent<SettingsPanel>()->Open();
    engine.Frame();
    GameObject* card = layer->Child("Card");
    ASSERT_NE(card, nullptr);
    std::vector<Box> rows;
    std::set<std::string> explained;
    for (const auto& child : card->children()) {
        GameObject* row = child.get();
        if (!row->Child("Caption")) continue;
        SCOPED_TRACE(row->name);
        rows.push_back(BoxOf(row));
        GameObject* explanation = row->Child("Explanation");
        if (!explanation) continue;
        explained.insert(row->name);
        const Button* control = row->GetComponentInChildren<Button>();
        ASSERT_NE(control, nullptr);
        const Box under = BoxOf(explanation), toggle = BoxOf(control->gameObject()),
                  caption = BoxOf(row->Child("Caption"));
        EXPECT_LE(under.hi.y, toggle.lo.y + kTouch) << "under its switch";
        EXPECT_LE(toggle.lo.y - under.hi.y, kMostBetweenRows + kTextRoom) << "right under it";
        EXPECT_NEAR(under.lo.x, caption.lo.x, kTouch) << "in line with its caption";
    }
    for (std::string_view key : {kHardModeSettingKey, kReduceMotionSettingKey})
        EXPECT_TRUE(explained.count(std::string(key) + "Row")) << key << " says what it does";
    ASSERT_GE(rows.size(), 6u);
    std::sort(rows.begin(), rows.end(), [](const Box& a, const Box& b) { return a.hi.y > b.hi.y; });
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].lo.y - rows[i].hi.y, kMostBetweenRows) << "between rows " << i - 1 << " and " << i;
    EXPECT_LE(rows.back().lo.y - BoxOf(card).lo.y, 2 * kMostBetweenRows) << "the card ends with its last row";
}

}  // namespace

namespace {

// The cards a board shows over its game, and the scene of each.
enum class CardKind { Win, Fail, Hint };
struct BoardCard {
    const char* scene;
    const char* card;
    CardKind kind;  // a win card shows with the medium rectangle
};
constexpr BoardCard kBoardCards[] = {
    {kDailyGameSceneName, "completeImage", CardKind::Win}, {kDailyGameSceneName, "failImage", CardKind::Fail},
    {kDailyGameSceneName, "hintPanel", CardKind::Hint},    {kEndlessSceneName, "completeImage", CardKind::Win},
    {kEndlessSceneName, "hintPanel", CardKind::Hint},      {kLevelsSceneName, "completeImage", CardKind::Win},
    {kLevelsSceneName, "failPanel", CardKind::Fail},       {kLevelsSceneName, "hintPanel", CardKind::Hint},
};

// The tallest band of a card that holds nothing: the card between what it draws, from its top edge to its
// bottom edge.
constexpr float kMostEmptyBand = 140;

class CardLayout : public GameOnScreen {
protected:
    // Opens `c`'s scene and has its board show the card (a win card with the medium rectangle it asks for), then
    // everything the card may show, with a long meaning.
    GameObject* ShowCard(const BoardCard& c) {
        Open(c.scene);
        GameObject* card = engine.sceneRoot()->Find(c.card);
        WordBoard* board = engine.sceneRoot()->GetComponentInChildren<WordBoard>();
        if (!card || !board) return nullptr;
        if (c.kind == CardKind::Win) board->WinGame();
        if (c.kind == CardKind::Fail) board->FailGame();
        if (c.kind == CardKind::Hint) board->ShowHint();
        engine.RunSeconds(2);  // the card popped up
        // A full-screen ad that comes with a win is watched and closed first.
        if (GameObject* ad = Ad("AdFullscreen")) {
            engine.RunSeconds(11);
            if (GameObject* close = ad->Find("AdCloseButton")) close->GetComponent<Button>()->onClick.Invoke();
            engine.RunSeconds(1);
        }
        ForEach(card, [](GameObject* obj) { obj->SetActive(true); });
        for (Text* label : card->GetComponentsInChildren<Text>(true))
            if (label->gameObject()->name == "WordMeaning") kit::ShowMeaningText(label, std::string(kLongMeaning));
        engine.RunSeconds(0.3);
        return card;
    }
    GameObject* ShownMRec() {
        GameObject* mrec = Ad("AdMRec");
        return mrec && mrec->activeInHierarchy() ? mrec : nullptr;
    }
    // The boxes of what `card` draws (its own shape left out), and the medium rectangle's when it shows.
    std::vector<Box> DrawnOn(const GameObject* card) {
        std::vector<Box> drawn;
        for (const DrawItem& item : BuildDrawList(engine).items) {
            if (item.object == card || !IsUnder(item.object, card) || item.color.a < 0.05f) continue;
            if (item.kind == DrawItem::Kind::Label && item.text.empty()) continue;
            drawn.push_back(item.kind == DrawItem::Kind::Label ? TextBox(item) : BoxOf(item.corners));
        }
        if (const GameObject* mrec = ShownMRec()) drawn.push_back(BoxOf(mrec));
        return drawn;
    }
    // The tallest band across `card` that nothing of `drawn` reaches into.
    static float TallestEmptyBand(const Box& card, std::vector<Box> drawn) {
        std::sort(drawn.begin(), drawn.end(), [](const Box& a, const Box& b) { return a.hi.y > b.hi.y; });
        float reached = card.hi.y, tallest = 0;
        for (const Box& b : drawn) {
            tallest = std::max(tallest, reached - b.hi.y);
            reached = std::min(reached, b.lo.y);
        }
        return std::max(tallest, reached - card.lo.y);
    }
    // Where no medium rectangle shows over a card, nothing of the card stands in for one: no box of the ad's size
    // and no word saying an ad belongs there.
    void ExpectNoAdStandIn(const GameObject* card) {
        for (const DrawItem& item : BuildDrawList(engine).items) {
            if (item.object == card || !IsUnder(item.object, card) || item.color.a < 0.05f) continue;
            const Box box = BoxOf(item.corners);
            if (item.kind == DrawItem::Kind::Image)
                EXPECT_FALSE(std::abs(box.hi.x - box.lo.x - kMRecCanvasSize.x) < 1 &&
                             std::abs(box.hi.y - box.lo.y - kMRecCanvasSize.y) < 1)
                    << item.object->Path() << " " << Describe(box) << " is an empty ad-sized box";
            else
                EXPECT_EQ(item.text.find("Advertisement"), std::string::npos) << item.object->Path();
        }
    }
    // The card's buttons: all of one size, standing in rows a gap apart, each row's buttons level and a gap apart
    // across, centred, and well inside the card's sides.
    void ExpectButtonsInEvenRows(const GameObject* card) {
        constexpr float kLeastSideMargin = 60;
        std::vector<Box> buttons;
        for (Button* b : card->GetComponentsInChildren<Button>(false))
            if (b->gameObject() != card && b->gameObject()->activeInHierarchy())
                buttons.push_back(BoxOf(b->gameObject()));
        ASSERT_GE(buttons.size(), 2u);
        const Box box = BoxOf(card);
        const Vec2 size = buttons[0].hi - buttons[0].lo;
        std::map<int, std::vector<Box>> rows;  // by the row's lower edge
        for (const Box& b : buttons) {
            EXPECT_NEAR(b.hi.x - b.lo.x, size.x, kTouch) << Describe(b) << " is as wide as the others";
            EXPECT_NEAR(b.hi.y - b.lo.y, size.y, kTouch) << Describe(b) << " is as tall as the others";
            EXPECT_GE(b.lo.x - box.lo.x, kLeastSideMargin) << Describe(b) << " keeps off the card's left side";
            EXPECT_GE(box.hi.x - b.hi.x, kLeastSideMargin) << Describe(b) << " keeps off the card's right side";
            rows[int(std::lround(b.lo.y))].push_back(b);
        }
        std::vector<float> gaps;  // across and up: one gap everywhere
        float below = -1;
        for (auto& [bottom, row] : rows) {
            std::sort(row.begin(), row.end(), [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
            EXPECT_NEAR(row.front().lo.x - box.lo.x, box.hi.x - row.back().hi.x, 1)
                << "the row at " << bottom << " is centred";
            for (size_t i = 1; i < row.size(); ++i) gaps.push_back(row[i].lo.x - row[i - 1].hi.x);
            if (below >= 0) gaps.push_back(float(bottom) - below);
            below = row.front().hi.y;
        }
        for (float gap : gaps) {
            EXPECT_NEAR(gap, gaps.front(), 1) << "the buttons stand one gap apart";
            EXPECT_GE(gap, kLeastHit.y - size.y - kTouch) << "their hit areas stay clear";
        }
    }
    void CheckEveryCard(AdNetworkUse use) {
        for (const float height : {1920.0f, 2340.0f, 2520.0f}) {
            SCOPED_TRACE(height);
            engine.SetCanvasHeight(height);
            for (const BoardCard& c : kBoardCards) {
                SCOPED_TRACE(std::string(c.scene) + " " + c.card);
                // The card as it shows: a win card under its ad where one can show.
                GameObject* card = ShowCard(c);
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(ShownMRec() != nullptr, use == AdNetworkUse::Network && c.kind == CardKind::Win);
                const Box box = BoxOf(card);
                EXPECT_LE(TallestEmptyBand(box, DrawnOn(card)), kMostEmptyBand) << Describe(box);
                if (c.kind != CardKind::Hint) ExpectButtonsInEvenRows(card);
                // The medium rectangle not (yet) there: its room stays plain card.
                AdsService()->HideMRec();
                engine.Frame();
                ExpectNoAdStandIn(card);
            }
        }
    }
};

class CardLayoutWithoutAds : public CardLayout {
protected:
    void SetUp() override { StartGame(kCanvasMinHeight, AdNetworkUse::None); }
};

TEST_F(CardLayout, ResultAndHintCardsStandTheirButtonsInEvenRowsAndLeaveNoEmptyBand) {
    CheckEveryCard(AdNetworkUse::Network);
}

TEST_F(CardLayoutWithoutAds, ResultAndHintCardsLayOutWithoutTheAdsRoom) { CheckEveryCard(AdNetworkUse::None); }

// The win and fail cards of one board put the same buttons in the same places.
TEST_F(CardLayout, TheWinAndFailCardsStandTheSameButtonsAlike) {
    for (const auto& [scene, win, fail] : {std::tuple{kDailyGameSceneName, "completeImage", "failImage"},
                                           std::tuple{kLevelsSceneName, "completeImage", "failPanel"}}) {
        SCOPED_TRACE(scene);
        std::map<std::string, Box> at[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* card = ShowCard({scene, i == 0 ? win : fail, i == 0 ? CardKind::Win : CardKind::Fail});
            ASSERT_NE(card, nullptr);
            const Box box = BoxOf(card);
            for (Button* b : card->GetComponentsInChildren<Button>(false)) {
                const Box own = BoxOf(b->gameObject());
                // From the card's bottom edge, where both cards stand their buttons.
                at[i][b->gameObject()->name] = {own.lo - Vec2{box.lo.x, box.lo.y}, own.hi - Vec2{box.lo.x, box.lo.y}};
            }
            card->SetActive(false);
        }
        int shared = 0;
        for (const auto& [name, place] : at[0]) {
            auto other = at[1].find(name);
            if (other == at[1].end()) continue;
            ++shared;
            EXPECT_NEAR(place.lo.x, other->second.lo.x, kTouch) << name;
            EXPECT_NEAR(place.lo.y, other->second.lo.y, kTouch) << name;
            EXPECT_NEAR(place.hi.x, other->second.hi.x, kTouch) << name;
            EXPECT_NEAR(place.hi.y, other->second.hi.y, kTouch) << name;
        }
        EXPECT_GE(shared, 3) << "the way back, Share and Stats";
    }
}

}  // namespace
