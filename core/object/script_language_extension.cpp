#include "core/object/script_language_extension.h"

#include "core/math/vector2i.h"
#include "core/object/class_db.h"
#include "core/variant/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

void ScriptLanguageExtension::_bind_methods() {
	static const struct {
		const char *enumeration;
		const char *name;
		int64_t value;
	} CONSTANTS[] = {
		{ "LookupResultType", "LOOKUP_RESULT_SCRIPT_LOCATION", LOOKUP_RESULT_SCRIPT_LOCATION },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS", LOOKUP_RESULT_CLASS },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_CONSTANT", LOOKUP_RESULT_CLASS_CONSTANT },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_PROPERTY", LOOKUP_RESULT_CLASS_PROPERTY },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_METHOD", LOOKUP_RESULT_CLASS_METHOD },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_SIGNAL", LOOKUP_RESULT_CLASS_SIGNAL },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_ENUM", LOOKUP_RESULT_CLASS_ENUM },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE", LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE },
		{ "LookupResultType", "LOOKUP_RESULT_CLASS_ANNOTATION", LOOKUP_RESULT_CLASS_ANNOTATION },
		{ "LookupResultType", "LOOKUP_RESULT_LOCAL_CONSTANT", LOOKUP_RESULT_LOCAL_CONSTANT },
		{ "LookupResultType", "LOOKUP_RESULT_LOCAL_VARIABLE", LOOKUP_RESULT_LOCAL_VARIABLE },
		{ "LookupResultType", "LOOKUP_RESULT_MAX", LOOKUP_RESULT_MAX },
		{ "CodeCompletionLocation", "LOCATION_LOCAL", LOCATION_LOCAL },
		{ "CodeCompletionLocation", "LOCATION_PARENT_MASK", LOCATION_PARENT_MASK },
		{ "CodeCompletionLocation", "LOCATION_OTHER_USER_CODE", LOCATION_OTHER_USER_CODE },
		{ "CodeCompletionLocation", "LOCATION_OTHER", LOCATION_OTHER },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_CLASS", CODE_COMPLETION_KIND_CLASS },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_FUNCTION", CODE_COMPLETION_KIND_FUNCTION },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_SIGNAL", CODE_COMPLETION_KIND_SIGNAL },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_VARIABLE", CODE_COMPLETION_KIND_VARIABLE },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_MEMBER", CODE_COMPLETION_KIND_MEMBER },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_ENUM", CODE_COMPLETION_KIND_ENUM },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_CONSTANT", CODE_COMPLETION_KIND_CONSTANT },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_NODE_PATH", CODE_COMPLETION_KIND_NODE_PATH },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_FILE_PATH", CODE_COMPLETION_KIND_FILE_PATH },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_PLAIN_TEXT", CODE_COMPLETION_KIND_PLAIN_TEXT },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_KEYWORD", CODE_COMPLETION_KIND_KEYWORD },
		{ "CodeCompletionKind", "CODE_COMPLETION_KIND_MAX", CODE_COMPLETION_KIND_MAX },
	};
	for (const auto &constant : CONSTANTS) {
		ClassDB::bind_integer_constant(get_class_static(), constant.enumeration, constant.name, constant.value);
	}
}

// Reading what an extension hands over: a missing key or a value of another type gives the default.
static Variant field(const Dictionary &p_record, const char *p_key, Variant::Type p_type) {
	const Variant value = p_record.get(p_key, Variant());
	return value.get_type() == p_type ? value : Variant();
}

static String text_field(const Dictionary &p_record, const char *p_key) {
	const Variant value = p_record.get(p_key, Variant());
	return value.get_type() == Variant::STRING || value.get_type() == Variant::STRING_NAME ? String(value) : String();
}

static int64_t int_field(const Dictionary &p_record, const char *p_key, int64_t p_default) {
	const Variant value = p_record.get(p_key, Variant());
	return value.get_type() == Variant::INT ? int64_t(value) : p_default;
}

static bool bool_field(const Dictionary &p_record, const char *p_key) {
	const Variant value = p_record.get(p_key, Variant());
	return value.get_type() == Variant::BOOL && bool(value);
}

static Dictionary as_dictionary(const Variant &p_value) {
	return p_value.get_type() == Variant::DICTIONARY ? Dictionary(p_value) : Dictionary();
}

static Array array_field(const Dictionary &p_record, const char *p_key) {
	return Array(field(p_record, p_key, Variant::ARRAY));
}

// Clamps a value to a 32-bit int, since extensions may hand over any 64-bit number.
static int narrow_int(int64_t p_value) {
	return int(std::clamp<int64_t>(p_value, INT32_MIN, INT32_MAX));
}

Vector<ScriptLanguage::ScriptTemplate> ScriptLanguageExtension::get_built_in_templates(const StringName &p_object) {
	TypedArray<Dictionary> templates;
	if (!_ov_call__get_built_in_templates(templates, p_object)) {
		return ScriptLanguage::get_built_in_templates(p_object);
	}
	Vector<ScriptTemplate> result;
	for (int i = 0; i < templates.size(); i++) {
		const Dictionary entry = as_dictionary(templates[i]);
		ScriptTemplate script_template;
		script_template.inherit = text_field(entry, "inherit");
		script_template.name = text_field(entry, "name");
		script_template.description = text_field(entry, "description");
		script_template.content = text_field(entry, "content");
		script_template.id = narrow_int(int_field(entry, "id", 0));
		result.push_back(script_template);
	}
	return result;
}

bool ScriptLanguageExtension::validate(const String &p_script, const String &p_path, List<String> *r_functions,
		List<ScriptError> *r_errors, List<Warning> *r_warnings, HashSet<int> *r_safe_lines) const {
	Dictionary result;
	_ov_call__validate(result, p_script, p_path, r_functions != nullptr, r_errors != nullptr, r_warnings != nullptr,
			r_safe_lines != nullptr);
	if (r_functions != nullptr) {
		const Array functions = array_field(result, "functions");
		for (int i = 0; i < functions.size(); i++) {
			r_functions->push_back(String(functions[i]));
		}
	}
	if (r_errors != nullptr) {
		const Array errors = array_field(result, "errors");
		for (int i = 0; i < errors.size(); i++) {
			const Dictionary entry = as_dictionary(errors[i]);
			ScriptError error;
			error.path = text_field(entry, "path");
			error.line = narrow_int(int_field(entry, "line", -1));
			error.column = narrow_int(int_field(entry, "column", -1));
			error.message = text_field(entry, "message");
			r_errors->push_back(error);
		}
	}
	if (r_warnings != nullptr) {
		const Array warnings = array_field(result, "warnings");
		for (int i = 0; i < warnings.size(); i++) {
			const Dictionary entry = as_dictionary(warnings[i]);
			Warning warning;
			warning.start_line = narrow_int(int_field(entry, "start_line", -1));
			warning.end_line = narrow_int(int_field(entry, "end_line", -1));
			warning.code = narrow_int(int_field(entry, "code", 0));
			warning.string_code = text_field(entry, "string_code");
			warning.message = text_field(entry, "message");
			r_warnings->push_back(warning);
		}
	}
	if (r_safe_lines != nullptr) {
		const Variant lines = result.get("safe_lines", Variant());
		if (lines.get_type() == Variant::PACKED_INT32_ARRAY) {
			const PackedInt32Array safe = lines;
			for (int i = 0; i < safe.size(); i++) {
				r_safe_lines->insert(safe[i]);
			}
		}
	}
	return bool_field(result, "valid");
}

ScriptLanguage::ScriptNameCasing ScriptLanguageExtension::preferred_file_name_casing() const {
	ScriptNameCasing casing = SCRIPT_NAME_CASING_SNAKE_CASE;
	if (!_ov_call__preferred_file_name_casing(casing)) {
		return ScriptLanguage::preferred_file_name_casing();
	}
	// The override may answer any integer: read it as one, never as a possibly invalid enumerator.
	std::underlying_type_t<ScriptNameCasing> value;
	std::memcpy(&value, &casing, sizeof(value));
	const int64_t number = int64_t(value);
	const bool known = number >= SCRIPT_NAME_CASING_AUTO && number <= SCRIPT_NAME_CASING_CAMEL_CASE;
	return known ? ScriptNameCasing(value) : ScriptLanguage::preferred_file_name_casing();
}

// One candidate as an extension hands it over; its segments are "matches", an array of Vector2i (start,
// length), read as given: the ranking key never reads outside the texts.
static ScriptLanguage::CodeCompletionOption option_from(const Dictionary &p_entry) {
	ScriptLanguage::CodeCompletionOption option;
	const int64_t kind = int_field(p_entry, "kind", ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT);
	const bool known_kind = kind >= 0 && kind < ScriptLanguage::CODE_COMPLETION_KIND_MAX;
	option.kind = known_kind ? ScriptLanguage::CodeCompletionKind(kind) : ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT;
	option.display = text_field(p_entry, "display");
	option.insert_text = text_field(p_entry, "insert_text");
	const Variant color = field(p_entry, "font_color", Variant::COLOR);
	if (color.get_type() == Variant::COLOR) {
		option.font_color = color;
	}
	option.icon = Ref<Resource>(p_entry.get("icon", Variant()));
	option.default_value = p_entry.get("default_value", Variant());
	option.location = narrow_int(int_field(p_entry, "location", ScriptLanguage::LOCATION_OTHER));
	const Array matches = array_field(p_entry, "matches");
	for (int i = 0; i < matches.size(); i++) {
		if (matches[i].get_type() == Variant::VECTOR2I) {
			const Vector2i segment = matches[i];
			option.matches.push_back(Pair<int, int>(segment.x, segment.y));
		}
	}
	option.matches_dirty = true;
	return option;
}

Error ScriptLanguageExtension::complete_code(const String &p_code, const String &p_path, Object *p_owner,
		List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint) {
	Dictionary result;
	if (!_ov_call__complete_code(result, p_code, p_path, p_owner)) {
		return ScriptLanguage::complete_code(p_code, p_path, p_owner, r_options, r_force, r_call_hint);
	}
	const Array options = array_field(result, "options");
	for (int i = 0; i < options.size(); i++) {
		r_options->push_back(option_from(as_dictionary(options[i])));
	}
	r_force = bool_field(result, "force");
	r_call_hint = text_field(result, "call_hint");
	return Error(narrow_int(int_field(result, "result", ERR_UNAVAILABLE)));
}

Error ScriptLanguageExtension::lookup_code(const String &p_code, const String &p_symbol, const String &p_path,
		Object *p_owner, LookupResult &r_result) {
	Dictionary result;
	if (!_ov_call__lookup_code(result, p_code, p_symbol, p_path, p_owner)) {
		return ScriptLanguage::lookup_code(p_code, p_symbol, p_path, p_owner, r_result);
	}
	const int64_t type = int_field(result, "type", LOOKUP_RESULT_MAX);
	const bool known_type = type >= 0 && type <= LOOKUP_RESULT_MAX;
	r_result.type = known_type ? ScriptLanguage::LookupResultType(type) : ScriptLanguage::LOOKUP_RESULT_MAX;
	r_result.script = Ref<Script>(result.get("script", Variant()));
	r_result.class_name = text_field(result, "class_name");
	r_result.class_member = text_field(result, "class_member");
	r_result.class_path = text_field(result, "class_path");
	r_result.location = narrow_int(int_field(result, "location", -1));
	r_result.value = result.get("value", Variant());
	return Error(narrow_int(int_field(result, "result", ERR_UNAVAILABLE)));
}

void ScriptLanguageExtension::auto_indent_code(String &p_code, int p_from_line, int p_to_line) const {
	String indented;
	if (_ov_call__auto_indent_code(indented, p_code, p_from_line, p_to_line)) {
		p_code = indented;
	}
}

// The two lists as handed over; the backtrace pairs them up to the shorter one.
static void copy_name_value_lists(const Dictionary &p_result, const char *p_names_key, List<String> *r_names,
		List<Variant> *r_values) {
	const Variant names = p_result.get(p_names_key, Variant());
	if (names.get_type() == Variant::PACKED_STRING_ARRAY && r_names != nullptr) {
		const PackedStringArray list = names;
		for (int i = 0; i < list.size(); i++) {
			r_names->push_back(list[i]);
		}
	}
	const Array values = array_field(p_result, "values");
	if (r_values != nullptr) {
		for (int i = 0; i < values.size(); i++) {
			r_values->push_back(values[i]);
		}
	}
}

void ScriptLanguageExtension::debug_get_stack_level_locals(int p_level, List<String> *p_locals,
		List<Variant> *p_values, int p_max_subitems, int p_max_depth) {
	Dictionary result;
	_ov_call__debug_get_stack_level_locals(result, p_level, p_max_subitems, p_max_depth);
	copy_name_value_lists(result, "locals", p_locals, p_values);
}

void ScriptLanguageExtension::debug_get_stack_level_members(int p_level, List<String> *p_members,
		List<Variant> *p_values, int p_max_subitems, int p_max_depth) {
	Dictionary result;
	_ov_call__debug_get_stack_level_members(result, p_level, p_max_subitems, p_max_depth);
	copy_name_value_lists(result, "members", p_members, p_values);
}

void ScriptLanguageExtension::debug_get_globals(List<String> *p_globals, List<Variant> *p_values,
		int p_max_subitems, int p_max_depth) {
	Dictionary result;
	_ov_call__debug_get_globals(result, p_max_subitems, p_max_depth);
	copy_name_value_lists(result, "globals", p_globals, p_values);
}

Vector<ScriptLanguage::StackInfo> ScriptLanguageExtension::debug_get_current_stack_info() {
	TypedArray<Dictionary> levels;
	if (!_ov_call__debug_get_current_stack_info(levels)) {
		return ScriptLanguage::debug_get_current_stack_info();
	}
	Vector<StackInfo> result;
	for (int i = 0; i < levels.size(); i++) {
		const Dictionary entry = as_dictionary(levels[i]);
		StackInfo info;
		info.file = text_field(entry, "file");
		info.function = text_field(entry, "func");
		info.line = narrow_int(int_field(entry, "line", 0));
		result.push_back(info);
	}
	return result;
}

void ScriptLanguageExtension::get_recognized_extensions(List<String> *p_extensions) const {
	PackedStringArray extensions;
	_ov_call__get_recognized_extensions(extensions);
	for (int i = 0; i < extensions.size(); i++) {
		p_extensions->push_back(extensions[i]);
	}
}

static void append_descriptions(const TypedArray<Dictionary> &p_descriptions, List<MethodInfo> *r_list) {
	for (int i = 0; i < p_descriptions.size(); i++) {
		if (p_descriptions[i].get_type() == Variant::DICTIONARY) {
			r_list->push_back(MethodInfo::from_dictionary(p_descriptions[i]));
		}
	}
}

void ScriptLanguageExtension::get_public_functions(List<MethodInfo> *p_functions) const {
	TypedArray<Dictionary> functions;
	_ov_call__get_public_functions(functions);
	append_descriptions(functions, p_functions);
}

void ScriptLanguageExtension::get_public_constants(List<Pair<String, Variant>> *p_constants) const {
	Dictionary constants;
	_ov_call__get_public_constants(constants);
	const Array keys = constants.keys();
	for (int i = 0; i < keys.size(); i++) {
		p_constants->push_back(Pair<String, Variant>(String(keys[i]), constants[keys[i]]));
	}
}

void ScriptLanguageExtension::get_public_annotations(List<MethodInfo> *p_annotations) const {
	TypedArray<Dictionary> annotations;
	_ov_call__get_public_annotations(annotations);
	append_descriptions(annotations, p_annotations);
}

String ScriptLanguageExtension::get_global_class_name(const String &p_path, String *r_base_type,
		String *r_icon_path, bool *r_is_abstract, bool *r_is_tool) const {
	Dictionary result;
	if (!_ov_call__get_global_class_name(result, p_path)) {
		return ScriptLanguage::get_global_class_name(p_path, r_base_type, r_icon_path, r_is_abstract, r_is_tool);
	}
	if (r_base_type != nullptr) {
		*r_base_type = text_field(result, "base_type");
	}
	if (r_icon_path != nullptr) {
		*r_icon_path = text_field(result, "icon_path");
	}
	if (r_is_abstract != nullptr) {
		*r_is_abstract = bool_field(result, "is_abstract");
	}
	if (r_is_tool != nullptr) {
		*r_is_tool = bool_field(result, "is_tool");
	}
	return text_field(result, "name");
}
