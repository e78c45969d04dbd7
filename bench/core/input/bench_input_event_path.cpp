#include "bench/core/string/string_name_bench_setup.h"
#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/input_registration.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/variant/variant_construct.h"

#include <benchmark/benchmark.h>

// The input object's event path: mouse motion is the most frequent event, so 10,000 motions are
// parsed and flushed with accumulation on (they merge into one buffered event) and off (each is
// handled at once); and key presses and releases are handled against the 91 built-in actions loaded
// into the map. No peer library does this work; the figures track the input object's own cost.

namespace {

struct BenchInputEventPathFixture {
	Input *input = nullptr;
	Ref<InputEventKey> press;
	Ref<InputEventKey> release;

	BenchInputEventPathFixture() {
		Thread::make_main_thread();
		ensure_string_names_for_bench();
		register_variant_constructors();
		register_input_classes();
		Input::initialize_class();
		InputMap *map = InputMap::get_singleton();
		if (map == nullptr) {
			map = memnew(InputMap);
		}
		map->load_builtin_actions();
		input = memnew(Input);
		input->set_event_dispatch_function([](const Ref<InputEvent> &) {});
		press = InputEventKey::create_reference(KEY_ENTER);
		press->set_pressed(true);
		release = InputEventKey::create_reference(KEY_ENTER);
	}
};

BenchInputEventPathFixture &bench_input_event_path_fixture() {
	static BenchInputEventPathFixture fixture;
	return fixture;
}

void bench_input_event_path_motions(benchmark::State &p_state) {
	Input *input = bench_input_event_path_fixture().input;
	input->set_use_accumulated_input(p_state.range(0) != 0);
	constexpr int motions = 10000;
	for (auto _ : p_state) {
		for (int i = 0; i < motions; i++) {
			Ref<InputEventMouseMotion> motion;
			motion.instantiate();
			motion->set_relative(Vector2(1, 0));
			motion->set_global_position(Vector2(float(i), 0));
			input->parse_input_event(motion);
		}
		input->flush_buffered_events();
	}
	input->set_use_accumulated_input(true);
	p_state.SetItemsProcessed(p_state.iterations() * motions);
}

void bench_input_event_path_keys(benchmark::State &p_state) {
	BenchInputEventPathFixture &fixture = bench_input_event_path_fixture();
	for (auto _ : p_state) {
		fixture.input->parse_input_event(fixture.press);
		fixture.input->parse_input_event(fixture.release);
		fixture.input->flush_buffered_events();
	}
	p_state.SetItemsProcessed(p_state.iterations() * 2);
}

} // namespace

BENCHMARK(bench_input_event_path_motions)->Arg(1)->Arg(0)->ArgName("accumulate");
BENCHMARK(bench_input_event_path_keys);
