#pragma once
// The developer panel's line about the rate dialog offer: a new offer of the registered class
// kRateOfferName, asked for its scenes and interval. "is <b>disabled!</b>" when the offer is empty,
// "is <b>not defined!</b>" (with the failure logged) when it cannot be made or asked.
#include <string>

namespace Zorv {

inline constexpr const char* kRateOfferName = "RateMeOffer";

// The text after "Rate Me ".
std::string RateOfferText();

}  // namespace Zorv
