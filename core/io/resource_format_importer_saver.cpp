#include "core/io/resource_format_importer_saver.h"

#include "core/io/config_file.h"
#include "core/io/resource.h"
#include "core/io/resource_uid.h"

Error ResourceFormatImporterSaver::set_uid(const String &p_path, int64_t p_uid) {
	const String remap_path = p_path + ".import";
	Ref<ConfigFile> config;
	config.instantiate();
	const Error err = config->load(remap_path);
	if (err != OK) {
		return err;
	}
	config->set_value("remap", "uid", ResourceUID::id_to_text(p_uid));
	return config->save(remap_path);
}
