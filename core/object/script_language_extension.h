#pragma once

#include "core/object/method_arg_type.h"
#include "core/object/ov_virtual.h"
#include "core/object/script_language.h"

OV_BIND_ENUM(ScriptLanguage::ScriptNameCasing)

// A script language that a script or an extension library supplies: every slot forwards to the
// overridable virtual named after it with a leading underscore. Records cross as dictionaries. The slots
// that exchange native pointers (stack-level instances, profiling arrays) keep the base behaviour until
// the extension interface hands such pointers over.
class ScriptLanguageExtension : public ScriptLanguage {
	OVCLASS(ScriptLanguageExtension, ScriptLanguage);

protected:
	static void _bind_methods();

public:
	// The completion and lookup vocabulary as scripts and extension libraries see it: the language's own
	// values, published under this class.
	enum LookupResultType {
		LOOKUP_RESULT_SCRIPT_LOCATION = ScriptLanguage::LOOKUP_RESULT_SCRIPT_LOCATION,
		LOOKUP_RESULT_CLASS = ScriptLanguage::LOOKUP_RESULT_CLASS,
		LOOKUP_RESULT_CLASS_CONSTANT = ScriptLanguage::LOOKUP_RESULT_CLASS_CONSTANT,
		LOOKUP_RESULT_CLASS_PROPERTY = ScriptLanguage::LOOKUP_RESULT_CLASS_PROPERTY,
		LOOKUP_RESULT_CLASS_METHOD = ScriptLanguage::LOOKUP_RESULT_CLASS_METHOD,
		LOOKUP_RESULT_CLASS_SIGNAL = ScriptLanguage::LOOKUP_RESULT_CLASS_SIGNAL,
		LOOKUP_RESULT_CLASS_ENUM = ScriptLanguage::LOOKUP_RESULT_CLASS_ENUM,
		LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE = ScriptLanguage::LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE,
		LOOKUP_RESULT_CLASS_ANNOTATION = ScriptLanguage::LOOKUP_RESULT_CLASS_ANNOTATION,
		LOOKUP_RESULT_LOCAL_CONSTANT = ScriptLanguage::LOOKUP_RESULT_LOCAL_CONSTANT,
		LOOKUP_RESULT_LOCAL_VARIABLE = ScriptLanguage::LOOKUP_RESULT_LOCAL_VARIABLE,
		LOOKUP_RESULT_MAX = ScriptLanguage::LOOKUP_RESULT_MAX,
	};
	enum CodeCompletionLocation {
		LOCATION_LOCAL = ScriptLanguage::LOCATION_LOCAL,
		LOCATION_PARENT_MASK = ScriptLanguage::LOCATION_PARENT_MASK,
		LOCATION_OTHER_USER_CODE = ScriptLanguage::LOCATION_OTHER_USER_CODE,
		LOCATION_OTHER = ScriptLanguage::LOCATION_OTHER,
	};
	enum CodeCompletionKind {
		CODE_COMPLETION_KIND_CLASS = ScriptLanguage::CODE_COMPLETION_KIND_CLASS,
		CODE_COMPLETION_KIND_FUNCTION = ScriptLanguage::CODE_COMPLETION_KIND_FUNCTION,
		CODE_COMPLETION_KIND_SIGNAL = ScriptLanguage::CODE_COMPLETION_KIND_SIGNAL,
		CODE_COMPLETION_KIND_VARIABLE = ScriptLanguage::CODE_COMPLETION_KIND_VARIABLE,
		CODE_COMPLETION_KIND_MEMBER = ScriptLanguage::CODE_COMPLETION_KIND_MEMBER,
		CODE_COMPLETION_KIND_ENUM = ScriptLanguage::CODE_COMPLETION_KIND_ENUM,
		CODE_COMPLETION_KIND_CONSTANT = ScriptLanguage::CODE_COMPLETION_KIND_CONSTANT,
		CODE_COMPLETION_KIND_NODE_PATH = ScriptLanguage::CODE_COMPLETION_KIND_NODE_PATH,
		CODE_COMPLETION_KIND_FILE_PATH = ScriptLanguage::CODE_COMPLETION_KIND_FILE_PATH,
		CODE_COMPLETION_KIND_PLAIN_TEXT = ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT,
		CODE_COMPLETION_KIND_KEYWORD = ScriptLanguage::CODE_COMPLETION_KIND_KEYWORD,
		CODE_COMPLETION_KIND_MAX = ScriptLanguage::CODE_COMPLETION_KIND_MAX,
	};

	OVVIRTUAL_REQUIRED(_get_name, String())
	String get_name() const override {
		String ret;
		_ov_call__get_name(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_init, void())
	void init() override {
		_ov_call__init();
	}
	OVVIRTUAL_REQUIRED(_get_type, String())
	String get_type() const override {
		String ret;
		_ov_call__get_type(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_extension, String())
	String get_extension() const override {
		String ret;
		_ov_call__get_extension(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_finish, void())
	void finish() override {
		_ov_call__finish();
	}
	OVVIRTUAL_REQUIRED(_get_reserved_words, PackedStringArray())
	PackedStringArray get_reserved_words() const override {
		PackedStringArray ret;
		_ov_call__get_reserved_words(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_is_control_flow_keyword, bool(String))
	bool is_control_flow_keyword(const String &p_keyword) const override {
		bool ret = false;
		_ov_call__is_control_flow_keyword(ret, p_keyword);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_comment_delimiters, PackedStringArray())
	PackedStringArray get_comment_delimiters() const override {
		PackedStringArray ret;
		_ov_call__get_comment_delimiters(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_doc_comment_delimiters, PackedStringArray())
	PackedStringArray get_doc_comment_delimiters() const override {
		PackedStringArray ret;
		_ov_call__get_doc_comment_delimiters(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_string_delimiters, PackedStringArray())
	PackedStringArray get_string_delimiters() const override {
		PackedStringArray ret;
		_ov_call__get_string_delimiters(ret);
		return ret;
	}
	OVVIRTUAL(_make_template, Ref<Script>(String, String, String))
	Ref<Script> make_template(const String &p_template, const String &p_class_name, const String &p_base_class_name) const override {
		Ref<Script> ret;
		return _ov_call__make_template(ret, p_template, p_class_name, p_base_class_name) ? ret : ScriptLanguage::make_template(p_template, p_class_name, p_base_class_name);
	}
	OVVIRTUAL(_is_using_templates, bool())
	bool is_using_templates() override {
		bool ret = false;
		return _ov_call__is_using_templates(ret) ? ret : ScriptLanguage::is_using_templates();
	}
	OVVIRTUAL(_validate_path, String(String))
	String validate_path(const String &p_path) const override {
		String ret;
		return _ov_call__validate_path(ret, p_path) ? ret : ScriptLanguage::validate_path(p_path);
	}
	OVVIRTUAL_REQUIRED(_supports_builtin_mode, bool())
	bool supports_builtin_mode() const override {
		bool ret = false;
		_ov_call__supports_builtin_mode(ret);
		return ret;
	}
	OVVIRTUAL(_supports_documentation, bool())
	bool supports_documentation() const override {
		bool ret = false;
		return _ov_call__supports_documentation(ret) ? ret : ScriptLanguage::supports_documentation();
	}
	OVVIRTUAL(_can_inherit_from_file, bool())
	bool can_inherit_from_file() const override {
		bool ret = false;
		return _ov_call__can_inherit_from_file(ret) ? ret : ScriptLanguage::can_inherit_from_file();
	}
	OVVIRTUAL_REQUIRED(_find_function, int(String, String))
	int find_function(const String &p_function, const String &p_code) const override {
		int ret = 0;
		_ov_call__find_function(ret, p_function, p_code);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_make_function, String(String, String, PackedStringArray))
	String make_function(const String &p_class, const String &p_name, const PackedStringArray &p_args) const override {
		String ret;
		_ov_call__make_function(ret, p_class, p_name, p_args);
		return ret;
	}
	OVVIRTUAL(_can_make_function, bool())
	bool can_make_function() const override {
		bool ret = false;
		return _ov_call__can_make_function(ret) ? ret : ScriptLanguage::can_make_function();
	}
	OVVIRTUAL(_open_in_external_editor, Error(Ref<Script>, int, int))
	Error open_in_external_editor(const Ref<Script> &p_script, int p_line, int p_col) override {
		Error ret = OK;
		return _ov_call__open_in_external_editor(ret, p_script, p_line, p_col) ? ret : ScriptLanguage::open_in_external_editor(p_script, p_line, p_col);
	}
	OVVIRTUAL(_overrides_external_editor, bool())
	bool overrides_external_editor() override {
		bool ret = false;
		return _ov_call__overrides_external_editor(ret) ? ret : ScriptLanguage::overrides_external_editor();
	}
	OVVIRTUAL_REQUIRED(_add_global_constant, void(StringName, Variant))
	void add_global_constant(const StringName &p_variable, const Variant &p_value) override {
		_ov_call__add_global_constant(p_variable, p_value);
	}
	OVVIRTUAL(_add_named_global_constant, void(StringName, Variant))
	void add_named_global_constant(const StringName &p_name, const Variant &p_value) override {
		if (!_ov_call__add_named_global_constant(p_name, p_value)) {
			ScriptLanguage::add_named_global_constant(p_name, p_value);
		}
	}
	OVVIRTUAL(_remove_named_global_constant, void(StringName))
	void remove_named_global_constant(const StringName &p_name) override {
		if (!_ov_call__remove_named_global_constant(p_name)) {
			ScriptLanguage::remove_named_global_constant(p_name);
		}
	}
	OVVIRTUAL(_thread_enter, void())
	void thread_enter() override {
		if (!_ov_call__thread_enter()) {
			ScriptLanguage::thread_enter();
		}
	}
	OVVIRTUAL(_thread_exit, void())
	void thread_exit() override {
		if (!_ov_call__thread_exit()) {
			ScriptLanguage::thread_exit();
		}
	}
	OVVIRTUAL_REQUIRED(_debug_get_error, String())
	String debug_get_error() const override {
		String ret;
		_ov_call__debug_get_error(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_debug_get_stack_level_count, int())
	int debug_get_stack_level_count() const override {
		int ret = 0;
		_ov_call__debug_get_stack_level_count(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_debug_get_stack_level_line, int(int))
	int debug_get_stack_level_line(int p_level) const override {
		int ret = 0;
		_ov_call__debug_get_stack_level_line(ret, p_level);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_debug_get_stack_level_function, String(int))
	String debug_get_stack_level_function(int p_level) const override {
		String ret;
		_ov_call__debug_get_stack_level_function(ret, p_level);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_debug_get_stack_level_source, String(int))
	String debug_get_stack_level_source(int p_level) const override {
		String ret;
		_ov_call__debug_get_stack_level_source(ret, p_level);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_debug_parse_stack_level_expression, String(int, String, int, int))
	String debug_parse_stack_level_expression(int p_level, const String &p_expression, int p_max_subitems, int p_max_depth) override {
		String ret;
		_ov_call__debug_parse_stack_level_expression(ret, p_level, p_expression, p_max_subitems, p_max_depth);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_reload_all_scripts, void())
	void reload_all_scripts() override {
		_ov_call__reload_all_scripts();
	}
	OVVIRTUAL_REQUIRED(_reload_scripts, void(Array, bool))
	void reload_scripts(const Array &p_scripts, bool p_soft_reload) override {
		_ov_call__reload_scripts(p_scripts, p_soft_reload);
	}
	OVVIRTUAL_REQUIRED(_reload_tool_script, void(Ref<Script>, bool))
	void reload_tool_script(const Ref<Script> &p_script, bool p_soft_reload) override {
		_ov_call__reload_tool_script(p_script, p_soft_reload);
	}
	OVVIRTUAL_REQUIRED(_profiling_start, void())
	void profiling_start() override {
		_ov_call__profiling_start();
	}
	OVVIRTUAL_REQUIRED(_profiling_stop, void())
	void profiling_stop() override {
		_ov_call__profiling_stop();
	}
	OVVIRTUAL_REQUIRED(_profiling_set_save_native_calls, void(bool))
	void profiling_set_save_native_calls(bool p_enable) override {
		_ov_call__profiling_set_save_native_calls(p_enable);
	}
	OVVIRTUAL(_frame, void())
	void frame() override {
		if (!_ov_call__frame()) {
			ScriptLanguage::frame();
		}
	}
	OVVIRTUAL(_handles_global_class_type, bool(String))
	bool handles_global_class_type(const String &p_type) const override {
		bool ret = false;
		return _ov_call__handles_global_class_type(ret, p_type) ? ret : ScriptLanguage::handles_global_class_type(p_type);
	}

	// Each template as a dictionary: "inherit", "name", "description", "content", "id".
	OVVIRTUAL(_get_built_in_templates, TypedArray<Dictionary>(StringName))
	Vector<ScriptTemplate> get_built_in_templates(const StringName &p_object) override;
	// A dictionary: "valid", "functions", "errors", "warnings", "safe_lines".
	OVVIRTUAL_REQUIRED(_validate, Dictionary(String, String, bool, bool, bool, bool))
	bool validate(const String &p_script, const String &p_path = "", List<String> *r_functions = nullptr,
			List<ScriptError> *r_errors = nullptr, List<Warning> *r_warnings = nullptr,
			HashSet<int> *r_safe_lines = nullptr) const override;
	OVVIRTUAL(_preferred_file_name_casing, ScriptNameCasing())
	ScriptNameCasing preferred_file_name_casing() const override;
	// A dictionary: "result", "force", "call_hint", "options" (each option a dictionary).
	OVVIRTUAL(_complete_code, Dictionary(String, String, Object *))
	Error complete_code(const String &p_code, const String &p_path, Object *p_owner,
			List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint) override;
	// A dictionary: "result", "type", "script", "class_name", "class_member", "class_path", "location", "value".
	OVVIRTUAL(_lookup_code, Dictionary(String, String, String, Object *))
	Error lookup_code(const String &p_code, const String &p_symbol, const String &p_path, Object *p_owner,
			LookupResult &r_result) override;
	OVVIRTUAL_REQUIRED(_auto_indent_code, String(String, int, int))
	void auto_indent_code(String &p_code, int p_from_line, int p_to_line) const override;
	// Dictionaries with a name list and a value list: "locals"/"members"/"globals" and "values".
	OVVIRTUAL_REQUIRED(_debug_get_stack_level_locals, Dictionary(int, int, int))
	void debug_get_stack_level_locals(int p_level, List<String> *p_locals, List<Variant> *p_values,
			int p_max_subitems = -1, int p_max_depth = -1) override;
	OVVIRTUAL_REQUIRED(_debug_get_stack_level_members, Dictionary(int, int, int))
	void debug_get_stack_level_members(int p_level, List<String> *p_members, List<Variant> *p_values,
			int p_max_subitems = -1, int p_max_depth = -1) override;
	OVVIRTUAL_REQUIRED(_debug_get_globals, Dictionary(int, int))
	void debug_get_globals(List<String> *p_globals, List<Variant> *p_values, int p_max_subitems = -1,
			int p_max_depth = -1) override;
	// Each level a dictionary: "file", "func", "line".
	OVVIRTUAL(_debug_get_current_stack_info, TypedArray<Dictionary>())
	Vector<StackInfo> debug_get_current_stack_info() override;
	OVVIRTUAL_REQUIRED(_get_recognized_extensions, PackedStringArray())
	void get_recognized_extensions(List<String> *p_extensions) const override;
	OVVIRTUAL_REQUIRED(_get_public_functions, TypedArray<Dictionary>())
	void get_public_functions(List<MethodInfo> *p_functions) const override;
	OVVIRTUAL_REQUIRED(_get_public_constants, Dictionary())
	void get_public_constants(List<Pair<String, Variant>> *p_constants) const override;
	OVVIRTUAL_REQUIRED(_get_public_annotations, TypedArray<Dictionary>())
	void get_public_annotations(List<MethodInfo> *p_annotations) const override;
	int profiling_get_accumulated_data(ProfilingInfo *, int) override { return 0; }
	int profiling_get_frame_data(ProfilingInfo *, int) override { return 0; }
	// A dictionary: "name", "base_type", "icon_path", "is_abstract", "is_tool".
	OVVIRTUAL(_get_global_class_name, Dictionary(String))
	String get_global_class_name(const String &p_path, String *r_base_type = nullptr, String *r_icon_path = nullptr,
			bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const override;
};

OV_BIND_ENUM(ScriptLanguageExtension::LookupResultType)
OV_BIND_ENUM(ScriptLanguageExtension::CodeCompletionLocation)
OV_BIND_ENUM(ScriptLanguageExtension::CodeCompletionKind)
