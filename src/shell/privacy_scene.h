#pragma once
// The privacy page "Privacy": what the game keeps on the device, that its test ads send nothing anywhere, and how to
// erase everything, on the desktop and in a browser. Its Back button (and the back key) returns to where the page
// was opened from (core/privacy_page.h), the menu when it was opened by name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace glimra {

/// One part of the page: a heading and what it says.
struct PrivacySection {
    const char* heading;
    const char* text;
};

/// The page's parts, in order.
const std::vector<PrivacySection>& PrivacySections();

/// Builds the page under `root`.
void BuildPrivacyScene(GameObject* root);

}  // namespace glimra
