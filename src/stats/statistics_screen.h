#pragma once
// The statistics screen: the daily games played and won, the win percentage, the current and best streak and the
// guess distribution, for one word length or all of them together, worked out from the stored results; and the
// endless and level modes' totals. Its back button returns to the scene that opened it.

#include <array>
#include <vector>

#include "core/look.h"
#include "core/record.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class StatisticsScreen : public Behaviour {
public:
    /// The length buttons: all lengths together first, then 4 to 7 letters.
    std::vector<Ref<Button>> lengthButtons;
    /// The numbers of the chosen length.
    Ref<Text> Played, WinPercent, CurrentStreak, BestStreak;
    /// The distribution's bars (rows 1 to 6), each with the count it shows, and the bar of the games won after a
    /// revive.
    std::array<Ref<Image>, kDailyRows> bars;
    std::array<Ref<Text>, kDailyRows> barCounts;
    Ref<Image> revivedBar;
    Ref<Text> revivedCount;
    /// The totals of the endless and level modes.
    Ref<Text> EndlessWords, LevelReached;
    /// Looks: a bar, the latest game's bar, the chosen length button and the others (image, caption).
    Paint barColor = Color::Black();
    Paint latestBarColor = Color::Black();
    Paint chosenColor = Color::Black(), chosenTextColor = Color::White();
    Paint otherColor = Color::White(), otherTextColor = Color::Black();
    /// The width of an empty bar and of the longest one, in canvas units.
    float shortestBar = 70;
    float longestBar = 800;

    /// The word length shown (kAllLengths: every length).
    int length() const { return length_; }
    /// What is shown now.
    const Statistics& shown() const { return shown_; }

    /// Shows the statistics of `length` (kAllLengths or 4 to 7).
    void ShowLength(int length);
    /// Back to the scene that opened the screen, as it was opened (the main menu when it is not known).
    void Back();
    /// Where Back goes; the scene builder sets it from the way the screen was opened.
    SceneReturn returnTo;

    const char* TypeName() const override { return "StatisticsScreen"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    int length_ = kAllLengths;
    Statistics shown_;
};

}  // namespace glimra
