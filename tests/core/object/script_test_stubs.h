#pragma once

#include "core/object/script_language.h"

#include <atomic>

// Plain answers for every slot a script must provide, so that a test double overrides only what its
// test is about.
class ScriptStub : public Script {
public:
	bool can_instantiate() const override { return false; }
	Ref<Script> get_base_script() const override { return Ref<Script>(); }
	StringName get_global_name() const override { return StringName(); }
	bool inherits_script(const Ref<Script> &p_script) const override { return p_script.ptr() == this; }
	StringName get_instance_base_type() const override { return StringName(); }
	ScriptInstance *instance_create(Object *) override { return nullptr; }
	bool has_source_code() const override { return false; }
	String get_source_code() const override { return String(); }
	void set_source_code(const String &) override {}
	Error reload(bool) override { return OK; }
	bool has_method(const StringName &) const override { return false; }
	MethodInfo get_method_info(const StringName &) const override { return MethodInfo(); }
	bool is_tool() const override { return false; }
	bool is_valid() const override { return true; }
	bool is_abstract() const override { return false; }
	ScriptLanguage *get_language() const override { return nullptr; }
	bool has_script_signal(const StringName &) const override { return false; }
	void get_script_signal_list(List<MethodInfo> *) const override {}
	bool get_property_default_value(const StringName &, Variant &) const override { return false; }
	void get_script_method_list(List<MethodInfo> *) const override {}
	void get_script_property_list(List<PropertyInfo> *) const override {}
	Variant get_rpc_config() const override { return Variant(); }
};

class ScriptInstanceStub : public ScriptInstance {
public:
	bool set(const StringName &, const Variant &) override { return false; }
	bool get(const StringName &, Variant &) const override { return false; }
	void get_property_list(List<PropertyInfo> *) const override {}
	Variant::Type get_property_type(const StringName &, bool *r_is_valid) const override {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return Variant::NIL;
	}
	void validate_property(PropertyInfo &) const override {}
	bool property_can_revert(const StringName &) const override { return false; }
	bool property_get_revert(const StringName &, Variant &) const override { return false; }
	void get_method_list(List<MethodInfo> *) const override {}
	bool has_method(const StringName &) const override { return false; }
	Variant callp(const StringName &, const Variant **, int, Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	void notification(int, bool) override {}
	Ref<Script> get_script() const override { return Ref<Script>(); }
	ScriptLanguage *get_language() override { return nullptr; }
};

// A language whose names, stack and variables a test sets; it counts the calls the script server makes.
class ScriptLanguageStub : public ScriptLanguage {
public:
	String name = "StubLang";
	String extension = "stub";
	String type = "StubScript";
	// Pool workers enter and leave languages while the test thread reads these.
	std::atomic<int> init_calls = 0;
	std::atomic<int> finish_calls = 0;
	std::atomic<int> thread_enter_calls = 0;
	std::atomic<int> thread_exit_calls = 0;
	Vector<StackInfo> stack;
	List<String> global_names;
	List<Variant> global_values;
	List<String> local_names;
	List<Variant> local_values;
	List<String> member_names;
	List<Variant> member_values;

	ScriptLanguageStub() {}
	ScriptLanguageStub(const String &p_name, const String &p_extension, const String &p_type) :
			name(p_name), extension(p_extension), type(p_type) {}

	String get_name() const override { return name; }
	void init() override { init_calls++; }
	String get_type() const override { return type; }
	String get_extension() const override { return extension; }
	void finish() override { finish_calls++; }
	Vector<String> get_reserved_words() const override { return Vector<String>(); }
	bool is_control_flow_keyword(const String &) const override { return false; }
	Vector<String> get_comment_delimiters() const override { return Vector<String>(); }
	Vector<String> get_doc_comment_delimiters() const override { return Vector<String>(); }
	Vector<String> get_string_delimiters() const override { return Vector<String>(); }
	bool validate(const String &, const String &, List<String> *, List<ScriptError> *, List<Warning> *,
			HashSet<int> *) const override {
		return true;
	}
	bool supports_builtin_mode() const override { return false; }
	int find_function(const String &, const String &) const override { return -1; }
	String make_function(const String &, const String &, const PackedStringArray &) const override { return String(); }
	void auto_indent_code(String &, int, int) const override {}
	void add_global_constant(const StringName &, const Variant &) override {}
	void thread_enter() override { thread_enter_calls++; }
	void thread_exit() override { thread_exit_calls++; }
	String debug_get_error() const override { return String(); }
	int debug_get_stack_level_count() const override { return stack.size(); }
	int debug_get_stack_level_line(int) const override { return 0; }
	String debug_get_stack_level_function(int) const override { return String(); }
	String debug_get_stack_level_source(int) const override { return String(); }
	void debug_get_stack_level_locals(int, List<String> *p_locals, List<Variant> *p_values, int, int) override {
		append(local_names, local_values, p_locals, p_values);
	}
	void debug_get_stack_level_members(int, List<String> *p_members, List<Variant> *p_values, int, int) override {
		append(member_names, member_values, p_members, p_values);
	}
	void debug_get_globals(List<String> *p_globals, List<Variant> *p_values, int, int) override {
		append(global_names, global_values, p_globals, p_values);
	}
	String debug_parse_stack_level_expression(int, const String &, int, int) override { return String(); }
	Vector<StackInfo> debug_get_current_stack_info() override { return stack; }
	void reload_all_scripts() override {}
	void reload_scripts(const Array &, bool) override {}
	void reload_tool_script(const Ref<Script> &, bool) override {}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back(extension); }
	void get_public_functions(List<MethodInfo> *) const override {}
	void get_public_constants(List<Pair<String, Variant>> *) const override {}
	void get_public_annotations(List<MethodInfo> *) const override {}
	void profiling_start() override {}
	void profiling_stop() override {}
	void profiling_set_save_native_calls(bool) override {}
	int profiling_get_accumulated_data(ProfilingInfo *, int) override { return 0; }
	int profiling_get_frame_data(ProfilingInfo *, int) override { return 0; }

	void push_frame(const String &p_function, const String &p_file, int p_line) {
		StackInfo info;
		info.function = p_function;
		info.file = p_file;
		info.line = p_line;
		stack.push_back(info);
	}

private:
	static void append(const List<String> &p_names, const List<Variant> &p_values, List<String> *r_names,
			List<Variant> *r_values) {
		for (const List<String>::Element *e = p_names.front(); e != nullptr; e = e->next()) {
			r_names->push_back(e->get());
		}
		for (const List<Variant>::Element *e = p_values.front(); e != nullptr; e = e->next()) {
			r_values->push_back(e->get());
		}
	}
};
