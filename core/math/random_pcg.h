#pragma once

#include <bit>
#include <cstdint>

template <class T>
class Vector;

// The engine's deterministic pseudo-random generator: PCG32 (64-bit state, XSH RR output) with the
// bookkeeping of its seed and stream, and the draws the engine needs. A plain value: copying it
// copies the position in the sequence. Not synchronised and not cryptographic.
class RandomPCG {
	uint64_t state = 0;
	uint64_t inc = 0;
	uint64_t current_seed = 0; // The seed last given.
	uint64_t current_inc = 0; // The stream selector last given.

	constexpr uint32_t step() {
		const uint64_t old_state = state;
		state = old_state * MULTIPLIER + (inc | 1);
		const uint32_t xor_shifted = uint32_t(((old_state >> 18u) ^ old_state) >> 27u);
		const uint32_t rotation = uint32_t(old_state >> 59u);
		return std::rotr(xor_shifted, int(rotation));
	}

	constexpr void seed_stream(uint64_t p_seed, uint64_t p_sequence) {
		inc = (p_sequence << 1u) | 1u;
		state = 0;
		step();
		state += p_seed;
		step();
	}

public:
	static constexpr uint64_t DEFAULT_SEED = 12047754176567800795ULL;
	static constexpr uint64_t DEFAULT_INC = 1442695040888963407ULL;
	static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;

	constexpr explicit RandomPCG(uint64_t p_seed = DEFAULT_SEED, uint64_t p_inc = DEFAULT_INC) :
			current_seed(p_seed), current_inc(p_inc) {
		seed_stream(p_seed, p_inc);
	}

	// Restarts the sequence from a seed, on the current stream.
	constexpr void seed(uint64_t p_seed) {
		current_seed = p_seed;
		seed_stream(p_seed, current_inc);
	}
	constexpr uint64_t get_seed() const { return current_seed; }

	// The raw 64-bit state, for saving and resuming a stream; setting it keeps seed and stream.
	constexpr uint64_t get_state() const { return state; }
	constexpr void set_state(uint64_t p_state) { state = p_state; }

	// Reseeds from the clock, mixed with the current state; the stream stays.
	void randomize();

	// The next 32-bit output.
	constexpr uint32_t rand() { return step(); }

	// Uniform in [0, bound), without modulo bias. A bound of 0 stands for the whole 32-bit span, so
	// it gives one plain output.
	constexpr uint32_t rand(uint32_t p_bound) {
		if (p_bound == 0) {
			return step();
		}
		const uint32_t threshold = (0u - p_bound) % p_bound;
		while (true) {
			const uint32_t value = step();
			if (value >= threshold) {
				return value % p_bound;
			}
		}
	}

	// Uniform in [0, 1): the first output picks the binary exponent, the second the mantissa, so every
	// float in the interval gets its share of outcomes.
	float randf() {
		const uint32_t exponent_source = step();
		if (exponent_source == 0) {
			return 0.0f;
		}
		const uint32_t mantissa = step() | 0x80000001u;
		// Times 2^(-32 - leading zeros), built directly: always a normal float, so the product is exact.
		const float scale = std::bit_cast<float>(uint32_t(127 - 32 - std::countl_zero(exponent_source)) << 23u);
		const float value = float(mantissa) * scale;
		// The mantissa rounds up to 2^32 for its top 128 values; keep the result below 1.
		return value < 1.0f ? value : LARGEST_FLOAT_BELOW_ONE;
	}

	// Uniform in [0, 1) in double precision, built like randf from up to three outputs.
	double randd() {
		const uint32_t exponent_source = step();
		if (exponent_source == 0) {
			return 0.0;
		}
		const uint64_t high = step();
		const uint64_t low = step();
		const uint64_t mantissa = (high << 32u) | low | 0x8000000000000001ULL;
		const double scale = std::bit_cast<double>(uint64_t(1023 - 64 - std::countl_zero(exponent_source)) << 52u);
		const double value = double(mantissa) * scale;
		return value < 1.0 ? value : LARGEST_DOUBLE_BELOW_ONE;
	}

	double random(double p_from, double p_to) { return randd() * (p_to - p_from) + p_from; }
	float random(float p_from, float p_to) { return randf() * (p_to - p_from) + p_from; }
	// Uniform over [min, max] of the two bounds, in either order.
	constexpr int32_t random(int32_t p_from, int32_t p_to) {
		if (p_from == p_to) {
			return p_from;
		}
		const int64_t difference = int64_t(p_to) - int64_t(p_from);
		const uint32_t range = uint32_t(difference < 0 ? -difference : difference);
		const int32_t low = p_from < p_to ? p_from : p_to;
		const uint32_t offset = range == UINT32_MAX ? step() : rand(range + 1);
		return int32_t(uint32_t(low) + offset);
	}

	// An index drawn with probability proportional to its weight; -1 (with a report) for an empty or
	// negative weight list, -1 when every weight is 0.
	int64_t rand_weighted(const Vector<float> &p_weights);

	static constexpr float LARGEST_FLOAT_BELOW_ONE = 0.99999994f; // 1 - 2^-24
	static constexpr double LARGEST_DOUBLE_BELOW_ONE = 0.99999999999999989; // 1 - 2^-53
};
