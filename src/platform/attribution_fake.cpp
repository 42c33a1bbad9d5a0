/*
 * Appends a copy of each impression and each click to its own list.
 */
#include "platform/attribution_fake.h"

namespace glimra {

void AttributionFake::ReportAdImpression(const AdImpression& impression) { impressions.push_back(impression); }
void AttributionFake::ReportAdClick(const AdClick& click) { clicks.push_back(click); }

}  // namespace glimra
