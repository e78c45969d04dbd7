#pragma once

#include "core/math/color.h"
#include "core/object/object.h"
#include "core/object/script.h"
#include "core/object/script_instance.h"
#include "core/templates/pair.h"
#include "core/templates/vector.h"
#include "core/variant/typed_array.h"

// One script language: creates and reloads its scripts, answers the debugger and the profiler and offers
// the editing services. Registered with the script server, which does not own it.
class ScriptLanguage : public Object {
	OVCLASS(ScriptLanguage, Object);

protected:
	static void _bind_methods();

public:
	enum ScriptNameCasing {
		SCRIPT_NAME_CASING_AUTO,
		SCRIPT_NAME_CASING_PASCAL_CASE,
		SCRIPT_NAME_CASING_SNAKE_CASE,
		SCRIPT_NAME_CASING_KEBAB_CASE,
		SCRIPT_NAME_CASING_CAMEL_CASE,
	};

	// What a symbol looked up in the code turned out to be.
	enum LookupResultType {
		LOOKUP_RESULT_SCRIPT_LOCATION,
		LOOKUP_RESULT_CLASS,
		LOOKUP_RESULT_CLASS_CONSTANT,
		LOOKUP_RESULT_CLASS_PROPERTY,
		LOOKUP_RESULT_CLASS_METHOD,
		LOOKUP_RESULT_CLASS_SIGNAL,
		LOOKUP_RESULT_CLASS_ENUM,
		LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE,
		LOOKUP_RESULT_CLASS_ANNOTATION,
		LOOKUP_RESULT_LOCAL_CONSTANT,
		LOOKUP_RESULT_LOCAL_VARIABLE,
		LOOKUP_RESULT_MAX,
	};

	// Where a completion candidate is declared, relative to the code being completed; each parent level
	// adds the mask once.
	enum CodeCompletionLocation {
		LOCATION_LOCAL = 0,
		LOCATION_PARENT_MASK = 1 << 8,
		LOCATION_OTHER_USER_CODE = 1 << 9,
		LOCATION_OTHER = 1 << 10,
	};

	enum CodeCompletionKind {
		CODE_COMPLETION_KIND_CLASS,
		CODE_COMPLETION_KIND_FUNCTION,
		CODE_COMPLETION_KIND_SIGNAL,
		CODE_COMPLETION_KIND_VARIABLE,
		CODE_COMPLETION_KIND_MEMBER,
		CODE_COMPLETION_KIND_ENUM,
		CODE_COMPLETION_KIND_CONSTANT,
		CODE_COMPLETION_KIND_NODE_PATH,
		CODE_COMPLETION_KIND_FILE_PATH,
		CODE_COMPLETION_KIND_PLAIN_TEXT,
		CODE_COMPLETION_KIND_KEYWORD,
		CODE_COMPLETION_KIND_MAX,
	};

	// One completion candidate and its ranking key against the text typed so far.
	struct CodeCompletionOption {
		CodeCompletionKind kind = CODE_COMPLETION_KIND_PLAIN_TEXT;
		String display; // Shown in the list; `matches` index into it.
		String insert_text;
		String theme_color_name; // The editor's colour key for the entry, when it has one.
		int32_t help_line = -1; // The line of the candidate's documentation, -1 for none.
		int32_t reserved[3] = {};
		Color font_color = Color(0, 0, 0, 1);
		Ref<Resource> icon;
		Variant default_value;
		// Segments of `display` (start, length) that matched the typed text. Whoever changes them sets
		// `matches_dirty`.
		Vector<Pair<int, int>> matches;
		bool matches_dirty = true;
		int location = LOCATION_OTHER;

		CodeCompletionOption();
		CodeCompletionOption(const String &p_text, CodeCompletionKind p_kind, int p_location = LOCATION_OTHER);

		// The key that ranks this candidate: smaller sorts first. Recomputed only after `matches` changed.
		TypedArray<int64_t> get_option_characteristics(const String &p_base);
		void clear_characteristics();
		// The key as last computed; warns when `matches` changed since.
		TypedArray<int64_t> get_option_cached_characteristics() const;

	private:
		TypedArray<int64_t> characteristics;
	};

	// One level of a script call stack.
	struct StackInfo {
		String file;
		String function;
		int line = 0;
	};

	// The profiler's figures for one script function.
	struct ProfilingInfo {
		StringName signature;
		uint64_t call_count = 0;
		uint64_t total_time = 0;
		uint64_t self_time = 0;
	};

	// A template offered for new scripts.
	struct ScriptTemplate {
		String inherit = "Object";
		String name;
		String description;
		String content;
		int id = 0;
	};

	struct ScriptError {
		String path;
		int line = -1;
		int column = -1;
		String message;
	};

	struct Warning {
		int start_line = -1;
		int end_line = -1;
		int code = 0;
		String string_code;
		String message;
	};

	// What `lookup_code` found for a symbol.
	struct LookupResult {
		LookupResultType type = LOOKUP_RESULT_MAX;
		Ref<Script> script;
		String class_name;
		String class_member;
		String class_path;
		int location = -1;
		Variant value;
	};

	virtual String get_name() const = 0;
	virtual void init() = 0;
	// The class name of its scripts.
	virtual String get_type() const = 0;
	// Its script file extension, without the dot.
	virtual String get_extension() const = 0;
	virtual void finish() = 0;

	virtual Vector<String> get_reserved_words() const = 0;
	virtual bool is_control_flow_keyword(const String &p_keyword) const = 0;
	virtual Vector<String> get_comment_delimiters() const = 0;
	virtual Vector<String> get_doc_comment_delimiters() const = 0;
	virtual Vector<String> get_string_delimiters() const = 0;
	virtual Ref<Script> make_template(const String &p_template, const String &p_class_name,
			const String &p_base_class_name) const;
	virtual Vector<ScriptTemplate> get_built_in_templates(const StringName &p_object);
	virtual bool is_using_templates() { return false; }
	virtual bool validate(const String &p_script, const String &p_path = "", List<String> *r_functions = nullptr,
			List<ScriptError> *r_errors = nullptr, List<Warning> *r_warnings = nullptr,
			HashSet<int> *r_safe_lines = nullptr) const = 0;
	// The error text for a path a new script may not take, "" when it may.
	virtual String validate_path(const String &p_path) const;
	virtual bool supports_builtin_mode() const = 0;
	virtual bool supports_documentation() const { return false; }
	virtual bool can_inherit_from_file() const { return false; }
	virtual int find_function(const String &p_function, const String &p_code) const = 0;
	virtual String make_function(const String &p_class, const String &p_name, const PackedStringArray &p_args) const = 0;
	virtual bool can_make_function() const { return true; }
	virtual Error open_in_external_editor(const Ref<Script> &p_script, int p_line, int p_col);
	virtual bool overrides_external_editor() { return false; }
	virtual ScriptNameCasing preferred_file_name_casing() const { return SCRIPT_NAME_CASING_SNAKE_CASE; }

	virtual Error complete_code(const String &p_code, const String &p_path, Object *p_owner,
			List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint);
	virtual Error lookup_code(const String &p_code, const String &p_symbol, const String &p_path, Object *p_owner,
			LookupResult &r_result);
	virtual void auto_indent_code(String &p_code, int p_from_line, int p_to_line) const = 0;

	virtual void add_global_constant(const StringName &p_variable, const Variant &p_value) = 0;
	virtual void add_named_global_constant(const StringName &p_name, const Variant &p_value) {
		(void)p_name;
		(void)p_value;
	}
	virtual void remove_named_global_constant(const StringName &p_name) { (void)p_name; }

	// Per-thread set-up and tear-down, called by the script server.
	virtual void thread_enter() {}
	virtual void thread_exit() {}

	virtual String debug_get_error() const = 0;
	virtual int debug_get_stack_level_count() const = 0;
	virtual int debug_get_stack_level_line(int p_level) const = 0;
	virtual String debug_get_stack_level_function(int p_level) const = 0;
	virtual String debug_get_stack_level_source(int p_level) const = 0;
	virtual void debug_get_stack_level_locals(int p_level, List<String> *p_locals, List<Variant> *p_values,
			int p_max_subitems = -1, int p_max_depth = -1) = 0;
	virtual void debug_get_stack_level_members(int p_level, List<String> *p_members, List<Variant> *p_values,
			int p_max_subitems = -1, int p_max_depth = -1) = 0;
	virtual ScriptInstance *debug_get_stack_level_instance(int p_level) {
		(void)p_level;
		return nullptr;
	}
	virtual void debug_get_globals(List<String> *p_globals, List<Variant> *p_values, int p_max_subitems = -1,
			int p_max_depth = -1) = 0;
	virtual String debug_parse_stack_level_expression(int p_level, const String &p_expression,
			int p_max_subitems = -1, int p_max_depth = -1) = 0;
	virtual Vector<StackInfo> debug_get_current_stack_info() { return Vector<StackInfo>(); }

	virtual void reload_all_scripts() = 0;
	virtual void reload_scripts(const Array &p_scripts, bool p_soft_reload) = 0;
	virtual void reload_tool_script(const Ref<Script> &p_script, bool p_soft_reload) = 0;

	virtual void get_recognized_extensions(List<String> *p_extensions) const = 0;
	virtual void get_public_functions(List<MethodInfo> *p_functions) const = 0;
	virtual void get_public_constants(List<Pair<String, Variant>> *p_constants) const = 0;
	virtual void get_public_annotations(List<MethodInfo> *p_annotations) const = 0;

	virtual void profiling_start() = 0;
	virtual void profiling_stop() = 0;
	virtual void profiling_set_save_native_calls(bool p_enable) = 0;
	// Fill up to `p_info_max` records; answer how many were filled.
	virtual int profiling_get_accumulated_data(ProfilingInfo *p_info_arr, int p_info_max) = 0;
	virtual int profiling_get_frame_data(ProfilingInfo *p_info_arr, int p_info_max) = 0;

	// Called by the frame loop once per frame.
	virtual void frame() {}

	virtual bool handles_global_class_type(const String &p_type) const {
		(void)p_type;
		return false;
	}
	// The global class a script file declares, "" when none.
	virtual String get_global_class_name(const String &p_path, String *r_base_type = nullptr,
			String *r_icon_path = nullptr, bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const;

	// Appends the names of the built-in value types, for highlighting.
	void get_core_type_words(List<String> *p_core_type_words) const;
};
