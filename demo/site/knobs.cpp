// Parsing and printing of the knob texts.
#include "site/knobs.h"

#include <charconv>

#include "site/hostile.h"

namespace demosite {
namespace {

// In the order of RequestKind: the enum value is the index one way, and the index is cast back to
// the enum the other way. Reordering either list alone would mislabel kinds.
constexpr std::string_view kindNames[requestKindCount] = {"page",    "videoinfo", "playlist",
                                                          "fanclub", "media",     "other"};

// Zero and negative numbers pass here, so each caller checks its own range. Trailing characters
// fail, as in "12x".
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The actions of a media transfer's faults: 503, 503-retry-after-S, cut-at-F. False when the
// text is none of them.
bool parseTransferFault(std::string_view action, FaultRule& rule) {
  // The action is set before its number is checked. That does no harm because parseFaultRule
  // throws the whole rule away on false.
  if (action == "503") {
    rule.action = FaultAction::serviceUnavailable;
    return true;
  }
  if (action.starts_with("503-retry-after-")) {
    rule.action = FaultAction::serviceUnavailable;
    return parseNumber(action.substr(16), rule.retryAfterSeconds) && rule.retryAfterSeconds > 0;
  }
  if (action.starts_with("cut-at-")) {
    rule.action = FaultAction::cutAt;
    // The range test also turns down "nan" and "inf", which from_chars accepts for a double.
    return parseNumber(action.substr(7), rule.cutFraction) && rule.cutFraction >= 0 &&
           rule.cutFraction < 1;
  }
  return false;
}

std::string transferFaultText(const FaultRule& rule) {
  if (rule.action == FaultAction::cutAt) {
    std::string fraction = std::to_string(rule.cutFraction);
    // std::to_string gives six decimals: "0.400000" becomes "0.4", and "0.000000" stops at "0.0"
    // because a digit stays after the point. A finer fraction is rounded to six places.
    while (fraction.size() > 1 && fraction.back() == '0' && fraction[fraction.size() - 2] != '.')
      fraction.pop_back();
    return "cut-at-" + fraction;
  }
  return rule.retryAfterSeconds ? "503-retry-after-" + std::to_string(rule.retryAfterSeconds)
                                : "503";
}

}  // namespace

std::string_view requestKindName(RequestKind kind) { return kindNames[static_cast<int>(kind)]; }

// The match is exact and case-sensitive. "all" is no kind, so callers test for it themselves.
std::optional<RequestKind> requestKindFromName(std::string_view name) {
  for (int i = 0; i < requestKindCount; ++i)
    if (kindNames[i] == name) return static_cast<RequestKind>(i);
  return std::nullopt;
}

// "videoinfo:1003=500x2" splits at the first "=", then gives kind videoInfo, MV 1003, 2 times and
// the action "500". The target is settled first, then the count is taken off, then the action is
// matched.
std::optional<FaultRule> parseFaultRule(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view target = text.substr(0, equals);
  std::string_view action = text.substr(equals + 1);
  FaultRule rule;

  if (const auto colon = target.find(':'); colon != std::string_view::npos) {
    rule.kind = requestKindFromName(target.substr(0, colon));
    if (!rule.kind || !parseNumber(target.substr(colon + 1), rule.mvId) || rule.mvId <= 0)
      return std::nullopt;
  } else if (target != "all") {
    // An id of 0 is refused because 0 in the rule means every MV; "all" is the way to ask for
    // that.
    if (parseNumber(target, rule.mvId)) {
      if (rule.mvId <= 0) return std::nullopt;
    } else {
      rule.kind = requestKindFromName(target);
      if (!rule.kind) return std::nullopt;
    }
  }

  // The count must come off before the action is compared, or "500x2" would match nothing. When
  // what follows the last "x" is no number, the text stays whole for the tests below. "x0" is
  // refused, since 0 means no limit.
  if (const auto x = action.rfind('x'); x != std::string_view::npos && x + 1 < action.size() &&
                                        parseNumber(action.substr(x + 1), rule.times)) {
    if (rule.times <= 0) return std::nullopt;
    action = action.substr(0, x);
  }
  // "close-after-0" is valid and sends headers without a body byte.
  if (action == "refuse")
    rule.action = FaultAction::refuse;
  else if (action == "404")
    rule.action = FaultAction::notFound;
  else if (action == "500")
    rule.action = FaultAction::serverError;
  else if (action == "hang")
    rule.action = FaultAction::hang;
  else if (action.starts_with("close-after-") &&
           parseNumber(action.substr(12), rule.closeAfterBytes))
    rule.action = FaultAction::closeAfter;
  else if (!parseHostileAction(action, rule) && !parseTransferFault(action, rule))
    return std::nullopt;
  return rule;
}

// Writes the form parseFaultRule reads: kind media, MV 1001, a cut at 0.4 and one time give
// "media:1001=cut-at-0.4x1".
std::string faultRuleText(const FaultRule& rule) {
  std::string text;
  if (rule.kind) text = std::string(requestKindName(*rule.kind));
  if (rule.mvId) {
    if (!text.empty()) text += ":";
    text += std::to_string(rule.mvId);
  }
  if (text.empty()) text = "all";
  text += "=";
  // There is no default, so an action added to the enum prints as nothing until it gets a case
  // here.
  switch (rule.action) {
    case FaultAction::refuse:
      text += "refuse";
      break;
    case FaultAction::notFound:
      text += "404";
      break;
    case FaultAction::serverError:
      text += "500";
      break;
    case FaultAction::hang:
      text += "hang";
      break;
    case FaultAction::closeAfter:
      text += "close-after-";
      text += std::to_string(rule.closeAfterBytes);
      break;
    case FaultAction::endless:
    case FaultAction::drip:
    case FaultAction::hostile:
    case FaultAction::chunked:
      text += hostileActionText(rule);
      break;
    case FaultAction::serviceUnavailable:
    case FaultAction::cutAt:
      text += transferFaultText(rule);
      break;
  }
  if (rule.times) {
    text += "x";
    text += std::to_string(rule.times);
  }
  return text;
}

// `knobs` is written only after the text has passed its checks. Later texts win: "all=100" then
// "media=500" leaves media at 500, while the reverse order leaves it at 100.
bool parseLatency(std::string_view text, SiteKnobs& knobs) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  int ms = 0;
  if (!parseNumber(text.substr(equals + 1), ms) || ms < 0) return false;
  const std::string_view target = text.substr(0, equals);
  if (target == "all") {
    knobs.latencyMs.fill(ms);
    return true;
  }
  const auto kind = requestKindFromName(target);
  if (!kind) return false;
  knobs.setLatency(*kind, ms);
  return true;
}

}  // namespace demosite
