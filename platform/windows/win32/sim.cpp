#include "platform/windows/win32/sim.h"
#include "platform/windows/win32/layer_internal.h"

#include <cstring>

namespace win32 {

namespace layer {

SimState &sim_state() {
	static SimState state;
	return state;
}

bool sim_failure(sim::Failure p_failure) {
	SimState &state = sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.failures.count(p_failure) != 0;
}

} // namespace layer

namespace sim {

void reset() {
	layer::SimState &state = layer::sim_state();
	{
		std::lock_guard<std::mutex> guard(state.mutex);
		state.fake_clock = false;
		state.frequency = 1000000000;
		state.counter = 0;
		state.counter_step = 0;
		state.file_time = 0;
		state.sleeps.clear();
		state.message_waits.clear();
		state.timer_period_calls.clear();
		state.message_boxes.clear();
		state.failures.clear();
		state.hidden_exports.clear();
		state.drives.clear();
		state.network_roots.clear();
		state.consoles.clear();
		state.std_fds.clear();
		state.ui_language = 0;
		state.com_classes.clear();
	}
	layer::early_facts.feature_overridden = 0;
	layer::early_facts.feature_present = 0;
	layer::early_facts.record_message_boxes = true;
}

void use_fake_clock(bool p_fake) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.fake_clock = p_fake;
}

void set_performance_frequency(int64_t p_counts_per_second) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.frequency = p_counts_per_second;
}

void set_performance_counter(int64_t p_count) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.counter = p_count;
}

int64_t get_performance_counter() {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.counter;
}

void set_counter_step_per_read(int64_t p_counts) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.counter_step = p_counts;
}

void set_system_file_time(uint64_t p_file_time) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.file_time = p_file_time;
}

std::vector<DWORD> sleeps() {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.sleeps;
}

std::vector<DWORD> message_waits() {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.message_waits;
}

void clear_sleeps() {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.sleeps.clear();
	state.message_waits.clear();
}

std::vector<std::string> timer_period_calls() {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.timer_period_calls;
}

std::vector<MessageBoxRecord> message_boxes() {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.message_boxes;
}

void set_failure(Failure p_failure, bool p_fail) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	if (p_fail) {
		state.failures.insert(p_failure);
	} else {
		state.failures.erase(p_failure);
	}
}

void set_processor_feature(DWORD p_feature, bool p_present) {
	if (p_feature >= 64) {
		return;
	}
	const uint64_t bit = uint64_t(1) << p_feature;
	layer::early_facts.feature_overridden |= bit;
	if (p_present) {
		layer::early_facts.feature_present |= bit;
	} else {
		layer::early_facts.feature_present &= ~bit;
	}
}

void set_console(DWORD p_std_handle, bool p_console, DWORD p_mode) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.consoles[p_std_handle] = { p_console, p_mode };
}

void set_std_handle_fd(DWORD p_std_handle, int p_fd) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.std_fds[p_std_handle] = p_fd;
}

void set_ui_language(WORD p_language) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.ui_language = p_language;
}

void hide_export(const std::string &p_module, const std::string &p_proc_name) {
	std::string module;
	for (char c : p_module) {
		module += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
	}
	if (module.find('.') == std::string::npos) {
		module += ".dll";
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.hidden_exports.insert({ module, p_proc_name });
}

void map_drive(char16_t p_letter, const std::string &p_root) {
	if (p_letter >= u'a' && p_letter <= u'z') {
		p_letter = char16_t(p_letter - u'a' + u'A');
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.drives[p_letter] = p_root;
}

void map_network_root(const std::u16string &p_server_share, const std::string &p_root) {
	std::u16string key = p_server_share;
	for (char16_t &c : key) {
		if (c == u'\\') {
			c = u'/';
		} else if (c >= u'A' && c <= u'Z') {
			c = char16_t(c - u'A' + u'a');
		}
	}
	while (!key.empty() && key.back() == u'/') {
		key.pop_back();
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.network_roots[key] = p_root;
}

void register_com_class(const CLSID &p_clsid, ClassFactory p_factory) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.com_classes[layer::com_class_key(p_clsid)] = p_factory;
}

} // namespace sim

} // namespace win32
