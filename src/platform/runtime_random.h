#pragma once
// The program's one pseudo-random sequence, never seeded from the clock: every run draws the same numbers in
// the same order (the wind particle field at start-up, the texture jitter of a loaded model).

namespace orvane {

// The next number of the sequence, 0..32767.
int RunTimeRandom();

// Restarts the sequence from its beginning (tests).
void ResetRunTimeRandom();

}  // namespace orvane
