/*
 * Plays the part of an ad network without one: it draws labelled test ads in the game's own scene
 * and reports loads, displays, clicks, revenue and rewards to the game's listeners. Requests from
 * the game mostly note some state and put an action in a queue keyed by unscaled time. A driver
 * component on the network's layer calls Tick once per update, which runs the actions that are
 * due, moves the open full-screen ad along, renews shown views and asks the engine for the next
 * frame it needs. Listeners are called only from inside Tick, so a request never answers before it
 * returns. Full-screen ads go through load, ready and show, one on screen at a time, while banner
 * and rectangle views load by themselves once created.
 */
#include "platform/sim/sim_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "platform/back.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

constexpr Color kAdInk = Color::Hex(0xFFFFFF);
constexpr Color kAdMuted = Color::Hex(0xAEB6C6);
constexpr Color kAdSurface = Color::Hex(0x151A26);  // behind a full-screen test ad
constexpr Color kAdCard = Color::Hex(0x2B3245);     // the face of a view's test ad
// With the game's dark look the test ads stand apart from the dark screens: a lighter face, a deeper surface.
constexpr Color kAdSurfaceDark = Color::Hex(0x0B0E14);
constexpr Color kAdCardDark = Color::Hex(0x343D55);
constexpr Color kAdBadge = Color::Hex(0xF2C037);  // the "TEST AD" mark
constexpr Color kAdBadgeInk = Color::Hex(0x1F2430);
constexpr Color kAdClose = Color::Hex(0xEDF0F6);

constexpr Vec2 kBannerSize = kBannerCanvasSize;
constexpr Vec2 kMRecSize = kMRecCanvasSize;

constexpr const char* kNetworkName = "Simulated network";

// Revenue of one impression, US dollars: rough desktop stand-ins, only so reports carry a value.
double RevenueOf(AdFormat format) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // format added later without a value here.
    switch (format) {
        case AdFormat::Interstitial:
            return 0.008;
        case AdFormat::Rewarded:
            return 0.012;
        case AdFormat::AppOpen:
            return 0.006;
        case AdFormat::Banner:
            return 0.0004;
        case AdFormat::MRec:
            return 0.0015;
    }
    return 0;
}

// The words match those ParseSimConsent accepts, so what the log prints can be given back as
// input; change both together.
const char* ConsentName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "applies";
        case ConsentDialogState::DoesNotApply:
            return "not-applies";
        case ConsentDialogState::Unknown:
            return "unknown";
    }
    return "unknown";
}

const char* FillName(SimAdFill fill) {
    switch (fill) {
        case SimAdFill::Off:
            return "off";
        // For the log only: ParseSimAdFill knows the other four words but not this one.
        case SimAdFill::Rate:
            return "fill rate";
        case SimAdFill::AlwaysFill:
            return "always-fill";
        case SimAdFill::NoFill:
            return "no-fill";
        case SimAdFill::FailDisplay:
            return "fail-display";
    }
    return "off";
}

// What a test ad says of the data it was chosen from.
const char* KindOf(bool personalised) { return personalised ? "Personalised" : "Non-personalised"; }

// The title is drawn on full-screen ads and also starts the description InfoFor puts into an ad's
// info.
std::string TitleOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial test ad";
        case AdFormat::Rewarded:
            return "Rewarded test ad";
        case AdFormat::AppOpen:
            return "App-open test ad";
        case AdFormat::Banner:
            return "Banner test ad";
        case AdFormat::MRec:
            return "Medium rectangle test ad";
    }
    return "Test ad";
}

// The yellow "TEST AD" pill that marks every ad of the network.
void AddBadge(GameObject* parent, Vec2 anchor, Vec2 offset) {
    GameObject* badge = Placed(parent, "AdBadge", anchor, {220, 64}, offset);
    // A corner radius of 32 is half the height of 64, which makes the ends full half circles.
    AddImage(badge, MakeRoundedRect("AdBadge", 32), kAdBadge, false);
    GameObject* label = badge->CreateChild("Label");
    label->transform()->Stretch();
    AddText(label, "TEST AD", 36, kAdBadgeInk, true);
}

// Declared ahead because the driver holds a pointer to the network, while the network's
// constructor in turn creates the driver.
class SimAdNetwork;

// Gives the network its frame: everything it does happens from here, on the main thread.
class SimAdDriver : public Behaviour {
public:
    // Not owned. The network sets it right after adding the component, and Update does nothing
    // while it is null.
    SimAdNetwork* network = nullptr;
    const char* TypeName() const override { return "SimAdDriver"; }

protected:
    // Defined after SimAdNetwork, since calling Tick needs the complete class.
    void Update() override;
};

class SimAdNetwork : public AdSdk {
public:
    // The generator takes its seed from the member options_, not from the parameter, which has
    // been moved from by then. This relies on options_ being declared before rng_.
    SimAdNetwork(Engine& engine, SimAdOptions options)
        : engine_(engine), options_(std::move(options)), rng_(options_.seed) {
        GameObject* layer = engine_.persistentRoot()->CreateChild("AdNetwork");
        layer->transform()->Stretch();
        layer->AddComponent<SimAdDriver>()->network = this;
        engine_.Awaken(layer);
        // Held through a Ref, so code that draws asks for the layer again and does nothing if it
        // has been destroyed in the meantime.
        layer_ = layer;
    }

    ~SimAdNetwork() override {
        if (GameObject* layer = layer_.get()) Destroy(layer);
    }

    // The answer goes out once, so a listener added after it is not called any more; add listeners
    // before the start delay has passed.
    void AddInitialisedListener(std::function<void(const SdkConfiguration&)> onInitialised) override {
        initialisedListeners_.push_back(std::move(onInitialised));
    }
    void AddAdListener(AdFormat format, AdListener listener) override {
        listeners_[format].push_back(std::move(listener));
    }
    void SetSdkKey(std::string_view key) override { sdkKey_ = std::string(key); }

    void Initialise() override {
        // The flag is never cleared: a second call neither restarts the delay nor repeats the
        // answer.
        if (initialising_) return;
        initialising_ = true;
        engine_.log().Info(fmt::format("Simulated ad network starting: {}, consent {}, country {}",
                                       FillName(options_.fill), ConsentName(options_.consent), options_.countryCode));
        // Switched off it behaves like a network that cannot be reached: the answer never comes.
        if (options_.fill == SimAdFill::Off) return;
        After(options_.startSeconds, [this] {
            const SdkConfiguration config{options_.consent, options_.countryCode};
            // The loop runs over a copy, because a listener may add another one and so reallocate
            // the original vector.
            const auto listeners = initialisedListeners_;
            for (const auto& fn : listeners)
                if (fn) fn(config);
        });
    }

    // The value is only logged. Whether a test ad calls itself personalised comes from the request
    // given with each load or view call.
    void SetHasUserConsent(bool consent) override {
        engine_.log().Info(fmt::format("Simulated ad network: user consent {}", consent));
    }
    void SetDoNotSell(bool doNotSell) override {
        engine_.log().Info(fmt::format("Simulated ad network: do not sell {}", doNotSell));
    }

    bool IsAdReady(AdFormat format, const std::string& adUnitId) override {
        // Uses find instead of the index operator, so that asking about an unknown unit does not
        // create an entry for it.
        auto it = units_.find({format, adUnitId});
        return IsFullscreen(format) && it != units_.end() && it->second.ready;
    }

    // Starts a load for a full-screen unit and answers with loaded or loadFailed after
    // loadSeconds. While one is under way further calls for the same unit are dropped, along with
    // their request, so the first request decides what the ad says. Initialise need not have been
    // called.
    void LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request) override {
        if (!IsFullscreen(format)) {
            engine_.log().Warning(
                fmt::format("Simulated ad network: {} views load by themselves", AdFormatName(format)));
            return;
        }
        FullscreenUnit& unit = units_[{format, adUnitId}];
        if (unit.loading) return;
        unit.loading = true;
        unit.personalised = request.personalised;
        After(options_.loadSeconds, [this, format, adUnitId] {
            FullscreenUnit& u = units_[{format, adUnitId}];
            // Cleared before the listeners run, so that one of them can call LoadAd again from
            // inside loaded or loadFailed without being turned away as already loading.
            u.loading = false;
            if (Fills()) {
                // Set before the event is sent: a listener that asks IsAdReady from its loaded
                // callback gets true.
                u.ready = true;
                Fire(format, &AdListener::loaded, adUnitId, InfoFor(format, adUnitId));
            } else {
                u.ready = false;
                Fire(format, &AdListener::loadFailed, adUnitId, AdError{AdErrorCode::NoFill, "No fill (simulated)"});
            }
        });
    }

    // Takes the unit's state now but decides the outcome in the network's next update. With one ad
    // ready and two calls in a row, the first call sees it ready and opens it; the second then
    // finds an ad on screen and reports AlreadyShowing, although its own unit was no longer ready
    // either.
    void ShowAd(AdFormat format, const std::string& adUnitId) override {
        if (!IsFullscreen(format)) return;
        FullscreenUnit& unit = units_[{format, adUnitId}];
        const bool wasReady = unit.ready;
        const bool personalised = unit.personalised;
        // This holds for a failed display too: after any of the errors below the unit has to be
        // loaded again.
        unit.ready = false;  // used up at once, as a real SDK does
        // Made once, so that the displayed, revenue, click, reward and hidden events of one
        // full-screen ad carry the same number.
        const AdInfo info = InfoFor(format, adUnitId);
        After(0, [this, format, adUnitId, wasReady, personalised, info] {
            if (showing_.object) {
                Fire(format, &AdListener::displayFailed, adUnitId,
                     AdError{AdErrorCode::AlreadyShowing, "Another ad is showing (simulated)"}, info);
            } else if (!wasReady) {
                Fire(format, &AdListener::displayFailed, adUnitId,
                     AdError{AdErrorCode::NotReady, "No ad is loaded (simulated)"}, info);
            } else if (options_.fill == SimAdFill::FailDisplay) {
                // In this mode loads succeed, because Fills returns true for it, and the failure
                // comes only here. That lets the game's handling of a ready ad that will not open
                // be tried.
                Fire(format, &AdListener::displayFailed, adUnitId,
                     AdError{AdErrorCode::Unspecified, "The ad failed to display (simulated)"}, info);
            } else {
                OpenFullscreen(format, adUnitId, info, personalised);
                Fire(format, &AdListener::displayed, adUnitId, info);
                Fire(format, &AdListener::revenuePaid, adUnitId, info);
            }
        });
    }

    // Builds the view hidden and starts loading at once, whether or not it is ever shown. A
    // repeated call for the same format and unit is ignored, so the first position stays.
    void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position,
                      const AdRequest& request) override {
        if (IsFullscreen(format) || views_.count({format, adUnitId})) return;
        View& view = views_[{format, adUnitId}];
        // BuildView reads these three fields for the size, the click handler and the texts, so
        // they are filled in first.
        view.format = format;
        view.unit = adUnitId;
        view.personalised = request.personalised;
        BuildView(view, position);
        LoadView(format, adUnitId);
    }

    void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color) override {
        // A view that was not created yet is left alone and the colour is not remembered, so
        // CreateAdView has to come first.
        auto it = views_.find({format, adUnitId});
        if (it == views_.end()) return;
        if (Image* bg = it->second.background.get()) bg->color = color;
    }

    void ShowAdView(AdFormat format, const std::string& adUnitId, const AdRequest& request) override {
        auto it = views_.find({format, adUnitId});
        if (it == views_.end()) return;
        View& view = it->second;
        view.personalised = request.personalised;
        // Read before showing changes. Only the step from not visible to visible counts as an
        // impression; showing a visible view again updates its text but leaves its refresh time
        // alone. With no ad loaded yet, the impression waits for LoadView.
        const bool wasVisible = view.showing && view.hasAd;
        view.showing = true;
        if (!wasVisible && view.hasAd) Impression(view);
        Refresh(view);
    }

    void HideAdView(AdFormat format, const std::string& adUnitId) override {
        auto it = views_.find({format, adUnitId});
        if (it == views_.end()) return;
        // The ad stays loaded, so the next ShowAdView brings it back at once and counts a new
        // impression. Tick skips hidden views, so none are counted meanwhile.
        it->second.showing = false;
        Refresh(it->second);
    }

    /// Shows the test ads in the game's dark look or its light one, those on screen at once.
    void SetDark(bool dark) {
        // Remembered as well as applied, since ads built later pick their colours from it in
        // Shade.
        dark_ = dark;
        for (auto& [image, light, darkColor] : shaded_)
            if (Image* i = image.get()) i->color = dark ? darkColor : light;
    }

    // One frame of the network, on unscaled time.
    void Tick() {
        const double now = engine_.time().unscaledTime;
        // Actions due now run in the order they were scheduled; one may schedule more for this same frame.
        bool ran = false;
        // The small tolerance lets an action run in the frame requested for it even if rounding
        // puts the clock a hair before its time.
        while (!due_.empty() && due_.begin()->first <= now + 1e-9) {
            auto fn = std::move(due_.begin()->second);
            // Taken out of the queue before it is called, because the action may itself add
            // entries, also ones due at this same time.
            due_.erase(due_.begin());
            fn();
            ran = true;
        }
        // What the game does with a callback shows from the next frame on.
        if (ran) engine_.RequestFrameAtUnscaled(now);
        UpdateFullscreen(now);
        // Listeners may create views during this loop: inserting into a map keeps its iterators
        // valid, and entries are never erased.
        for (auto& [unit, view] : views_) {
            // A late frame gives one refresh, not one for each interval missed, because Impression
            // counts the next interval from now. With an interval of 30 seconds and a gap of 95,
            // one paid impression is reported.
            if (view.showing && view.hasAd && now >= view.refreshAt) {
                // A shown view swaps in a fresh ad now and then, and each one is a paid impression.
                Fire(view.format, &AdListener::loaded, view.unit, InfoFor(view.format, view.unit));
                Impression(view);
                // Impression has just queued the revenue event, and the loop over due actions is
                // already over for this update, so another frame is needed to deliver it.
                engine_.RequestFrameAtUnscaled(now);
            }
            if (view.showing && view.hasAd) engine_.RequestFrameAtUnscaled(view.refreshAt);
        }
        // Comes after the steps above because their listeners may have queued more; the first key
        // in the multimap is the earliest time.
        if (!due_.empty()) engine_.RequestFrameAtUnscaled(due_.begin()->first);
        // A full-screen ad's count moves on each whole second left, and it finishes at its end.
        if (showing_.object && !showing_.finished) {
            // With the end at 10 and now at 7.4, 2.6 seconds round up to 3, and the frame is asked
            // for at 10 - 2 = 8, exactly when the text goes from 3 to 2. At 8 the tolerance keeps
            // the result at 2, so the next request is for 9.
            const double left = std::ceil(showing_.endsAt - now - 1e-9);
            engine_.RequestFrameAtUnscaled(std::min(showing_.endsAt, showing_.endsAt - (left - 1)));
        }
        // What the network draws stays above everything the game adds to the persistent root later.
        if (GameObject* layer = layer_.get()) {
            // Moves the layer only when something else has become the last child, so the order is
            // not touched on every update.
            const auto& siblings = layer->parent()->children();
            if (!siblings.empty() && siblings.back().get() != layer) layer->SetAsLastSibling();
        }
    }

private:
    using Unit = std::pair<AdFormat, std::string>;
    // Ready and loading are independent: a new load may run while an earlier ad waits to be shown,
    // and its answer then decides whether the unit is ready.
    struct FullscreenUnit {
        bool ready = false;
        bool loading = false;
        bool personalised = false;  // as the last load asked
    };
    // The view is on screen only while both showing (the game's wish) and hasAd (the network's
    // answer) are true. Once hasAd is true it stays so.
    struct View {
        AdFormat format = AdFormat::Banner;
        std::string unit;
        bool showing = false;
        bool hasAd = false;
        bool personalised = false;  // as the last request asked
        // In unscaled seconds, and meaningful only after Impression has set it; Tick reads it only
        // for a visible view.
        double refreshAt = 0;
        Ref<GameObject> object;
        Ref<Image> background;
        Ref<Text> kind;  // says whether the ad is personalised
    };
    // The one full-screen ad on screen. A null object means there is none, and assigning a fresh
    // Showing is how the slot is emptied.
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        AdInfo info;
        Ref<GameObject> object;
        Ref<Text> countdown;
        double endsAt = 0;
        bool finished = false;
    };

    // Queues fn for the first update at or after that time, so even a delay of 0 does not call it
    // here. A multimap keeps entries with equal keys in the order they were inserted, which
    // preserves the order of events queued in one frame.
    void After(double seconds, std::function<void()> fn) {
        due_.emplace(engine_.time().unscaledTime + seconds, std::move(fn));
    }

    bool Fills() {
        switch (options_.fill) {
            case SimAdFill::AlwaysFill:
            case SimAdFill::FailDisplay:
                return true;
            case SimAdFill::NoFill:
            case SimAdFill::Off:
                return false;
            case SimAdFill::Rate:
                // The draw is at least 0 and below 1, so a rate of 0 never fills and a rate of 1
                // does every time. A number is drawn only in this mode; the same seed and the same
                // order of loads give the same results.
                return std::uniform_real_distribution<double>(0, 1)(rng_) < options_.fillRate;
        }
        return false;
    }

    AdInfo InfoFor(AdFormat format, const std::string& unit) {
        // Counts calls, not ads: a view's first loaded event may carry #1 and the revenue for the
        // same ad #2. Call it once and pass the result on where events should share a number.
        ++served_;
        return AdInfo{kNetworkName, RevenueOf(format),
                      fmt::format("{} #{} for {}", TitleOf(format), served_, unit.empty() ? "(no unit)" : unit)};
    }

    // Runs the format's listeners in the order added; one added meanwhile first hears the next event.
    template <class Member, class... Args>
    void Fire(AdFormat format, Member member, const Args&... args) {
        // The index operator gives an empty list for a format nobody listens to, and the copy
        // keeps the loop valid if a listener adds another. Callbacks a listener left unset are
        // skipped.
        const std::vector<AdListener> listeners = listeners_[format];
        for (const AdListener& l : listeners)
            if (l.*member) (l.*member)(args...);
    }

    // Starts the wait for the next refresh and queues the revenue event. The info is made now,
    // while the queued action holds its own copies of format and unit.
    void Impression(View& view) {
        view.refreshAt = engine_.time().unscaledTime + options_.viewRefreshSeconds;
        After(0, [this, format = view.format, unit = view.unit, info = InfoFor(view.format, view.unit)] {
            Fire(format, &AdListener::revenuePaid, unit, info);
        });
    }

    // Tries to fill the view after loadSeconds and, on a no-fill, queues itself again with the
    // same delay. After a fill it stops; from then on Tick renews the ad.
    void LoadView(AdFormat format, const std::string& unit) {
        After(options_.loadSeconds, [this, format, unit] {
            View& view = views_[{format, unit}];
            if (Fills()) {
                const bool wasVisible = view.showing && view.hasAd;
                view.hasAd = true;
                Fire(format, &AdListener::loaded, unit, InfoFor(format, unit));
                if (view.showing && !wasVisible) Impression(view);
                Refresh(view);
            } else {
                Fire(format, &AdListener::loadFailed, unit, AdError{AdErrorCode::NoFill, "No fill (simulated)"});
                LoadView(format, unit);  // views keep trying by themselves
            }
        });
    }

    // The one place that turns the view's state into what is seen; call it after changing showing,
    // hasAd or personalised. It does nothing for a view whose objects are gone.
    void Refresh(View& view) {
        if (GameObject* obj = view.object.get()) obj->SetActive(view.showing && view.hasAd);
        if (Text* kind = view.kind.get()) kind->text = KindOf(view.personalised);
    }

    void BuildView(View& view, AdViewPosition position) {
        GameObject* layer = layer_.get();
        if (!layer) return;
        const bool banner = view.format == AdFormat::Banner;
        const Vec2 size = banner ? kBannerSize : kMRecSize;
        GameObject* obj = layer->CreateChild(banner ? "AdBanner" : "AdMRec");
        obj->transform()->Place(position == AdViewPosition::BottomCenter ? Vec2{0.5f, 0} : Vec2{0.5f, 0.5f}, size);
        obj->SetActive(false);
        // Black until the game picks a colour through SetAdViewBackgroundColor.
        view.background = AddImage(obj, MakeRoundedRect(obj->name, 0), Color::Black(), true);
        auto* button = obj->AddComponent<Button>();
        // Format and unit are captured by value, so the handler does not depend on the View. Each
        // click gets an info of its own.
        button->onClick.AddListener(
            [this, format = view.format, unit = view.unit] { Clicked(format, unit, InfoFor(format, unit)); });

        // The face is smaller than the view by 40 by 32 units and centred, which leaves a border
        // of 20 at the sides and 16 above and below where the background colour shows.
        GameObject* face = Placed(obj, "AdBody", {0.5f, 0.5f}, size - Vec2{40, 32});
        Shade(AddImage(face, MakeRoundedRect("AdBody", banner ? 20 : 36), kAdCard, false), kAdCard, kAdCardDark);
        if (banner) {
            AddBadge(face, {0, 0.5f}, {140, 0});
            GameObject* title = Placed(face, "AdTitle", {0.5f, 0.5f}, {640, 60}, {110, 18});
            AddText(title, "Simulated banner", 44, kAdInk, true);
            view.kind = AddText(Placed(face, "AdKind", {0.5f, 0.5f}, {640, 44}, {110, -32}), "", 30, kAdMuted, false);
        } else {
            AddBadge(face, {0.5f, 1}, {0, -90});
            GameObject* title = Placed(face, "AdTitle", {0.5f, 0.5f}, {760, 100}, {0, 40});
            AddText(title, "Simulated medium rectangle", 52, kAdInk, true);
            GameObject* note = Placed(face, "AdNote", {0.5f, 0.5f}, {760, 70}, {0, -60});
            AddText(note, view.unit.empty() ? "(no unit)" : view.unit, 36, kAdMuted, false);
            view.kind = AddText(Placed(face, "AdKind", {0.5f, 0.5f}, {760, 60}, {0, -130}), "", 36, kAdMuted, false);
        }
        view.kind->text = KindOf(view.personalised);
        // Done once the children and their texts are in place, so the components wake up fully set
        // up.
        engine_.Awaken(obj);
        view.object = obj;
    }

    // A click reaches the game from the network's next update, like every other event.
    void Clicked(AdFormat format, const std::string& unit, const AdInfo& info) {
        engine_.log().Info(fmt::format("Simulated ad network: {} ad clicked", AdFormatName(format)));
        After(0, [this, format, unit, info] { Fire(format, &AdListener::clicked, unit, info); });
    }

    void OpenFullscreen(AdFormat format, const std::string& unit, const AdInfo& info, bool personalised) {
        GameObject* layer = layer_.get();
        if (!layer) return;
        GameObject* ad = layer->CreateChild("AdFullscreen");
        ad->transform()->Stretch();
        Shade(AddImage(ad, MakeRoundedRect("AdFullscreen", 0), kAdSurface, true), kAdSurface, kAdSurfaceDark);
        // The whole surface is clickable. The handler reads showing_ at the time of the click, and
        // the check drops a click that comes after the slot was emptied.
        ad->AddComponent<Button>()->onClick.AddListener([this] {
            if (showing_.object) Clicked(showing_.format, showing_.unit, showing_.info);
        });
        AddBadge(ad, {0, 1}, {170, -110});
        GameObject* title = Placed(ad, "AdTitle", {0.5f, 0.5f}, {1000, 120}, {0, 160});
        AddText(title, TitleOf(format), 76, kAdInk, true);
        GameObject* note = Placed(ad, "AdNote", {0.5f, 0.5f}, {1000, 80}, {0, 60});
        AddText(note, fmt::format("{} · {}", kNetworkName, unit.empty() ? "(no unit)" : unit), 38, kAdMuted, false);
        AddText(Placed(ad, "AdKind", {0.5f, 0.5f}, {1000, 70}, {0, 0}), KindOf(personalised), 38, kAdMuted, false);
        GameObject* countdown = Placed(ad, "AdCountdown", {0.5f, 0.5f}, {1000, 100}, {-0.0f, -120});
        Text* countdownText = AddText(countdown, "", 56, kAdBadge, true);

        GameObject* close = Placed(ad, "AdCloseButton", {1, 1}, {120, 120}, {-100, -110});
        auto closeSprite = MakeCircle("AdCloseButton");
        closeSprite->icon = "close";
        AddImage(close, closeSprite, kAdClose, true);
        // Works from the start, not only after the countdown. Closing a rewarded ad early empties
        // showing_ before its end is reached, so hidden is sent but no reward.
        close->AddComponent<Button>()->onClick.AddListener([this] { CloseFullscreen(); });
        // Only the close button ends a full-screen ad: the back key does nothing while one is up.
        BlockBack(ad);
        engine_.Awaken(ad);

        // Starts from a fresh value so that finished and the texts of an earlier ad do not carry
        // over.
        showing_ = Showing{};
        showing_.format = format;
        showing_.unit = unit;
        showing_.info = info;
        showing_.object = ad;
        showing_.countdown = countdownText;
        // App-open ads last as long as interstitials; only rewarded ads have a length of their
        // own.
        showing_.endsAt = engine_.time().unscaledTime +
                          (format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds);
        UpdateFullscreen(engine_.time().unscaledTime);
    }

    void UpdateFullscreen(double now) {
        if (!showing_.object) return;
        const bool rewarded = showing_.format == AdFormat::Rewarded;
        if (!showing_.finished && now + 1e-9 >= showing_.endsAt) {
            // Set before the reward is sent, so later updates skip this block and the reward is
            // given once per ad.
            showing_.finished = true;
            if (rewarded)
                Fire(AdFormat::Rewarded, &AdListener::receivedReward, showing_.unit, AdReward{"coins", 1},
                     showing_.info);
        }
        Text* label = showing_.countdown.get();
        if (!label) return;
        // Rounds up with the same tolerance as Tick, so the number changes in the very frames Tick
        // asks for: 2.6 seconds left shows 3, exactly 2 shows 2.
        const int left = static_cast<int>(std::ceil(std::max(0.0, showing_.endsAt - now) - 1e-9));
        if (showing_.finished)
            label->text = rewarded ? "Reward earned: close the ad" : "Close the ad";
        else
            label->text = rewarded ? fmt::format("Reward in {} s", left) : fmt::format("Ad ends in {} s", left);
    }

    void CloseFullscreen() {
        GameObject* ad = showing_.object.get();
        // Covers a second press on the close button after the ad has gone.
        if (!ad) return;
        Destroy(ad);
        // Copied before the reset, since the hidden event still needs the format, unit and info.
        // The slot is empty by the time listeners hear of it, so one that shows the next ad from
        // there is not refused as AlreadyShowing.
        const Showing closed = showing_;
        showing_ = Showing{};
        // The close reaches the game from the network's next update, like every other event.
        After(0, [this, closed] { Fire(closed.format, &AdListener::hidden, closed.unit, closed.info); });
    }

    Engine& engine_;
    SimAdOptions options_;
    std::mt19937 rng_;
    Ref<GameObject> layer_;
    std::string sdkKey_;  // kept, never shown
    bool initialising_ = false;
    int served_ = 0;
    std::vector<std::function<void(const SdkConfiguration&)>> initialisedListeners_;
    std::map<AdFormat, std::vector<AdListener>> listeners_;
    std::map<Unit, FullscreenUnit> units_;
    // Entries are never removed, so a View reference stays valid while listeners create more
    // views.
    std::map<Unit, View> views_;
    Showing showing_;
    // The images whose colour follows the look: light and dark colours.
    struct Shaded {
        Ref<Image> image;
        Color light, dark;
    };
    std::vector<Shaded> shaded_;
    bool dark_ = false;

    void Shade(Image* image, Color light, Color dark) {
        // Sets the colour for the current look at once; SetDark changes it later through the entry
        // added below.
        image->color = dark_ ? dark : light;
        // Each full-screen ad registers a new image, so entries whose image has been destroyed are
        // dropped here to keep the list from growing with every ad.
        std::erase_if(shaded_, [](const Shaded& s) { return !s.image; });
        shaded_.push_back({image, light, dark});
    }
    std::multimap<double, std::function<void()>> due_;
};

void SimAdDriver::Update() {
    if (network) network->Tick();
}

}  // namespace

// Starts from the struct's own defaults, which stand in for a key that is absent or of the wrong
// type. Out-of-range numbers are pulled in: a fill rate of 1.4 becomes 1, a negative delay 0. The
// fill mode, consent state and seed are not read from the settings.
SimAdOptions SimAdOptionsFromSettings(const Settings& settings) {
    SimAdOptions o;
    o.fillRate = std::clamp(settings.GetNumber("simAdFillRate", o.fillRate), 0.0, 1.0);
    o.loadSeconds = std::max(0.0, settings.GetNumber("simAdLoadSeconds", o.loadSeconds));
    o.startSeconds = std::max(0.0, settings.GetNumber("simAdStartSeconds", o.startSeconds));
    o.interstitialSeconds = std::max(0.0, settings.GetNumber("simInterstitialSeconds", o.interstitialSeconds));
    o.rewardedSeconds = std::max(0.0, settings.GetNumber("simRewardedSeconds", o.rewardedSeconds));
    // At least one second, because with 0 a visible view would be due again on every update and
    // report an impression each time.
    o.viewRefreshSeconds = std::max(1.0, settings.GetNumber("simAdRefreshSeconds", o.viewRefreshSeconds));
    o.countryCode = settings.GetString("simConsentCountry", o.countryCode);
    return o;
}

// The match is exact, including case; other text gives no value, so the caller can tell a typing
// error from a chosen mode.
std::optional<SimAdFill> ParseSimAdFill(std::string_view text) {
    if (text == "off") return SimAdFill::Off;
    if (text == "always-fill") return SimAdFill::AlwaysFill;
    if (text == "no-fill") return SimAdFill::NoFill;
    if (text == "fail-display") return SimAdFill::FailDisplay;
    return std::nullopt;
}

std::optional<ConsentDialogState> ParseSimConsent(std::string_view text) {
    if (text == "applies") return ConsentDialogState::Applies;
    if (text == "not-applies") return ConsentDialogState::DoesNotApply;
    if (text == "unknown") return ConsentDialogState::Unknown;
    return std::nullopt;
}

void SetSimAdsDark(AdSdk* sdk, bool dark) {
    // The cast gives null for another network's object or a null pointer, and the call then does
    // nothing.
    if (auto* network = dynamic_cast<SimAdNetwork*>(sdk)) network->SetDark(dark);
}

// The network keeps a reference to the engine and uses it up to its destructor, so the engine has
// to outlive the returned object. The layer is created right here, before Initialise.
std::unique_ptr<AdSdk> MakeSimAdNetwork(Engine& engine, SimAdOptions options) {
    return std::make_unique<SimAdNetwork>(engine, std::move(options));
}

}  // namespace glimra
