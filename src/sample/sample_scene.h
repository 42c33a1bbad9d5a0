#pragma once
// "Sample": the engine's own small demo scene. A gradient background, a title, a row of five letter tiles, a
// counter and the button "sampleButton": each click pops the tiles, recolours them, counts up and stores the
// count under "SampleClicks".

#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

/// The scene's name in the registry.
inline constexpr const char* kSampleSceneName = "Sample";

/// The demo's controller: counts the clicks of the sample button.
class SampleScene : public Behaviour {
public:
    /// The five tiles (their images) and the counter label; set by the builder.
    std::vector<Ref<Image>> tiles;
    Ref<Text> counter;

    /// The button's click: pops the tiles, counts the click and stores the count.
    void OnSampleButton();
    /// Clicks counted so far, the stored ones included.
    int clicks() const { return clicks_; }

    const char* TypeName() const override { return "SampleScene"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    void ShowCount();
    int clicks_ = 0;
};

/// Builds the sample scene's objects under `root`.
void BuildSampleScene(GameObject* root);

}  // namespace glimra
