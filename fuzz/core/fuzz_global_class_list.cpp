#include "core/object/script_server.h"

#include "core/config/project_settings.h"

#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/variant/dictionary.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Global class lists as a project file may hold them: entries with names from a small pool (so that
// bases meet classes and cycles can be written), keys that may be missing or of the wrong type, and
// values that are not dictionaries at all. After start-up reads them, every native-base and inheriter
// query must end, and no class may be its own base.

namespace {

const char *const NAMES[] = { "A", "B", "C", "D", "a", "Node", "", "E" };
constexpr int NAME_COUNT = int(sizeof(NAMES) / sizeof(NAMES[0]));

Variant name_value(FuzzByteReader &p_reader) {
	const uint8_t pick = p_reader.take<uint8_t>();
	switch (pick >> 5) {
		case 0:
			return int64_t(pick);
		case 1:
			return String(NAMES[pick % NAME_COUNT]);
		default:
			return StringName(NAMES[pick % NAME_COUNT]);
	}
}

Variant make_entry(FuzzByteReader &p_reader) {
	const uint8_t shape = p_reader.take<uint8_t>();
	if (shape == 0xff) {
		return int64_t(7);
	}
	Dictionary entry;
	static const char *const KEYS[] = { "class", "language", "path", "base", "is_abstract", "is_tool" };
	for (int i = 0; i < 6; i++) {
		if (shape & (1 << i)) {
			continue; // A missing key.
		}
		if (i < 4) {
			entry[KEYS[i]] = name_value(p_reader);
		} else {
			entry[KEYS[i]] = bool(p_reader.take<uint8_t>() & 1);
		}
	}
	return entry;
}

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// The list lives in the settings store: its cache file is looked for once, in a folder that does
	// not exist, and every later store keeps the list without a file. Refused entries are reported;
	// the reports are not what is tested here.
	ProjectSettings *settings = memnew(ProjectSettings);
	settings->set_resource_path("/nonexistent-orvel-fuzz-project");
	settings->get_global_class_list();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	Array list;
	for (int i = 0; i < 64 && reader.more(); i++) {
		list.push_back(make_entry(reader));
	}
	ProjectSettings::get_singleton()->store_global_class_list(list);
	ScriptServer::init_languages();

	// Later updates from the running project, through the same entry point.
	for (int i = 0; i < 16 && reader.more(); i++) {
		const uint8_t a = reader.take<uint8_t>();
		const uint8_t b = reader.take<uint8_t>();
		ScriptServer::add_global_class(NAMES[a % NAME_COUNT], NAMES[b % NAME_COUNT], "L", String(NAMES[a % 3]), false,
				false);
	}

	LocalVector<StringName> classes;
	ScriptServer::get_global_class_list(classes);
	for (const StringName &name : classes) {
		const StringName native_base = ScriptServer::get_global_class_native_base(name);
		check(!ScriptServer::is_global_class(native_base));
		check(native_base != name);
		List<StringName> inheriters;
		ScriptServer::get_indirect_inheriters_list(name, &inheriters);
		check(inheriters.size() <= int(classes.size()));
	}
	for (const char *name : NAMES) {
		List<StringName> inheriters;
		ScriptServer::get_indirect_inheriters_list(name, &inheriters);
	}

	ScriptServer::finish_languages();
	ProjectSettings::get_singleton()->store_global_class_list(Array());
	return 0;
}
