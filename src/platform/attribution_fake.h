#pragma once
// An attribution SDK for tests: it keeps every report.

#include <vector>

#include "platform/attribution.h"

namespace glimra {

/// Keeps every report in memory, each kind in the order made.
class AttributionFake : public Attribution {
public:
    void ReportAdImpression(const AdImpression& impression) override;
    void ReportAdClick(const AdClick& click) override;
    std::vector<AdImpression> impressions;
    std::vector<AdClick> clicks;
};

}  // namespace glimra
