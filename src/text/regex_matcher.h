// Every text between two literal markers, found with the system's "VBScript.RegExp" automation
// object: the markers are escaped into a pattern with one lazy group between them.
//
// Matching follows VBScript regular expressions: the lazy group stops at the first right marker
// after the left one, "." does not match a line feed (so markers with a line feed between them do
// not pair), matches do not overlap and come from left to right, and case is ignored by default.
#pragma once

#include <string_view>

#include "text/types.h"

struct IDispatch;

// A thin object over one "VBScript.RegExp". Creating it initialises COM on the calling thread;
// destroying it releases the COM objects and then uninitialises COM, but only when the
// initialisation succeeded (uninitialising after a failed one would break COM for the thread).
// Use it on the thread that created it.
class RegexMatcher {
 public:
  RegexMatcher();
  ~RegexMatcher();
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;

  // Runs the pattern over the subject with a fresh automation object and keeps the match
  // collection (and a copy of the subject). False when the object cannot be created, the pattern
  // is rejected or no collection was returned; the previous collection is gone either way.
  bool execute(std::string_view pattern, std::string_view subject, bool caseSensitive = false,
               bool multiLine = true, bool global = true);
  // Number of matches of the last execution (0 without a collection).
  [[nodiscard]] int matchCount();
  // Text of group `group` (one-based) of match `match` (one-based); empty when either is absent.
  [[nodiscard]] Text subMatch(int match, int group);

 private:
  void releaseObjects();

  IDispatch* regExp_ = nullptr;
  IDispatch* matches_ = nullptr;
  Text subject_;
  bool comInitialised_ = false;
};

// Fills `result` with every text between `left` and `right` (matched literally, case ignored) and
// returns the number of entries. A text longer than `maxLength` (when not 0) is skipped; every
// entry is `prefix` + text + `suffix`. COM is initialised and uninitialised within the call, on
// the calling thread. 0 with an empty array when the engine is unavailable.
int allBetween(std::string_view subject, std::string_view left, std::string_view right,
               TextArray& result, std::size_t maxLength = 0, std::string_view prefix = {},
               std::string_view suffix = {});

// The text with ? * + [ ] ( ) { } each preceded by a backslash. ". ^ $ |" and the backslash are
// left as they are.
[[nodiscard]] Text escapeRegexLiteral(std::string_view text);

// A search text and its replacement.
struct ReplacePair {
  std::string_view search;
  std::string_view replacement;
};

// Applies up to five pairs in order, each replacing every occurrence (case ignored, double-byte
// aware: a match never starts on the trail byte of a code page 936 character) in the result of
// the previous pair. Pairs with an empty search text do nothing.
[[nodiscard]] Text replacePairs(std::string_view text, std::initializer_list<ReplacePair> pairs);
