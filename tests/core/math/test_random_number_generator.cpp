#include "core/math/random_number_generator.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] testing::Environment *const random_number_generator_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "RandomNumberGenerator" }));

void register_random_number_generator() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<RandomNumberGenerator>();
	}
}

std::vector<uint32_t> draws(RandomNumberGenerator &p_rng, int p_count) {
	std::vector<uint32_t> values;
	for (int i = 0; i < p_count; i++) {
		values.push_back(p_rng.randi());
	}
	return values;
}

TEST(RandomNumberGenerator, EqualSeedsGiveEqualStreams) {
	Ref<RandomNumberGenerator> a;
	a.instantiate();
	Ref<RandomNumberGenerator> b;
	b.instantiate();
	a->set_seed(12345);
	b->set_seed(12345);
	EXPECT_EQ(draws(*a.ptr(), 16), draws(*b.ptr(), 16));
	EXPECT_EQ(a->get_seed(), 12345u);

	// The same as the engine generator seeded alike.
	RandomPCG reference;
	reference.seed(12345);
	b->set_seed(12345);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(b->randi(), reference.rand());
	}
}

TEST(RandomNumberGenerator, RestoringStateRepeatsDrawsAndSeedAfterStateDiscardsIt) {
	Ref<RandomNumberGenerator> rng;
	rng.instantiate();
	rng->set_seed(99);
	rng->randi();
	const uint64_t saved = rng->get_state();
	const std::vector<uint32_t> after = draws(*rng.ptr(), 8);

	rng->set_state(saved);
	EXPECT_EQ(draws(*rng.ptr(), 8), after);
	EXPECT_EQ(rng->get_seed(), 99u);

	// Setting the seed after the state starts the seed's stream from its beginning.
	rng->set_state(saved);
	rng->set_seed(99);
	const uint32_t first_of_seed = rng->randi();
	Ref<RandomNumberGenerator> fresh;
	fresh.instantiate();
	fresh->set_seed(99);
	EXPECT_EQ(first_of_seed, fresh->randi());
}

TEST(RandomNumberGenerator, RandomizeChoosesAReproducibleSeed) {
	TestOS os; // The clock the seed comes from.
	os.unix_time = 1800000000.25;
	os.ticks_usec = 4321;
	Ref<RandomNumberGenerator> rng;
	rng.instantiate();
	const uint64_t before = rng->get_seed();
	rng->randomize();
	const uint64_t chosen = rng->get_seed();
	EXPECT_NE(chosen, before);
	const std::vector<uint32_t> stream = draws(*rng.ptr(), 8);
	rng->set_seed(chosen);
	EXPECT_EQ(draws(*rng.ptr(), 8), stream);

	// A new object is time-seeded: not the generator's fixed default.
	EXPECT_NE(rng->get_seed(), RandomPCG::DEFAULT_SEED);
}

TEST(RandomNumberGenerator, DrawsStayInTheirRanges) {
	Ref<RandomNumberGenerator> rng;
	rng.instantiate();
	rng->set_seed(7);
	EXPECT_EQ(rng->randi_range(5, 5), 5);
	EXPECT_EQ(rng->randfn(3.5f, 0.0f), 3.5f);
	for (int i = 0; i < 200; i++) {
		const int32_t value = rng->randi_range(10, -3);
		EXPECT_TRUE(value >= -3 && value <= 10) << value;
		const real_t unit = rng->randf();
		EXPECT_TRUE(unit >= 0.0f && unit <= 1.0f) << unit;
		const real_t ranged = rng->randf_range(2.0f, 4.0f);
		EXPECT_TRUE(ranged >= 2.0f && ranged <= 4.0f) << ranged;
		EXPECT_TRUE(std::isfinite(rng->randfn()));
	}
	Vector<float> weights;
	weights.push_back(0.0f);
	weights.push_back(1.0f);
	weights.push_back(0.0f);
	EXPECT_EQ(rng->rand_weighted(weights), 1);
}

TEST(RandomNumberGenerator, RandfnFollowsBoxMullerOverTheTwoDraws) {
	Ref<RandomNumberGenerator> rng;
	rng.instantiate();
	rng->set_seed(2024);
	RandomPCG reference;
	reference.seed(2024);
	const float t = reference.randf();
	const float u = reference.randf();
	const double expected = std::sqrt(-2.0 * double(std::log(t < 0.00001f ? t + 0.00001f : t))) *
			double(std::cos(6.2831855f * u)) * 2.0 + 1.0;
	EXPECT_EQ(rng->randfn(1.0f, 2.0f), float(expected));
}

TEST(RandomNumberGenerator, RegisteredWithPropertiesAndTheDefaultsOfRandfn) {
	register_random_number_generator();
	EXPECT_TRUE(ClassDB::is_parent_class("RandomNumberGenerator", "RefCounted"));
	List<PropertyInfo> properties;
	ClassDB::get_property_list("RandomNumberGenerator", &properties, true);
	std::vector<std::string> names;
	for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
		if (E->get().type == Variant::INT) {
			names.push_back(std::string(E->get().name.to_utf8_bytes().get_data()));
		}
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "seed", "state" }));

	MethodBind *randfn = ClassDB::get_method("RandomNumberGenerator", "randfn");
	ASSERT_NE(randfn, nullptr);
	EXPECT_EQ(randfn->get_default_argument_count(), 2);

	// Through the class database, with a script's 64-bit integer narrowed to the seed.
	Object *object = ClassDB::instantiate("RandomNumberGenerator");
	ASSERT_NE(object, nullptr);
	Ref<RandomNumberGenerator> rng(Object::cast_to<RandomNumberGenerator>(object));
	const Variant seed = int64_t(55);
	const Variant *args[] = { &seed };
	Callable::CallError error;
	ClassDB::get_method("RandomNumberGenerator", "set_seed")->call(object, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(rng->get_seed(), 55u);
}

} // namespace
