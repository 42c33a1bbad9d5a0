#pragma once
// A background that cross-fades between pairs of top and bottom colours, one pair after the other, on game time.
// It draws through a vertical-gradient material ("UI/Default") of its own. Its progress runs every frame; the
// colours reach the material only as often as their 8-bit levels can change (see effects/level_step.h), and at
// the end of every transition.

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/level_step.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

class BGGradientPulse : public Behaviour {
public:
    /// One pair of colours: the top edge's and the bottom edge's.
    struct GradientSet {
        Color topColor;
        Color bottomColor;
    };

    /// The image to colour; when empty at start, the image on this object.
    Ref<Image> backgroundImage;
    /// The pairs to cycle through in order; fewer than two at start: the two default pairs
    /// ("#4FACFE" over "#00F2FE", then "#A18CD1" over "#FBC2EB").
    std::vector<GradientSet> gradients;
    /// Transitions per second of game time: one transition takes 1 / transitionSpeed seconds.
    float transitionSpeed = 0.5f;
    /// The gradient material made at start and given to the image.
    std::shared_ptr<Material> mat;
    /// The pair faded from and the pair faded to.
    int32_t currentIndex = 0;
    int32_t nextIndex = 1;
    /// Progress of the current transition, 0..1.
    float t = 0;

    const char* TypeName() const override { return "BGGradientPulse"; }

    /// Seconds of game time between two writes of the colours in the current transition: the time in which no
    /// channel of either colour moves by a whole 8-bit level.
    double StepSeconds() const;
    /// Replaces the pairs with as many others (a change of look), keeping the place in the cycle; the next frame
    /// writes the colours whatever the step.
    void SetGradients(std::vector<GradientSet> sets);

protected:
    void Start() override;
    void Update() override;

private:
    LevelStepper stepper_;
    const Material* written_ = nullptr;  // the material the colours last went to (compared, never followed)
};

}  // namespace glimra
