// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's random draws: its generator, the seam for tests, and the draws built on it.
#include <cmath>

#include "engine/EngineState.h"

namespace ExcelProcs {

namespace {

// Random draws come from one current source: the one SetRandomSource stored in gEngine, or a
// clock-seeded generator built on first use when that pointer is null. Reseed sets the state and
// stream that Next advances. RandomBetween scales Next's float to an integer, and
// DrawWithoutReplacement calls it to shuffle a pool.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The engine's own generator: every reseed reads the high-resolution clock.
class ClockRandom final : public StreamRandom {
public:
    // Reseeds here because a virtual call from the base constructor would not reach this Base.
    ClockRandom() : StreamRandom(0) { Reseed(); }

protected:
    std::uint64_t Base() override {
        return static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
};

RandomSource& BuiltinRandom() {
    static ClockRandom random;
    return random;
}

}  // namespace

float StreamRandom::Next() {
    const std::uint64_t old = mState;
    mState = old * 6364136223846793005ull + mStream;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
    const std::uint32_t x = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(x >> 8) * 0x1p-24f;
}

void StreamRandom::Reseed() {
    ++mCounter;
    // The increment must be odd for the state to run its full period.
    mStream = (mCounter << 1) | 1u;
    mState = 0;
    Next();
    // The counter separates reseeds that read the same clock tick.
    mState += Mix(Base() ^ Mix(mCounter));
    Next();
}

// Returns the previous source so the caller can restore it; ownership stays outside.
RandomSource* SetRandomSource(RandomSource* source) {
    RandomSource* previous = internal::gEngine.random;
    internal::gEngine.random = source;
    return previous;
}

RandomSource* CurrentRandomSource() {
    return internal::gEngine.random;
}

namespace internal {

RandomSource& Random() {
    return gEngine.random ? *gEngine.random : BuiltinRandom();
}

// Takes n up to 9, the size of the local copy.
void DrawWithoutReplacement(const int* pool, int n, int* out) {
    std::array<int, 9> remaining{};
    for (int i = 0; i < n; ++i)
        remaining[static_cast<std::size_t>(i)] = pool[i];
    for (int i = 1; i <= n; ++i) {
        const int left = n - i + 1;
        const int p = detail::RandomBetween(1, left);
        out[i - 1] = remaining[static_cast<std::size_t>(p - 1)];
        // Closes the gap: drawing p = 3 of 9 moves items 4 to 9 down one place.
        for (int j = p; j < left; ++j)
            remaining[static_cast<std::size_t>(j - 1)] = remaining[static_cast<std::size_t>(j)];
    }
}

}  // namespace internal

namespace detail {

// Both ends are included: for 1 to 6, r = 0.5 gives floor(3.0) + 1 = 4. An empty or single-value
// range returns lo without using up a draw.
int RandomBetween(int lo, int hi) {
    if (hi - lo <= 0) return lo;
    const double r = internal::Random().Next();
    return static_cast<int>(std::floor(r * static_cast<double>(hi - lo + 1))) + lo;
}

void Reseed() {
    internal::Random().Reseed();
}

}  // namespace detail

}  // namespace ExcelProcs
