#include "core/object/script_server.h"

#include "core/config/project_settings.h"
#include "core/object/script_backtrace.h"
#include "core/object/script_language.h"
#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"

#include <algorithm>
#include <utility>

namespace {

struct GlobalScriptClass {
	StringName language;
	String path;
	StringName base;
	bool is_abstract = false;
	bool is_tool = false;
};

// Set once the state below has been destroyed at exit; read before touching it.
bool program_exiting = false;
thread_local bool thread_entered = false;
bool scripting_enabled = true;
bool reload_scripts_on_save = false;

struct ScriptServerState {
	Mutex languages_mutex;
	ScriptLanguage *languages[ScriptServer::MAX_LANGUAGES] = {};
	int language_count = 0;
	bool languages_ready = false;
	HashMap<StringName, GlobalScriptClass> global_classes;
	HashMap<StringName, Vector<StringName>> inheriters_cache;
	bool inheriters_cache_dirty = true;

	~ScriptServerState() { program_exiting = true; }
};

ScriptServerState &state() {
	static ScriptServerState server_state;
	return server_state;
}

// Code-point order of the names' texts.
struct NameOrder {
	bool operator()(const StringName &p_a, const StringName &p_b) const { return String(p_a) < String(p_b); }
};

// The registered languages in table order, each once.
Vector<ScriptLanguage *> collect_languages() {
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	Vector<ScriptLanguage *> result;
	for (int i = 0; i < s.language_count; i++) {
		ScriptLanguage *language = s.languages[i];
		bool seen = language == nullptr;
		for (int j = 0; j < result.size() && !seen; j++) {
			seen = result[j] == language;
		}
		if (!seen) {
			result.push_back(language);
		}
	}
	return result;
}

// Adds every complete entry of a global class list; anything else is skipped.
void add_global_class_entries(const Array &p_entries) {
	static const char *const KEYS[] = { "class", "language", "path", "base", "is_abstract", "is_tool" };
	for (int i = 0; i < p_entries.size(); i++) {
		const Variant &entry = p_entries[i];
		if (entry.get_type() != Variant::DICTIONARY) {
			continue;
		}
		const Dictionary c = entry;
		bool complete = true;
		for (const char *key : KEYS) {
			if (!c.has(key)) {
				complete = false;
				break;
			}
		}
		if (!complete) {
			continue;
		}
		ScriptServer::add_global_class(StringName(c["class"]), StringName(c["base"]), StringName(c["language"]),
				String(c["path"]), bool(c["is_abstract"]), bool(c["is_tool"]));
	}
}

} // namespace

ScriptLanguage *ScriptServer::get_language(int p_idx) {
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	const int _language_count = s.language_count;
	FAIL_INDEX_V(p_idx, _language_count, nullptr);
	return s.languages[p_idx];
}

int ScriptServer::get_language_count() {
	return state().language_count;
}

ScriptLanguage *ScriptServer::get_language_for_extension(const String &p_extension) {
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	for (int i = 0; i < s.language_count; i++) {
		if (s.languages[i] != nullptr && s.languages[i]->get_extension() == p_extension) {
			return s.languages[i];
		}
	}
	return nullptr;
}

Error ScriptServer::register_language(ScriptLanguage *p_language) {
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	FAIL_NULL_V(p_language, ERR_INVALID_PARAMETER);
	const int _language_count = s.language_count;
	FAIL_COND_V_MSG(_language_count >= MAX_LANGUAGES, ERR_UNAVAILABLE,
			"Script languages limit has been reach, cannot register more.");
	for (int i = 0; i < _language_count; i++) {
		const ScriptLanguage *other_language = s.languages[i];
		if (other_language == nullptr) {
			continue;
		}
		FAIL_COND_V_MSG(other_language->get_extension() == p_language->get_extension(), ERR_ALREADY_EXISTS,
				"A script language with extension '" + p_language->get_extension() + "' is already registered.");
		FAIL_COND_V_MSG(other_language->get_name() == p_language->get_name(), ERR_ALREADY_EXISTS,
				"A script language with name '" + p_language->get_name() + "' is already registered.");
		FAIL_COND_V_MSG(other_language->get_type() == p_language->get_type(), ERR_ALREADY_EXISTS,
				"A script language with type '" + p_language->get_type() + "' is already registered.");
	}
	s.languages[s.language_count] = p_language;
	s.language_count++;
	if (s.languages_ready) {
		p_language->init();
	}
	return OK;
}

Error ScriptServer::unregister_language(const ScriptLanguage *p_language) {
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	for (int i = 0; i < s.language_count; i++) {
		if (s.languages[i] != p_language) {
			continue;
		}
		s.language_count--;
		if (i < s.language_count) {
			std::swap(s.languages[i], s.languages[s.language_count]);
		}
		return OK;
	}
	return ERR_DOES_NOT_EXIST;
}

void ScriptServer::init_languages() {
	global_classes_clear();

	static const char *const LEGACY_SETTING = "_global_script_classes";
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr && settings->has_setting(LEGACY_SETTING)) {
		const Variant legacy = settings->get_setting_with_override(LEGACY_SETTING);
		if (legacy.get_type() == Variant::ARRAY) {
			add_global_class_entries(legacy);
		}
		settings->clear(LEGACY_SETTING);
	}
	if (settings != nullptr) {
		add_global_class_entries(settings->get_global_class_list());
	}

	const Vector<ScriptLanguage *> languages = collect_languages();
	for (int i = 0; i < languages.size(); i++) {
		languages[i]->init();
	}

	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	s.languages_ready = true;
}

void ScriptServer::finish_languages() {
	// Stand-in: the script-facing OS singleton, which would drop each language's script loggers here,
	// does not exist yet.
	const Vector<ScriptLanguage *> languages = collect_languages();
	for (int i = 0; i < languages.size(); i++) {
		languages[i]->finish();
	}
	{
		ScriptServerState &s = state();
		MutexGuard<Mutex> guard(s.languages_mutex);
		s.languages_ready = false;
	}
	global_classes_clear();
}

bool ScriptServer::are_languages_initialized() {
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	return s.languages_ready;
}

void ScriptServer::thread_enter() {
	if (thread_entered || program_exiting) {
		return;
	}
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	if (!s.languages_ready) {
		return;
	}
	for (int i = 0; i < s.language_count; i++) {
		s.languages[i]->thread_enter();
	}
	thread_entered = true;
}

void ScriptServer::thread_exit() {
	if (!thread_entered || program_exiting) {
		return;
	}
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	if (!s.languages_ready) {
		return;
	}
	for (int i = 0; i < s.language_count; i++) {
		s.languages[i]->thread_exit();
	}
	thread_entered = false;
}

bool ScriptServer::thread_is_entered() {
	return thread_entered;
}

LocalVector<Ref<ScriptBacktrace>> ScriptServer::capture_script_backtraces(bool p_include_variables) {
	LocalVector<Ref<ScriptBacktrace>> result;
	if (program_exiting) {
		return result;
	}
	ScriptServerState &s = state();
	MutexGuard<Mutex> guard(s.languages_mutex);
	if (!s.languages_ready) {
		return result;
	}
	result.resize(uint32_t(s.language_count));
	for (int i = 0; i < s.language_count; i++) {
		result[i] = Ref<ScriptBacktrace>(memnew(ScriptBacktrace(s.languages[i], p_include_variables)));
	}
	return result;
}

void ScriptServer::set_scripting_enabled(bool p_enabled) {
	scripting_enabled = p_enabled;
}

bool ScriptServer::is_scripting_enabled() {
	return scripting_enabled;
}

void ScriptServer::set_reload_scripts_on_save(bool p_enable) {
	reload_scripts_on_save = p_enable;
}

bool ScriptServer::is_reload_scripts_on_save_enabled() {
	return reload_scripts_on_save;
}

void ScriptServer::add_global_class(const StringName &p_class, const StringName &p_base, const StringName &p_language,
		const String &p_path, bool p_is_abstract, bool p_is_tool) {
	ScriptServerState &s = state();
	// Any appearance of the class on the chain of bases would close a loop, not only at its end: an
	// update that moves X under Y while Y is still under X must be refused as well.
	bool cyclic = p_class == p_base;
	for (StringName base = p_base; !cyclic;) {
		const GlobalScriptClass *record = s.global_classes.getptr(base);
		if (record == nullptr) {
			break;
		}
		base = record->base;
		cyclic = base == p_class;
	}
	if (cyclic) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"p_class == p_base || (global_classes.has(p_base) && "
				"get_global_class_native_base(p_base) == p_class)\" is true.",
				"Cyclic inheritance in script class.");
		return;
	}

	GlobalScriptClass *existing = s.global_classes.getptr(p_class);
	if (existing != nullptr) {
		if (existing->base == p_base && existing->path == p_path && existing->language == p_language) {
			return;
		}
		existing->base = p_base;
		existing->path = p_path;
		existing->language = p_language;
		existing->is_abstract = p_is_abstract;
		existing->is_tool = p_is_tool;
	} else {
		GlobalScriptClass record;
		record.language = p_language;
		record.path = p_path;
		record.base = p_base;
		record.is_abstract = p_is_abstract;
		record.is_tool = p_is_tool;
		s.global_classes.insert(p_class, record);
	}
	s.inheriters_cache_dirty = true;
}

void ScriptServer::remove_global_class(const StringName &p_class) {
	ScriptServerState &s = state();
	s.global_classes.erase(p_class);
	s.inheriters_cache_dirty = true;
}

void ScriptServer::remove_global_class_by_path(const String &p_path) {
	ScriptServerState &s = state();
	for (const KeyValue<StringName, GlobalScriptClass> &entry : s.global_classes) {
		if (entry.value.path == p_path) {
			const StringName name = entry.key;
			s.global_classes.erase(name);
			s.inheriters_cache_dirty = true;
			return;
		}
	}
}

void ScriptServer::global_classes_clear() {
	ScriptServerState &s = state();
	s.global_classes.clear();
	s.inheriters_cache.clear();
}

bool ScriptServer::is_global_class(const StringName &p_class) {
	return state().global_classes.has(p_class);
}

StringName ScriptServer::get_global_class_language(const StringName &p_class) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	FAIL_COND_V(!global_classes.has(p_class), StringName());
	return global_classes[p_class].language;
}

String ScriptServer::get_global_class_path(const String &p_class) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	FAIL_COND_V(!global_classes.has(p_class), String());
	return global_classes[p_class].path;
}

StringName ScriptServer::get_global_class_base(const String &p_class) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	FAIL_COND_V(!global_classes.has(p_class), String());
	return global_classes[p_class].base;
}

StringName ScriptServer::get_global_class_native_base(const String &p_class) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	FAIL_COND_V(!global_classes.has(p_class), String());
	StringName base = global_classes[p_class].base;
	while (const GlobalScriptClass *record = global_classes.getptr(base)) {
		base = record->base;
	}
	return base;
}

bool ScriptServer::is_global_class_abstract(const String &p_class) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	FAIL_COND_V(!global_classes.has(p_class), false);
	return global_classes[p_class].is_abstract;
}

bool ScriptServer::is_global_class_tool(const String &p_class) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	FAIL_COND_V(!global_classes.has(p_class), false);
	return global_classes[p_class].is_tool;
}

void ScriptServer::get_global_class_list(LocalVector<StringName> &r_global_classes) {
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	if (global_classes.is_empty()) {
		return;
	}
	const uint32_t first = r_global_classes.size();
	r_global_classes.reserve(first + global_classes.size());
	for (const KeyValue<StringName, GlobalScriptClass> &entry : global_classes) {
		r_global_classes.push_back(entry.key);
	}
	std::sort(r_global_classes.ptr() + first, r_global_classes.ptr() + r_global_classes.size(), NameOrder());
}

void ScriptServer::get_inheriters_list(const StringName &p_base_type, List<StringName> *r_classes) {
	ScriptServerState &s = state();
	if (s.inheriters_cache_dirty) {
		s.inheriters_cache.clear();
		for (const KeyValue<StringName, GlobalScriptClass> &entry : s.global_classes) {
			if (!s.inheriters_cache.has(entry.value.base)) {
				s.inheriters_cache.insert(entry.value.base, Vector<StringName>());
			}
			s.inheriters_cache[entry.value.base].push_back(entry.key);
		}
		for (KeyValue<StringName, Vector<StringName>> &entry : s.inheriters_cache) {
			entry.value.sort_custom(NameOrder());
		}
		s.inheriters_cache_dirty = false;
	}
	const Vector<StringName> *inheriters = s.inheriters_cache.getptr(p_base_type);
	if (inheriters == nullptr) {
		return;
	}
	for (int i = 0; i < inheriters->size(); i++) {
		r_classes->push_back((*inheriters)[i]);
	}
}

void ScriptServer::get_indirect_inheriters_list(const StringName &p_base_type, List<StringName> *r_classes) {
	List<StringName> direct;
	get_inheriters_list(p_base_type, &direct);
	for (const List<StringName>::Element *e = direct.front(); e != nullptr; e = e->next()) {
		const StringName &name = e->get();
		r_classes->push_back(name);
		get_indirect_inheriters_list(name, r_classes);
	}
}

void ScriptServer::save_global_classes() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr) {
		return;
	}
	HashMap<StringName, String> icons;
	{
		const Array current = settings->get_global_class_list();
		for (int i = 0; i < current.size(); i++) {
			if (current[i].get_type() != Variant::DICTIONARY) {
				continue;
			}
			const Dictionary entry = current[i];
			if (entry.has("class") && entry.has("icon")) {
				icons[StringName(entry["class"])] = String(entry["icon"]);
			}
		}
	}

	LocalVector<StringName> names;
	get_global_class_list(names);
	const HashMap<StringName, GlobalScriptClass> &global_classes = state().global_classes;
	Array list;
	for (const StringName &name : names) {
		const GlobalScriptClass &record = global_classes[name];
		Dictionary entry;
		entry["class"] = name;
		entry["language"] = record.language;
		entry["path"] = record.path;
		entry["base"] = record.base;
		const String *icon = icons.getptr(name);
		entry["icon"] = icon != nullptr ? *icon : String();
		entry["is_abstract"] = record.is_abstract;
		entry["is_tool"] = record.is_tool;
		list.push_back(entry);
	}
	settings->store_global_class_list(list);
}
