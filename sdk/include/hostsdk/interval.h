// A closed range of scene time.
#pragma once

#include "types.h"

// Stores both ends of a time range as given, without ordering or checking them.
class Interval {
 public:
  Interval() : start(TIME_NegInfinity), end(TIME_NegInfinity) {}  // empty
  Interval(TimeValue s, TimeValue e) : start(s), end(e) {}
  TimeValue Start() const { return start; }
  TimeValue End() const { return end; }
  void Set(TimeValue s, TimeValue e) {
    start = s;
    end = e;
  }
  void SetInfinite() {
    start = TIME_NegInfinity;
    end = TIME_PosInfinity;
  }
  // Two default-built intervals compare equal, as all their ends are TIME_NegInfinity.
  bool operator==(const Interval& other) const { return start == other.start && end == other.end; }

 private:
  TimeValue start;
  TimeValue end;
};

// Each use builds a new temporary, equal to what SetInfinite leaves.
#define FOREVER Interval(TIME_NegInfinity, TIME_PosInfinity)
