/*
 * Builds a year of day buttons under twelve month containers, colours them by stored progress and
 * turns a click into a daily game for that date. One 0-based day-of-year index ties everything
 * together: it is the position in `dateButtons_` and `shownProgress_`, the value each click
 * listener holds and the way to the day's word. Start loads a word list, builds the year and then
 * picks today through the same path as a click. Changing the word length swaps the list and
 * repaints the existing buttons without rebuilding them. Pressing play looks the word up again for
 * the picked day.
 */
#include "calendar/calendar_generator.h"

#include <fmt/format.h>

#include <cassert>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "calendar/calendar.h"
#include "calendar/calendar_dates.h"
#include "calendar/date_button_setup.h"
#include "calendar/start_day.h"
#include "core/accessible_screen.h"
#include "core/daily_keys.h"
#include "core/look.h"
#include "core/word_lists.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/space.h"

namespace glimra {

namespace {

constexpr Color kFutureDate(0.9f, 0.9f, 0.9f, 0.5f);
constexpr float kTodayScale = 1.1f;
constexpr double kSpriteChangeDelay = 2;  // seconds of game time

}  // namespace

void CalendarGenerator::Start() {
    // The order matters: picking today at the end needs both the loaded words and the buttons that
    // carry the pick mark.
    LoadWords(fiveLetterWordFile);
    GenerateFullYearCalendar(currentYear);
    SetCurrentDateWord();

    const Ref<CalendarGenerator> self(this);
    const std::pair<Ref<Button>*, int> lengths[] = {
        {&fourLetterWordButton, 4}, {&fiveLetterWordButton, 5}, {&sixLetterWordButton, 6}, {&sevenLetterWordButton, 7}};
    for (auto [button, length] : lengths) {
        if (Button* b = button->get())
            b->onClick.AddListener([self, chosen = length] {
                if (self) self->ChangeLength(chosen);
            });
    }
}

// The position in the array gives the length: the six-letter file matches at index 2, so 4 + 2 =
// 6. A name that matches none of the four falls back to the current length.
size_t CalendarGenerator::LengthOfFile(const std::string& fileName) const {
    const std::string* files[] = {&fourLetterWordFile, &fiveLetterWordFile, &sixLetterWordFile, &sevenLetterWordFile};
    for (int i = 0; i < 4; ++i)
        if (*files[i] == fileName) return static_cast<size_t>(4 + i);
    return static_cast<size_t>(lengthOfLetters);
}

void CalendarGenerator::LoadWords(const std::string& fileName) {
    words = LoadDayList(fileName, LengthOfFile(fileName));
}

void CalendarGenerator::ChangeLength(int length) {
    const std::string* file = nullptr;
    switch (length) {
        case 4:
            file = &fourLetterWordFile;
            break;
        case 5:
            file = &fiveLetterWordFile;
            break;
        case 6:
            file = &sixLetterWordFile;
            break;
        case 7:
            file = &sevenLetterWordFile;
            break;
        default:
            assert(false && "word lengths are 4 to 7");
            // When asserts are compiled out, an unsupported length leaves the list, the stored
            // setting and the buttons as they were.
            return;
    }
    LoadWords(*file);
    // This must be set before ShowProgress, which builds its preference keys from it.
    lengthOfLetters = length;
    engine().prefs().SetInt(kWordLengthKey, length);
    ShowProgress();
    // The new list has other words, so the pick is made afresh and returns to today.
    SetCurrentDateWord();
}

void CalendarGenerator::ShowProgress() {
    const Date today = engine().dates().Today();
    const PrefStore& prefs = engine().prefs();
    for (size_t i = 0; i < dateButtons_.size(); ++i) {
        Button* button = dateButtons_[i].get();
        // A day whose button could not be created keeps its slot in the list but has nothing to
        // paint.
        if (!button) continue;
        // Index 0 is 1 January. Index 59 is day 60: 1 March in a common year, 29 February in a
        // leap year.
        const Date date = FromDayOfYear(builtYear_, static_cast<int>(i) + 1);
        // Days still to come show as unplayed whatever the store holds for them.
        const auto progress =
            date > today
                ? ProgressStatus::Unplayed
                : static_cast<ProgressStatus>(prefs.GetInt(GeneratePrefKey(date, "progress", lengthOfLetters), 0));
        // Sizes the list on the first pass after a build; the progress kept here is what the
        // spoken day names read.
        if (shownProgress_.size() != dateButtons_.size()) shownProgress_.assign(dateButtons_.size(), {});
        shownProgress_[i] = progress;
        // The month calendar's colours and marks; an unplayed day keeps the button's own look.
        Paint fill = Color::White();
        // `fill` holds a progress colour only when this is true. A stored value outside the known
        // four also ends up as not shown.
        const bool shown = progress != ProgressStatus::Unplayed && Calendar::ProgressPaint(progress, &fill);
        GameObject* obj = button->gameObject();
        if (GameObject* state = obj->Child(kDayStateName)) {
            // Switched off as well as on, so a colour left from another word length disappears.
            state->SetActive(shown);
            if (auto* image = state->GetComponent<Image>(); image && shown) SetPaint(image, fill);
        }
        if (GameObject* mark = obj->Child(kDayMarkName))
            if (auto* label = mark->GetComponent<Text>()) label->text = shown ? Calendar::ProgressMark(progress) : "";
        // The day number in the ink that reads on the progress colours, as on the month calendar.
        if (date <= today)
            if (GameObject* number = obj->Child("Label"))
                if (auto* label = number->GetComponent<Text>()) SetPaint(label, shown ? Role::DayInk : Role::Ink);
    }
    // This runs after the loop, which gives a bare button the ordinary ink; today's button may
    // need the light one instead.
    ShadeTodaysNumber();
}

ProgressStatus CalendarGenerator::ShownProgress(int index) const {
    // An index outside the list reads as unplayed, which also covers calls made before the first
    // ShowProgress.
    return index >= 0 && index < static_cast<int>(shownProgress_.size()) ? shownProgress_[index]
                                                                         : ProgressStatus::Unplayed;
}

void CalendarGenerator::ShadeTodaysNumber() {
    Button* button = CurrentDateButton.get();
    if (!button) return;
    GameObject* obj = button->gameObject();
    // A day with progress wears its progress colour (and that ink) over the button; only the bare button shows
    // today's accent fill, which needs the light ink.
    if (GameObject* state = obj->Child(kDayStateName); state && state->activeSelf()) return;
    auto* image = obj->GetComponent<Image>();
    GameObject* number = obj->Child("Label");
    auto* label = number ? number->GetComponent<Text>() : nullptr;
    if (!image || !label) return;
    // The sprite decides the ink, so this has to be called again after each change of today's
    // sprite.
    SetPaint(label, image->sprite == selectedSprite ? Role::OnAccent : Role::Ink);
}

void CalendarGenerator::GenerateFullYearCalendar(int year) {
    assert(monthParents.size() == 12 && "the year calendar needs twelve month containers");
    ClearCalendar();
    builtYear_ = year;
    dateButtons_.clear();
    const Date today = engine().dates().Today();
    // Runs on across the months, so it is the 0-based day of the year: 1 February gets 31.
    int running = 0;
    const Ref<CalendarGenerator> self(this);

    for (int m = 0; m < 12; ++m) {
        GameObject* container = monthParents[m].get();
        assert(container && "a month container is missing");
        const Date first{year, m + 1, 1};
        // The title sits on the container itself, so it is found before the clearing below and survives it.
        if (Text* title = container->GetComponentInChildren<Text>(true))
            title->text = engine().dates().Format(first, "MMMM yyyy");
        const int startDay = DayOfWeek(first);
        const int days = DaysInMonth(year, m + 1);
        ClearDates(container);

        // The empty slots push the 1st to its weekday, counted from Sunday as 0: a month that
        // starts on a Wednesday gets three.
        for (int i = 0; i < startDay; ++i) {
            GameObject* slot = container->CreateChild("EmptySlot");
            slot->transform()->sizeDelta = {100, 100};
            engine().Awaken(slot);
        }

        for (int day = 1; day <= days; ++day) {
            GameObject* obj = engine().Instantiate(dateButtonTemplate, container);
            if (!obj) {
                // A failed copy still takes a place and a number; otherwise every later button
                // would stand for the wrong date.
                dateButtons_.emplace_back();
                ++running;
                continue;
            }
            if (Text* label = obj->GetComponentInChildren<Text>(true)) label->text = std::to_string(day);
            // The month goes in as the loop's 0 to 11 here, one less than the month in `date`
            // below.
            if (auto* setup = obj->GetComponent<DateButtonSetup>()) setup->WritePlayedKey(year, m, day);
            const Date date{year, m + 1, day};
            Button* button = obj->GetComponent<Button>();
            assert(button && "a date button needs its button");
            dateButtons_.emplace_back(button);
            // Marks start hidden; MarkPick shows the one for the picked day.
            if (GameObject* mark = obj->Child(kPickMarkName)) mark->SetActive(false);
            if (date > today) {
                button->interactable = false;
                if (auto* image = obj->GetComponent<Image>()) image->color = kFutureDate;
            }
            // The index is captured by value because `running` keeps changing after this button is
            // made.
            button->onClick.AddListener([self, index = running] {
                if (self) self->OnDateButtonClick(index);
            });
            // A screen reader hears the date as the button shows it, and which date is picked (its mark shows).
            auto* said = obj->AddComponent<AccessibleLabel>();
            // The progress is looked up each time the name is asked for, so it follows a change of
            // word length, while `open` is fixed now along with the button's interactable flag.
            said->name = [self, date, index = running, open = !(date > today)] {
                return self ? SpokenDayName(date, self->ShownProgress(index), open) : std::string();
            };
            said->chosen = [mark = Ref<GameObject>(obj->Child(kPickMarkName))] { return mark && mark->activeSelf(); };
            if (date == today) {
                // Lay the month out first, so the logged position is where the button will stand.
                ApplyLayouts(container);
                const Vec2 at = WorldCenter(obj);
                engine().log().Info(
                    fmt::format("Today's Button: {0} | Position: ({1:.2f}, {2:.2f}, 0.00)", obj->name, at.x, at.y));
                obj->transform()->localScale = Vec3(kTodayScale);
                // Set before the sprite change, which finds today's button through this reference.
                CurrentDateButton = button;
                ChangeToggleSelectedSprite();
            }
            ++running;
        }
    }
    // Painting waits until every button exists, because the progress list takes its size from the
    // button list.
    ShowProgress();
}

const std::string* CalendarGenerator::WordFor(int dayOfYear) const {
    assert(dayOfYear >= 0);
    // The running index counts 366 days in a leap year, one more than a year's list holds; a short list ends
    // earlier still. Such days, and days whose line was dropped, play the middle word, as on the daily-challenge
    // screen.
    return WordOfDay(words, dayOfYear + 1);
}

void CalendarGenerator::OnDateButtonClick(int dayOfYear) {
    // Valid indexes are 0 to 364, or 365 in a leap year. Checking first keeps a negative index
    // away from the assert in WordFor.
    const bool inYear = dayOfYear >= 0 && dayOfYear < DaysInYear(builtYear_);
    const std::string* word = inYear ? WordFor(dayOfYear) : nullptr;
    // A failed pick only logs: the earlier word, mark and play listener stay in place.
    if (!word) {
        engine().log().Error("Invalid day of year index: " + std::to_string(dayOfYear));
    } else {
        pickedWord = *word;
        engine().log().Info("Selected Word: " + pickedWord);
        if (Button* play = playButton.get()) {
            // Without this, each pick would add another listener and one press of play would start
            // a game for every day picked so far.
            play->onClick.RemoveAllListeners();
            play->onClick.AddListener([self = Ref<CalendarGenerator>(this), dayOfYear] {
                if (self) self->StartPickedDate(dayOfYear);
            });
        }
        MarkPick(dayOfYear);
    }
    // The flag is set only after a delay, so the automatic pick of today in Start does not take
    // away the highlight the build has just applied.
    if (restoresTodaysSprite) ChangeToPreviousSprite();
}

void CalendarGenerator::MarkPick(int dayOfYear) {
    // The old mark goes first, so at most one shows. The reference is then cleared, so a day
    // without a mark child does not leave it pointing at the old one.
    if (GameObject* shown = shownMark_.get()) shown->SetActive(false);
    shownMark_.reset();
    if (dayOfYear < 0 || dayOfYear >= static_cast<int>(dateButtons_.size())) return;
    Button* button = dateButtons_[dayOfYear].get();
    GameObject* mark = button ? button->gameObject()->Child(kPickMarkName) : nullptr;
    if (!mark) return;
    mark->SetActive(true);
    shownMark_ = mark;
}

void CalendarGenerator::StartPickedDate(int dayOfYear) {
    const Date date = FromDayOfYear(builtYear_, dayOfYear + 1);
    // The word is looked up at the press rather than at the pick, so it comes from the list loaded
    // now and goes with the current word length.
    const std::string* word = WordFor(dayOfYear);
    if (!word) {
        // A length button whose list did not load leaves the earlier pick on the button: never start a board
        // with a word of another length, or with none.
        engine().log().Error(fmt::format("No {}-letter daily words to play on {}: the word list did not load.",
                                         lengthOfLetters, Format(date, "yyyy-MM-dd")));
        return;
    }
    if (!StartDailyPick(DailyPick{date, lengthOfLetters, *word}))
        engine().log().Warning("No main menu to open the daily game; loading it directly");
}

void CalendarGenerator::SetCurrentDateWord() {
    const Date today = engine().dates().Today();
    engine().log().Error(DefaultDateText(DateTime{today, 0, 0, 0}) + " Checking Today");
    // DayOfYear counts from 1 and the buttons from 0. Going through the click handler gives today
    // its word, its mark and its play listener in one step.
    OnDateButtonClick(DayOfYear(today) - 1);
}

void CalendarGenerator::ChangeToggleSelectedSprite() {
    Button* button = CurrentDateButton.get();
    Image* image = button ? button->gameObject()->GetComponent<Image>() : nullptr;
    if (!image) return;
    // The old sprite has to be saved before it is replaced, since ChangeToPreviousSprite puts this
    // one back.
    PreviousSprite = image->sprite;
    image->sprite = selectedSprite;
    engine().log().Error("Changing Sprite");
    ShadeTodaysNumber();
    // For these two seconds, picking a day leaves today's highlight alone; after that, the next
    // pick restores the saved sprite.
    Invoke("ChangeBool", kSpriteChangeDelay, [this] { ArmTodaysSpriteRestore(); });
}

void CalendarGenerator::ArmTodaysSpriteRestore() { restoresTodaysSprite = true; }

void CalendarGenerator::ChangeToPreviousSprite() {
    Button* button = CurrentDateButton.get();
    Image* image = button ? button->gameObject()->GetComponent<Image>() : nullptr;
    // A rebuilt year took today's button away with its sprite; there is nothing to give back.
    if (!image) return;
    image->sprite = PreviousSprite;
    engine().log().Error("Converting Sprite to normal");
    // Called after the sprite is back, because the ink is chosen by comparing the current sprite.
    ShadeTodaysNumber();
}

void CalendarGenerator::ClearDates(GameObject* datesParent) {
    if (!datesParent) return;
    // Only children are destroyed, so components on the container itself, such as the month title,
    // survive. Children no longer alive are passed over.
    for (auto& child : datesParent->children())
        if (child->IsAlive()) Destroy(child.get());
}

void CalendarGenerator::ClearCalendar() {
    for (auto& month : monthParents) ClearDates(month.get());
}

void CalendarGenerator::DumpFields(nlohmann::json& out) const {
    out["currentYear"] = currentYear;
    // Reports the number of words, not the list itself.
    out["words"] = words.size();
    out["selectedWordForDate"] = pickedWord;
    out["SpriteChange"] = restoresTodaysSprite;
    out["lengthOfLetters"] = lengthOfLetters;
}

}  // namespace glimra
