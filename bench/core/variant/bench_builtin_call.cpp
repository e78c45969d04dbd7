#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/vector3.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>

// Calling the vector methods by name, the scripting hot path: the general, validated and pointer entry
// points of Vector3 length, dot and lerp, the operations called directly, and as peer a standard map
// from text to std::function doing the same work, all in one process so that the ratios hold.

namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

// The three methods with their arguments as Variants and as native values.
struct MethodFixture {
	StringName name;
	int argcount = 0;
	Variant args[2];
	const Variant *arg_pointers[2] = { &args[0], &args[1] };
	Vector3 native_vector;
	double native_weight = 0.0;
	const void *native_pointers[2] = { &native_vector, &native_weight };
	Variant result_of_type;

	explicit MethodFixture(int64_t p_method) {
		const Vector3 other(0.25f, -1.5f, 2.0f);
		native_vector = other;
		native_weight = 0.375;
		switch (p_method) {
			case 0:
				name = StringName("length");
				result_of_type = 0.0;
				break;
			case 1:
				name = StringName("dot");
				argcount = 1;
				args[0] = other;
				result_of_type = 0.0;
				break;
			default:
				name = StringName("lerp");
				argcount = 2;
				args[0] = other;
				args[1] = native_weight;
				result_of_type = Vector3();
				break;
		}
	}
};

void set_label(benchmark::State &p_state) {
	static const char *const labels[] = { "length", "dot", "lerp" };
	p_state.SetLabel(labels[p_state.range(0)]);
}

void BM_BuiltinCallByName(benchmark::State &p_state) {
	ensure_registered();
	MethodFixture fixture(p_state.range(0));
	Variant base = Vector3(1.0f, 2.0f, 3.0f);
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		base.callp(fixture.name, fixture.arg_pointers, fixture.argcount, result, error);
		benchmark::DoNotOptimize(result);
	}
	set_label(p_state);
}
BENCHMARK(BM_BuiltinCallByName)->DenseRange(0, 2);

void BM_BuiltinValidatedCall(benchmark::State &p_state) {
	ensure_registered();
	MethodFixture fixture(p_state.range(0));
	const BuiltinMethodValidatedCall call = Variant::get_validated_builtin_method(Variant::VECTOR3, fixture.name);
	Variant base = Vector3(1.0f, 2.0f, 3.0f);
	Variant result = fixture.result_of_type;
	for (auto _ : p_state) {
		call(&base, fixture.arg_pointers, fixture.argcount, &result);
		benchmark::DoNotOptimize(result);
	}
	set_label(p_state);
}
BENCHMARK(BM_BuiltinValidatedCall)->DenseRange(0, 2);

void BM_BuiltinPointerCall(benchmark::State &p_state) {
	ensure_registered();
	MethodFixture fixture(p_state.range(0));
	const BuiltinMethodPtrCall call = Variant::get_ptr_builtin_method(Variant::VECTOR3, fixture.name);
	Vector3 base(1.0f, 2.0f, 3.0f);
	alignas(8) unsigned char result[sizeof(Vector3) > sizeof(double) ? sizeof(Vector3) : sizeof(double)];
	for (auto _ : p_state) {
		call(&base, fixture.native_pointers, result, fixture.argcount);
		benchmark::DoNotOptimize(result);
	}
	set_label(p_state);
}
BENCHMARK(BM_BuiltinPointerCall)->DenseRange(0, 2);

void BM_DirectOperation(benchmark::State &p_state) {
	const Vector3 other(0.25f, -1.5f, 2.0f);
	Vector3 base(1.0f, 2.0f, 3.0f);
	const int64_t method = p_state.range(0);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(base);
		if (method == 0) {
			benchmark::DoNotOptimize(base.length());
		} else if (method == 1) {
			benchmark::DoNotOptimize(base.dot(other));
		} else {
			benchmark::DoNotOptimize(base.lerp(other, 0.375f));
		}
	}
	set_label(p_state);
}
BENCHMARK(BM_DirectOperation)->DenseRange(0, 2);

// The peer: a call by name through a standard map of type-erased functions on Variants.
using PeerMethod = std::function<Variant(const Variant &, const Variant **)>;

std::unordered_map<std::string, PeerMethod> make_peer_table() {
	std::unordered_map<std::string, PeerMethod> table;
	table["length"] = [](const Variant &p_base, const Variant **) { return Variant(double(Vector3(p_base).length())); };
	table["dot"] = [](const Variant &p_base, const Variant **p_args) {
		return Variant(double(Vector3(p_base).dot(Vector3(*p_args[0]))));
	};
	table["lerp"] = [](const Variant &p_base, const Variant **p_args) {
		return Variant(Vector3(p_base).lerp(Vector3(*p_args[0]), float(*p_args[1])));
	};
	return table;
}

void BM_PeerUnorderedMapDispatch(benchmark::State &p_state) {
	ensure_registered();
	MethodFixture fixture(p_state.range(0));
	const std::unordered_map<std::string, PeerMethod> table = make_peer_table();
	const std::string key = String(fixture.name).to_utf8_bytes().get_data();
	Variant base = Vector3(1.0f, 2.0f, 3.0f);
	Variant result;
	for (auto _ : p_state) {
		const auto found = table.find(key);
		if (found != table.end()) {
			result = found->second(base, fixture.arg_pointers);
		}
		benchmark::DoNotOptimize(result);
	}
	set_label(p_state);
}
BENCHMARK(BM_PeerUnorderedMapDispatch)->DenseRange(0, 2);

} // namespace
