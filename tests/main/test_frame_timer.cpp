// The frame timer: how measured frame times become process steps and physics ticks, and how the
// smoother snaps them to the monitor's refresh period.

#include "main/frame_timer.h"

#include "servers/display/display_server_headless.h"

#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double TICK_60 = 1.0 / 60.0;
constexpr double JITTER_FIX = 0.5; // The engine's default.

class VSyncDisplayServer : public DisplayServerHeadless {
public:
	VSyncMode mode = DisplayServerEnums::VSYNC_ENABLED;
	VSyncMode window_get_vsync_mode(WindowID p_window) const override { return mode; }
};

// A frame timer on a fake clock: each frame moves the clock by the given microseconds.
class ClockedTimer {
	uint64_t clock = 1000;

public:
	FrameTimer timer;

	ClockedTimer() { timer.init(clock); }
	FrameTimeAdvance frame(uint64_t p_delta_usec, double p_step = TICK_60, int32_t p_ticks_per_second = 60) {
		clock += p_delta_usec;
		timer.set_cpu_ticks(clock);
		return timer.advance(p_step, p_ticks_per_second);
	}
};

TEST(FrameTimerTest, AFixedRateReplacesTheMeasuredTime) {
	TestOS os;
	ClockedTimer fixed;
	FrameTimer reference;
	const uint64_t measured[] = { 0, 5000, 16667, 40000, 2000000, 7, 33333 };
	for (int round = 0; round < 20; round++) {
		for (const uint64_t delta : measured) {
			fixed.timer.set_fixed_fps(30);
			const FrameTimeAdvance got = fixed.frame(delta);
			const FrameTimeAdvance expected = reference.advance_clamped(TICK_60, 60, 1.0 / 30.0);
			ASSERT_EQ(got.process_step, expected.process_step);
			ASSERT_EQ(got.physics_steps, expected.physics_steps);
			ASSERT_EQ(got.interpolation_fraction, expected.interpolation_fraction);
		}
	}
}

TEST(FrameTimerTest, ARateBelowOneIsNoFixedRate) {
	TestOS os;
	for (const int32_t rate : { 0, -1, -30 }) {
		ClockedTimer timer;
		FrameTimer reference;
		for (int i = 0; i < 50; i++) {
			timer.timer.set_fixed_fps(rate);
			const FrameTimeAdvance got = timer.frame(20000);
			const FrameTimeAdvance expected = reference.advance_clamped(TICK_60, 60, 0.02);
			ASSERT_EQ(got.process_step, expected.process_step) << rate;
			ASSERT_EQ(got.physics_steps, expected.physics_steps) << rate;
		}
	}
	// Never set: also none, and no division by zero.
	FrameTimer unset;
	EXPECT_EQ(unset.advance_clamped(TICK_60, 60, TICK_60).physics_steps, 1);
}

TEST(FrameTimerTest, SteadyOneTickFramesRunOneTickEach) {
	FrameTimer timer;
	for (int i = 0; i < 1000; i++) {
		const FrameTimeAdvance advance = timer.advance_clamped(TICK_60, 60, TICK_60);
		ASSERT_EQ(advance.physics_steps, 1) << "frame " << i;
	}
}

TEST(FrameTimerTest, FramesFasterThanTicksSpreadTheTicksEvenly) {
	// 144 frames a second against 60 ticks: 5 ticks in every 12 frames, never 2 in one frame.
	FrameTimer timer;
	std::vector<int32_t> steps;
	for (int i = 0; i < 600; i++) {
		steps.push_back(timer.advance_clamped(TICK_60, 60, 1.0 / 144.0).physics_steps);
	}
	for (size_t start = 24; start + 12 <= steps.size(); start++) {
		int32_t window = 0;
		for (size_t i = start; i < start + 12; i++) {
			ASSERT_LE(steps[i], 1);
			window += steps[i];
		}
		ASSERT_EQ(window, 5) << "frames from " << start;
	}
}

// Whatever the measured times, including none and long hitches: the tick count is never negative,
// the process step never below an eighth of the frame (nor 1e-6 s), and the accumulator never above a
// tick.
TEST(FrameTimerTest, AnyMeasuredTimesKeepTheInvariants) {
	TestOS os;
	std::mt19937_64 random(7);
	struct Sequence {
		const char *name;
		std::vector<uint64_t> deltas;
	};
	std::vector<Sequence> sequences = {
		{ "zero", std::vector<uint64_t>(100, 0) },
		{ "one microsecond", std::vector<uint64_t>(100, 1) },
		// Up to twelve days in one frame.
		{ "hitches", { 16667, 16667, 2000000, 16667, 1000000000, 0, 16667, uint64_t(1) << 40, 16667, 16667 } },
	};
	Sequence noisy{ "noisy", {} };
	for (int i = 0; i < 2000; i++) {
		noisy.deltas.push_back(random() % 50000);
	}
	sequences.push_back(noisy);

	for (const Sequence &sequence : sequences) {
		for (const int32_t ticks_per_second : { 60, 1, 240 }) {
			const double step = 1.0 / ticks_per_second;
			ClockedTimer timer;
			for (const uint64_t delta : sequence.deltas) {
				const FrameTimeAdvance advance = timer.frame(delta, step, ticks_per_second);
				const double frame = double(delta) / 1000000.0;
				const float min_step = std::max(float(frame / 8), 1e-6f);
				ASSERT_GE(advance.physics_steps, 0) << sequence.name;
				ASSERT_GE(advance.process_step, double(min_step)) << sequence.name;
				ASSERT_GE(advance.interpolation_fraction, -1e-9) << sequence.name;
				ASSERT_LE(advance.interpolation_fraction, 1.0 + 1e-9) << sequence.name;
			}
		}
	}
}

// Frames longer than the tick count can hold (years): the count saturates, and nothing overflows.
TEST(FrameTimerTest, ImpossiblyLongFramesSaturateTheTickCount) {
	TestOS os;
	ClockedTimer timer;
	const uint64_t deltas[] = { uint64_t(1) << 62, 16667, std::numeric_limits<uint64_t>::max() / 2, 0, 16667 };
	for (const uint64_t delta : deltas) {
		const FrameTimeAdvance advance = timer.frame(delta);
		EXPECT_GE(advance.physics_steps, 0);
		EXPECT_TRUE(std::isfinite(advance.process_step));
		EXPECT_TRUE(std::isfinite(advance.interpolation_fraction));
	}
	EXPECT_EQ(timer.frame(uint64_t(1) << 62).physics_steps, std::numeric_limits<int32_t>::max());
}

TEST(FrameTimerTest, AHitchRunsItsTicksAndTheNextFrameIsSteadyAgain) {
	FrameTimer timer;
	for (int i = 0; i < 100; i++) {
		timer.advance_clamped(TICK_60, 60, TICK_60);
	}
	// Two seconds hold 120 ticks; the jitter fix lets the count fall half a tick short, and the
	// remainder stays in the accumulator. Capping the ticks per frame is the main loop's business.
	const FrameTimeAdvance hitch = timer.advance_clamped(TICK_60, 60, 2.0);
	EXPECT_EQ(hitch.physics_steps, 119);
	EXPECT_NEAR(hitch.process_step, 2.0, JITTER_FIX * TICK_60);
	int32_t ticks_after = 0;
	for (int i = 0; i < 60; i++) {
		ticks_after += timer.advance_clamped(TICK_60, 60, TICK_60).physics_steps;
	}
	EXPECT_NEAR(ticks_after, 61, 1);
}

TEST(FrameTimerTest, TheProcessStepStaysWithinTheJitterFixOfTheClock) {
	TestOS os;
	struct Case {
		const char *name;
		double frame_usec;
		double noise_usec;
	};
	const Case cases[] = {
		{ "60 Hz", 16666.67, 0 },
		{ "59.94 Hz", 16683.35, 0 },
		{ "60 Hz noisy", 16666.67, 1500 },
		{ "75 Hz", 13333.33, 300 },
		{ "144 Hz", 6944.44, 200 },
		{ "30 Hz", 33333.33, 2000 },
	};
	for (const Case &c : cases) {
		std::mt19937 random(3);
		std::uniform_real_distribution<double> noise(-c.noise_usec, c.noise_usec);
		ClockedTimer timer;
		double owed = 0.0; // What the timer owes the clock before this frame.
		for (int i = 0; i < 3000; i++) {
			const uint64_t delta = uint64_t(std::llround(c.frame_usec + noise(random)));
			const double frame = double(delta) / 1000000.0 + owed;
			const FrameTimeAdvance advance = timer.frame(delta);
			ASSERT_LE(std::abs(advance.process_step - frame), JITTER_FIX * TICK_60 + 1e-12) << c.name << " frame " << i;
			owed = frame - advance.process_step;
		}
	}
}

// With smoothing on, the clock's frame times reach the clamping as the smoother hands them out.
TEST(FrameTimerTest, MeasuredTimesGoThroughTheSmoother) {
	TestOS os;
	os.set_delta_smoothing(true);
	VSyncDisplayServer display;
	ClockedTimer timer;
	FrameDeltaSmoother smoother;
	FrameTimer reference;
	std::mt19937 random(11);
	std::uniform_int_distribution<int> noise(-400, 400);
	int snapped = 0;
	for (int i = 0; i < 600; i++) {
		const uint64_t delta = uint64_t(16667 + noise(random));
		const int64_t smoothed = smoother.smooth(int64_t(delta));
		snapped += smoothed % 16666 == 0 ? 1 : 0;
		const FrameTimeAdvance expected = reference.advance_clamped(TICK_60, 60, double(smoothed) / 1000000.0);
		const FrameTimeAdvance got = timer.frame(delta);
		ASSERT_EQ(got.process_step, expected.process_step) << "frame " << i;
		ASSERT_EQ(got.physics_steps, expected.physics_steps) << "frame " << i;
	}
	EXPECT_GT(snapped, 400);
}

// The smoother against a display server whose vertical sync the test chooses.
class FrameDeltaSmootherTest : public testing::Test {
protected:
	TestOS os;
	VSyncDisplayServer display;
	FrameDeltaSmoother smoother;

	void SetUp() override { os.set_delta_smoothing(true); }

	// Feeds `p_count` frames of `p_delta` and returns what came out.
	std::vector<int64_t> feed(int p_count, int64_t p_delta) {
		std::vector<int64_t> out;
		for (int i = 0; i < p_count; i++) {
			out.push_back(smoother.smooth(p_delta));
		}
		return out;
	}
};

bool all_multiples_of(const std::vector<int64_t> &p_values, int64_t p_period) {
	for (const int64_t value : p_values) {
		if (value <= 0 || value % p_period != 0) {
			return false;
		}
	}
	return true;
}

TEST_F(FrameDeltaSmootherTest, ThreeAgreeingReadingsStartTheSnapping) {
	const std::vector<int64_t> before = feed(179, 16667);
	EXPECT_EQ(before, std::vector<int64_t>(179, 16667));
	const std::vector<int64_t> after = feed(200, 16667);
	EXPECT_TRUE(all_multiples_of(after, 16666));
}

TEST_F(FrameDeltaSmootherTest, SlowReadingsAreIgnoredWithoutAnEstimate) {
	// Three readings at 40 frames a second leave no estimate, so three at 60 still complete one.
	EXPECT_EQ(feed(180, 25000), std::vector<int64_t>(180, 25000));
	EXPECT_EQ(feed(179, 16667), std::vector<int64_t>(179, 16667));
	EXPECT_TRUE(all_multiples_of(feed(10, 16667), 16666));
}

TEST_F(FrameDeltaSmootherTest, SomeFramesAreNeverSmoothed) {
	struct Case {
		const char *name;
		int64_t delta;
		DisplayServerEnums::VSyncMode mode;
		bool smoothing;
	};
	const Case cases[] = {
		{ "above a second", 1000001, DisplayServerEnums::VSYNC_ENABLED, true },
		{ "below a millisecond", 999, DisplayServerEnums::VSYNC_ENABLED, true },
		{ "vertical sync off", 17000, DisplayServerEnums::VSYNC_DISABLED, true },
		{ "adaptive sync", 17000, DisplayServerEnums::VSYNC_ADAPTIVE, true },
		{ "smoothing off", 17000, DisplayServerEnums::VSYNC_ENABLED, false },
	};
	for (const Case &c : cases) {
		smoother = FrameDeltaSmoother();
		display.mode = DisplayServerEnums::VSYNC_ENABLED;
		os.set_delta_smoothing(true);
		feed(240, 16667);
		ASSERT_TRUE(all_multiples_of(feed(5, 16667), 16666)) << c.name;

		display.mode = c.mode;
		os.set_delta_smoothing(c.smoothing);
		EXPECT_EQ(feed(3, c.delta), std::vector<int64_t>(3, c.delta)) << c.name;
	}
}

TEST_F(FrameDeltaSmootherTest, TheEstimateLocksAfterTwentyAgreeingReadings) {
	struct Case {
		int readings;
		bool locked;
	};
	for (const Case c : { Case{ 19, false }, Case{ 20, true } }) {
		smoother = FrameDeltaSmoother();
		feed(c.readings * 60, 16667);
		// 62 frames a second, within 5% of the estimate: votes that would move an open estimate.
		const std::vector<int64_t> out = feed(40 * 60, 16129);
		EXPECT_EQ(all_multiples_of(out, 16666), c.locked) << c.readings;
	}
}

TEST_F(FrameDeltaSmootherTest, SnappedFramesCarryTheRemainder) {
	struct Case {
		const char *name;
		std::vector<int64_t> deltas; // Repeated.
	};
	const Case cases[] = {
		{ "steady", { 16667 } },
		{ "alternating", { 15000, 18333 } },
		{ "early and late", { 16000, 17333, 16500, 16834 } },
		{ "a missed refresh now and then", {} },
	};
	for (Case c : cases) {
		if (c.deltas.empty()) {
			// Rare enough that every 64-frame measurement stays within 5% of the estimate.
			c.deltas.assign(39, 16667);
			c.deltas.push_back(33333);
		}
		smoother = FrameDeltaSmoother();
		// A locked estimate, so that the votes of these frames cannot move it.
		feed(20 * 60, 16667);
		int64_t measured = 0;
		int64_t handed_out = 0;
		for (int round = 0; round < 100; round++) {
			for (const int64_t delta : c.deltas) {
				const int64_t out = smoother.smooth(delta);
				ASSERT_EQ(out % 16666, 0) << c.name;
				measured += delta;
				handed_out += out;
				ASSERT_LT(std::abs(measured - handed_out), 16666) << c.name;
			}
		}
	}
}

TEST_F(FrameDeltaSmootherTest, AMeasurementFarFromTheEstimateStopsTheSnapping) {
	feed(240, 16667);
	ASSERT_TRUE(all_multiples_of(feed(10, 16667), 16666));
	// 30 frames a second for a whole measurement: half the estimate, so the next frames pass through.
	feed(128, 33333);
	EXPECT_EQ(feed(3, 33333), std::vector<int64_t>(3, 33333));
}

} // namespace
