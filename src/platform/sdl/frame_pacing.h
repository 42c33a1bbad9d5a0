#pragma once
// When the next frame is due: the frame loop's pacing, as plain arithmetic on a steady clock's seconds, so it
// can be tested without a window. No SDL here.
//
// With a present that waits for the display, the display's refresh is the beat: the loop wakes a little before
// it (a late wake-up would cost a whole refresh) and the present does the rest. A renderer may promise vsync and
// not wait (SDL's software renderer on a plain window surface does): then the loop itself keeps to 60 frames a
// second. Which of the two holds is seen from the loop's own rate: waking early for every refresh, it would run
// faster than 60 frames a second only if nothing held it back. A display faster than 60 Hz is then paced to 60
// too, which is what the game wants.

namespace glimra {

class FramePacing {
public:
    /// The loop's own beat, in seconds.
    static constexpr double kPeriod = 1.0 / 60.0;
    /// How much earlier than a refresh the loop wakes when the display paces it.
    static constexpr double kSlack = 1.0 / 500.0;
    /// A loop whose frames average less than this was not held back by the display.
    static constexpr double kTooQuick = kPeriod - kSlack / 4;
    /// Frames at the start that the rate does not count, so a few quick ones there prove nothing.
    static constexpr int kFramesToDecide = 32;

    /// `displayPaces`: the renderer says its present waits for the display (vsync). `now`: the loop's start.
    FramePacing(bool displayPaces, double now) : displayPaces_(displayPaces), lastTick_(now), lastWake_(now) {}

    /// Called right after the frame's present (`presented`) or the frame that drew nothing, at `now`: the time at
    /// which the next frame is due. A time at or before `now` means at once.
    double Due(double /*now*/, bool presented) {
        synced_ = presented && displayPaces_;
        due_ = lastTick_ + kPeriod - (synced_ ? kSlack : 0);
        return due_;
    }

    /// Called when the wait for the due time is over, at `now`.
    void Woke(double now) {
        // The frames' average length, over about the last sixteen, once the start is behind.
        if (displayPaces_ && ++frames_ > kFramesToDecide) {
            averageFrame_ += (now - lastWake_ - averageFrame_) / 16;
            if (averageFrame_ < kTooQuick) displayPaces_ = false;
        }
        lastWake_ = now;
        // Keep to the 60 Hz grid, unless the frame ran so late that catching up would rush the next ones; after a
        // present that the display paced, its refresh is the grid.
        lastTick_ = synced_ || now > due_ + kPeriod ? now : due_;
    }

    /// Whether the presents are taken to wait for the display.
    bool displayPaces() const { return displayPaces_; }

private:
    bool displayPaces_;
    double lastTick_;
    double lastWake_;
    double averageFrame_ = kPeriod;
    int frames_ = 0;
    bool synced_ = false;
    double due_ = 0;
};

}  // namespace glimra
