#pragma once
// Slow background animations change what the screen shows by a colour level only now and then; writing their
// materials every frame would make every frame a new picture to draw. They step instead: each works out how many
// 8-bit levels a second its output can move, and writes only when game time enters a new step of that length.

#include <cstdint>

namespace glimra {

/// The longest step of game time over which an output moving at most `levelsPerSecond` 8-bit levels a second
/// moves by less than one level: a power-of-two fraction of a second, from 1/1024 s to 1 s. All animations step on
/// this one grid of fractions, so those on one screen change in the same frames (one redraw, not one each).
double LevelStepSeconds(double levelsPerSecond);

/// Says when an animation stepping on the grid of LevelStepSeconds writes its output.
class LevelStepper {
public:
    /// True on the first call, when `stepSeconds` differs from the previous call's, and when `time` (seconds of game
    /// time) lies in another step than the last one that was due. Between two due frames the output moves by less
    /// than one level, so showing the value written at the last due frame is within a level of the true one.
    bool Due(double time, double stepSeconds);
    /// Makes the next call due (the output was changed by other means).
    void Reset() { started_ = false; }
    /// Game time at which the step after the last due one starts: when the next call will be due (given the same
    /// step length). Meaningful once a call was due.
    double NextStepAt() const { return static_cast<double>(tick_ + 1) * step_; }

private:
    bool started_ = false;
    double step_ = 0;
    int64_t tick_ = 0;
};

}  // namespace glimra
