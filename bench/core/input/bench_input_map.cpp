#include "bench/core/string/string_name_bench_setup.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/input_registration.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/variant/variant_construct.h"

#include <benchmark/benchmark.h>

#include <vector>

// The input object asks the map, for every event it handles, which bound event of each action the
// event triggers. A map of 100 actions with four events each (two keys, a mouse button and a joypad
// button); the asked action is the last one and the event matches its last bound event, or nothing.
// No peer library does this work; the figures track the map's own cost.

namespace {

constexpr int BENCH_INPUT_MAP_ACTIONS = 100;

struct BenchInputMapFixture {
	InputMap *map = nullptr;
	std::vector<StringName> actions;
	Ref<InputEvent> key_hit;
	Ref<InputEvent> mouse_hit;
	Ref<InputEvent> joypad_hit;
	Ref<InputEvent> miss;

	BenchInputMapFixture() {
		Thread::make_main_thread();
		ensure_string_names_for_bench();
		register_variant_constructors();
		register_input_classes();
		map = memnew(InputMap);
		for (int i = 0; i < BENCH_INPUT_MAP_ACTIONS; i++) {
			const StringName action(("action_" + int_to_string(i)));
			actions.push_back(action);
			map->add_action(action, 0.5f);
			map->action_add_event(action, InputEventKey::create_reference(Key(KEY_A + i % 26)));
			map->action_add_event(action, InputEventKey::create_reference(KEY_MASK_CTRL | Key(KEY_A + i % 26)));
			Ref<InputEventMouseButton> button;
			button.instantiate();
			button->set_button_index(MouseButton(1 + i % 9));
			map->action_add_event(action, button);
			map->action_add_event(action, InputEventJoypadButton::create_reference(JoyButton(i % 26), -1));
		}
		const int last = BENCH_INPUT_MAP_ACTIONS - 1;
		Ref<InputEventKey> key = InputEventKey::create_reference(KEY_MASK_CTRL | Key(KEY_A + last % 26));
		key->set_pressed(true);
		key_hit = key;
		Ref<InputEventMouseButton> button;
		button.instantiate();
		button->set_button_index(MouseButton(1 + last % 9));
		button->set_pressed(true);
		mouse_hit = button;
		Ref<InputEventJoypadButton> pad = InputEventJoypadButton::create_reference(JoyButton(last % 26), 0);
		pad->set_pressed(true);
		joypad_hit = pad;
		miss = InputEventKey::create_reference(KEY_F12);
	}
};

BenchInputMapFixture &bench_input_map_fixture() {
	static BenchInputMapFixture fixture;
	return fixture;
}

void bench_input_map_index(benchmark::State &p_state, Ref<InputEvent> BenchInputMapFixture::*p_event) {
	BenchInputMapFixture &fixture = bench_input_map_fixture();
	const Ref<InputEvent> &event = fixture.*p_event;
	const StringName &action = fixture.actions.back();
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(fixture.map->event_get_action_index(event, action));
	}
}

// Every action asked in turn, as the input object walks its table for one event.
void bench_input_map_all_actions(benchmark::State &p_state) {
	BenchInputMapFixture &fixture = bench_input_map_fixture();
	for (auto _ : p_state) {
		int32_t found = 0;
		for (const StringName &action : fixture.actions) {
			found += fixture.map->event_get_action_index(fixture.key_hit, action) >= 0 ? 1 : 0;
		}
		benchmark::DoNotOptimize(found);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * BENCH_INPUT_MAP_ACTIONS);
}

} // namespace

BENCHMARK_CAPTURE(bench_input_map_index, key, &BenchInputMapFixture::key_hit);
BENCHMARK_CAPTURE(bench_input_map_index, mouse_button, &BenchInputMapFixture::mouse_hit);
BENCHMARK_CAPTURE(bench_input_map_index, joypad_button, &BenchInputMapFixture::joypad_hit);
BENCHMARK_CAPTURE(bench_input_map_index, miss, &BenchInputMapFixture::miss);
BENCHMARK(bench_input_map_all_actions);
