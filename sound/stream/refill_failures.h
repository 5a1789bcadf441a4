#pragma once
// Refills of one stream that failed, because its buffer could not be locked.
// A buffer that cannot be locked is most often lost (its device went away),
// and a lost buffer is never restored: a report at every refill would open a
// new message box each time the player closed one. So the first failure of a
// stream is reported and the others are not, and after kInARowToEnd failures
// in a row the stream ends.
#include <cstdint>

class RefillFailures {
  public:
    static constexpr uint32_t kInARowToEnd = 3;

    // What to do about a refill that has just failed.
    struct Outcome {
        bool report;  // the stream's first failure
        bool end;     // too many in a row: the stream ends
    };
    Outcome Failed();
    // A refill succeeded: the next failure starts a new row.
    void Succeeded() { inARow_ = 0; }
    // A new stream.
    void Clear();

  private:
    bool reported_ = false;
    uint32_t inARow_ = 0;
};
