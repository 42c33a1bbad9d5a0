#include "effects/level_step.h"

#include <cmath>

namespace glimra {

double LevelStepSeconds(double levelsPerSecond) {
    constexpr double kLongest = 1.0, kShortest = 1.0 / 1024;
    if (!(levelsPerSecond > 0)) return kLongest;
    const double limit = 1.0 / levelsPerSecond;
    double step = kLongest;
    while (step > limit && step > kShortest) step /= 2;
    return step;
}

bool LevelStepper::Due(double time, double stepSeconds) {
    // A small allowance, so a frame that lands on a step's start by float sums counts as inside it.
    const auto tick = static_cast<int64_t>(std::floor(time / stepSeconds + 1e-9));
    if (started_ && stepSeconds == step_ && tick == tick_) return false;
    started_ = true;
    step_ = stepSeconds;
    tick_ = tick;
    return true;
}

}  // namespace glimra
