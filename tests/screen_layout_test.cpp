// Every screen of the game, and every panel its builder makes, laid out so that nothing covers a control: shown
// with the banner and the medium rectangle filled by the simulated network and a toast up, no part of an
// interactable control lies under another drawn widget (an ad included), no control overlaps a shown ad, nothing
// is drawn over a shown ad, and every ad lies wholly on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "calendar/calendar_scene.h"
#include "calendar/calendar_screen.h"
#include "calendar/handoff.h"
#include "calendar/year_calendar_scene.h"
#include "core/daily_keys.h"
#include "core/record.h"
#include "daily/daily_scene.h"
#include "endless/endless_scene.h"
#include "levels/levels_scene.h"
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

// The game as the program runs it: every scene registered, the three services on the persistent root, and the
// simulated network filling every ad at once, with consent that does not apply (no popup).
class ScreenLayout : public testing::Test {
protected:
    void SetUp() override {
        SimAdOptions o;
        o.fill = SimAdFill::AlwaysFill;
        o.consent = ConsentDialogState::DoesNotApply;
        o.startSeconds = 0.1;
        o.loadSeconds = 0.1;
        engine.SetAdSdk(MakeSimAdNetwork(engine, o));
        RegisterGameScenes(engine);
        CreatePersistentServices(engine);
        engine.RunSeconds(1);  // the network answers, the formats are set up and the views load
        ASSERT_TRUE(AdsManager::instance);
    }

    void Open(const std::string& scene) {
        if (scene == kDailyGameSceneName) {
            CalendarScreen::selectedWordForDate = "crane";
            engine.prefs().SetInt(kWordLengthKey, 5);
        }
        engine.LoadScene(scene);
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
        AdsManager::instance->ShowMRec();
        ShowToast();
        std::vector<std::string> faults = Faults(panel);
        if (GameObject* mrec = Ad("AdMRec"); !mrec || !mrec->activeInHierarchy())
            faults.push_back("the medium rectangle did not show");
        AdsManager::instance->HideMRec();
        for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->SetActive(it->second);
        engine.Frame();
        return faults;
    }

    void ShowToast() {
        ToastManager::Instance->ShowToast("A toast over the screen", ToastManager::MessageType::Simple);
        engine.RunSeconds(0.6);  // slid in and resting
    }

    Engine engine;
};

TEST_F(ScreenLayout, NoControlIsCoveredOnAnyScreenOrPanelWithAdsAndAToastUp) {
    const char* scenes[] = {kMainMenuSceneName, kCalendarSceneName, kYearCalendarSceneName, kDailyGameSceneName,
                            kEndlessSceneName,  kLevelsSceneName,   kStatisticsSceneName};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        Open(scene);
        AdsManager::instance->ShowBanner();
        engine.RunSeconds(0.3);
        ASSERT_TRUE(Ad("AdBanner") && Ad("AdBanner")->activeInHierarchy()) << "the banner is filled and shown";

        ShowToast();
        for (const std::string& fault : Faults(nullptr)) ADD_FAILURE() << "screen: " << fault;

        const std::vector<GameObject*> panels = Panels();
        for (GameObject* panel : panels) {
            SCOPED_TRACE(panel->Path());
            ASSERT_TRUE(panel->IsAlive());
            const std::vector<std::string> faults = FaultsWithPanel(panel);
            for (const std::string& fault : faults) ADD_FAILURE() << fault;
        }
    }
}

// A finished day reopened shows its strip of buttons over the top of the grid, won or lost.
TEST_F(ScreenLayout, NoControlIsCoveredOnAReopenedDay) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const Date day = CalendarScreen::currentDateTime().date;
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
        AdsManager::instance->ShowBanner();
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
TEST_F(ScreenLayout, HowToPlaySamplesShowCapitalLetters) {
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
