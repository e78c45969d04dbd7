#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/string_name.h"
#include "core/templates/local_vector.h"
#include "core/templates/list.h"

class ScriptBacktrace;
class ScriptLanguage;

// The process-wide registry of script languages and of the project's global script classes. All static.
class ScriptServer {
public:
	static constexpr int MAX_LANGUAGES = 16;

	static ScriptLanguage *get_language(int p_idx);
	static int get_language_count();
	// The first language whose extension equals the given one, case included; null when none.
	static ScriptLanguage *get_language_for_extension(const String &p_extension);
	static Error register_language(ScriptLanguage *p_language);
	static Error unregister_language(const ScriptLanguage *p_language);

	// Loads the global classes and initialises every registered language.
	static void init_languages();
	static void finish_languages();
	static bool are_languages_initialized();

	// Every engine thread calls these around its body, so that the languages can keep per-thread state.
	static void thread_enter();
	static void thread_exit();
	static bool thread_is_entered();

	// One backtrace per registered language; empty while languages are not running.
	static LocalVector<Ref<ScriptBacktrace>> capture_script_backtraces(bool p_include_variables = false);

	static void set_scripting_enabled(bool p_enabled);
	static bool is_scripting_enabled();
	static void set_reload_scripts_on_save(bool p_enable);
	static bool is_reload_scripts_on_save_enabled();

	static void add_global_class(const StringName &p_class, const StringName &p_base, const StringName &p_language,
			const String &p_path, bool p_is_abstract, bool p_is_tool);
	static void remove_global_class(const StringName &p_class);
	// Removes the first class, in the order they were added, whose script has that path.
	static void remove_global_class_by_path(const String &p_path);
	static void global_classes_clear();
	static bool is_global_class(const StringName &p_class);
	static StringName get_global_class_language(const StringName &p_class);
	static String get_global_class_path(const String &p_class);
	static StringName get_global_class_base(const String &p_class);
	// The first base on the chain that is not a global class, normally a native class.
	static StringName get_global_class_native_base(const String &p_class);
	static bool is_global_class_abstract(const String &p_class);
	static bool is_global_class_tool(const String &p_class);
	// Appends every global class name, sorted.
	static void get_global_class_list(LocalVector<StringName> &r_global_classes);
	// The classes whose base is the given name, sorted.
	static void get_inheriters_list(const StringName &p_base_type, List<StringName> *r_classes);
	// Every class below the given name, depth first, siblings sorted.
	static void get_indirect_inheriters_list(const StringName &p_base_type, List<StringName> *r_classes);
	// Writes the global classes to the project's list, keeping the icons it already records.
	static void save_global_classes();

};
