/*
 * Loads the statistics of one word length and writes them into the widgets that the scene builder
 * stored in the public fields. ShowLength does this whole pass: it replaces shown_, then sets
 * figures, bars, mode totals and button colours from it. Start runs it once for the initial
 * length, and a press of a length button runs it again. Back leaves for the scene kept in
 * returnTo.
 */
#include "stats/statistics_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <nlohmann/json.hpp>
#include <string>

#include "core/economy.h"
#include "core/scene_names.h"
#include "platform/dates.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace glimra {

namespace {

// A reference that is not set is passed over, so a missing label doesn't stop the others from
// being filled.
void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

void StatisticsScreen::Start() { ShowLength(length_); }

void StatisticsScreen::ShowLength(int length) {
    assert(length == kAllLengths || (length >= kShortestDailyWord && length <= kLongestDailyWord));
    length_ = length;
    PrefStore& prefs = engine().prefs();
    shown_ = LoadStatistics(prefs, length, engine().dates().Today(), &engine().log());

    SetText(Played, std::to_string(shown_.played));
    SetText(WinPercent, std::to_string(shown_.winPercent));
    SetText(CurrentStreak, std::to_string(shown_.currentStreak));
    SetText(BestStreak, std::to_string(shown_.bestStreak));

    // The 1 keeps the division below from being by zero when there are no wins. Revived wins count
    // too, so their bar never passes the longest width.
    const int most =
        std::max({1, shown_.revivedWins, *std::max_element(shown_.distribution.begin(), shown_.distribution.end())});
    auto showBar = [&](const Ref<Image>& barRef, const Ref<Text>& countLabel, int count, bool latest) {
        if (Image* bar = barRef.get()) {
            // The float factor comes first, so the division is not an integer one. From 116 to 720
            // with `most` 4, one win gives 116 + 604 / 4 = 267, none gives 116 and four give 720.
            bar->transform()->sizeDelta.x = shortestBar + (longestBar - shortestBar) * count / most;
            SetPaint(bar, latest ? latestBarColor : barColor);
        }
        SetText(countLabel, std::to_string(count));
    };
    // latestRows counts from 1. A revived latest game marks only the revived bar, whatever its
    // rows.
    for (int i = 0; i < kDailyRows; ++i)
        showBar(bars[i], barCounts[i], shown_.distribution[i], !shown_.latestRevived && shown_.latestRows == i + 1);
    showBar(revivedBar, revivedCount, shown_.revivedWins, shown_.latestRevived);

    // The mode totals don't depend on the length; a mode without a stored level shows level 1.
    SetText(EndlessWords, fmt::format("Level {} \u00B7 {}", prefs.GetInt(kEndlessLevelKey, 1),
                                      ModeTotalsLine(prefs, kEndlessWordsKey, kEndlessRowsKey)));
    SetText(LevelReached, fmt::format("Level {} \u00B7 {}", prefs.GetInt(kLevelKey, 1),
                                      ModeTotalsLine(prefs, kLevelWordsKey, kLevelRowsKey)));

    for (size_t i = 0; i < lengthButtons.size(); ++i) {
        Button* b = lengthButtons[i].get();
        if (!b) continue;
        // Must match the order in which the buttons were added: index 0 is all lengths, index 1
        // the shortest word.
        const int of = i == 0 ? kAllLengths : kShortestDailyWord + static_cast<int>(i) - 1;
        const bool chosen = of == length_;
        if (auto* image = b->gameObject()->GetComponent<Image>()) SetPaint(image, chosen ? chosenColor : otherColor);
        for (Text* t : b->gameObject()->GetComponentsInChildren<Text>())
            SetPaint(t, chosen ? chosenTextColor : otherTextColor);
    }
}

void StatisticsScreen::Back() {
    const std::string& scene = returnTo.scene;
    // Without a known scene, or with this screen itself as the target, there is nowhere to return
    // to, so the main menu opens.
    if (scene.empty() || scene == kStatisticsSceneName || !engine().HasScene(scene)) {
        engine().LoadScene(kMainMenuSceneName);
        return;
    }
    // The argument goes along so that the scene opens with what it was given before.
    engine().LoadScene(scene, returnTo.argument);
}

void StatisticsScreen::DumpFields(nlohmann::json& out) const {
    out["length"] = length_;
    out["played"] = shown_.played;
    out["won"] = shown_.won;
    out["latestRows"] = shown_.latestRows;
    out["revivedWins"] = shown_.revivedWins;
}

}  // namespace glimra
