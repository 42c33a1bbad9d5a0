#pragma once
// The attribution SDK: where the game reports each ad impression and each ad click it earned money from.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace glimra {

/// One paid ad impression.
struct AdImpression {
    std::string adNetwork;          ///< the network that served the ad
    std::string mediationPlatform;  ///< the mediation platform's name
    std::optional<std::string> appId;
    std::string adUnitId;
    int32_t adType = 0;  ///< the game's code for the kind of ad
    double value = 0;    ///< revenue in `currency`, as the game scales it
    std::string currency;
    bool rendered = false;
    std::map<std::string, std::string> customProperties;
    bool operator==(const AdImpression&) const = default;
};

/// One click on an ad.
struct AdClick {
    std::string adNetwork;
    int32_t adType = 0;
    std::string adUnitId;
    std::string mediationPlatform;
    std::map<std::string, std::string> customProperties;
    bool operator==(const AdClick&) const = default;
};

/// Reports go out at once, on the main thread; a backend logs its own faults and never throws.
class Attribution {
public:
    virtual ~Attribution() = default;
    /// Reports one paid impression.
    virtual void ReportAdImpression(const AdImpression& impression) = 0;
    /// Reports one click.
    virtual void ReportAdClick(const AdClick& click) = 0;
};

}  // namespace glimra
