#include "core/math/random_number_generator.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/templates/vector.h"

#include <cmath>

RandomNumberGenerator::RandomNumberGenerator() {
	randbase.randomize();
}

real_t RandomNumberGenerator::randfn(real_t p_mean, real_t p_deviation) {
	// Box-Muller. The nudge keeps the logarithm finite; the first draw feeds it, the second the angle.
	float t = randbase.randf();
	if (t < 0.00001f) {
		t += 0.00001f;
	}
	const float u = randbase.randf();
	const float log_t = std::log(t);
	const float cosine = std::cos(6.2831855f * u);
	return real_t(std::sqrt(-2.0 * double(log_t)) * double(cosine) * double(p_deviation) + double(p_mean));
}

int64_t RandomNumberGenerator::rand_weighted(const Vector<float> &p_weights) {
	return randbase.rand_weighted(p_weights);
}

void RandomNumberGenerator::_bind_methods() {
	ClassDB::bind_method("set_seed", &RandomNumberGenerator::set_seed);
	ClassDB::bind_method("get_seed", &RandomNumberGenerator::get_seed);
	ClassDB::bind_method("set_state", &RandomNumberGenerator::set_state);
	ClassDB::bind_method("get_state", &RandomNumberGenerator::get_state);
	ClassDB::bind_method("randi", &RandomNumberGenerator::randi);
	ClassDB::bind_method("randf", &RandomNumberGenerator::randf);
	ClassDB::bind_method("randfn", &RandomNumberGenerator::randfn, 0.0, 1.0);
	ClassDB::bind_method("randf_range", &RandomNumberGenerator::randf_range);
	ClassDB::bind_method("randi_range", &RandomNumberGenerator::randi_range);
	ClassDB::bind_method("rand_weighted", &RandomNumberGenerator::rand_weighted);
	ClassDB::bind_method("randomize", &RandomNumberGenerator::randomize);

	// The real initial values depend on the time of creation, so the documented default is 0.
	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "seed"), "set_seed", "get_seed");
	ClassDB::set_property_default_value(name, "seed", 0);
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "state"), "set_state", "get_state");
	ClassDB::set_property_default_value(name, "state", 0);
}
