#include "servers/audio/audio_driver_manager.h"

#include "core/config/project_settings.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "servers/audio/audio_driver_dummy.h"

#include <cstring>

namespace {

struct AudioDriverTable {
	AudioDriverDummy dummy;
	AudioDriver *drivers[AudioDriverManager::MAX_DRIVERS] = { &dummy };
	int driver_count = 1;
};

AudioDriverTable &audio_driver_table() {
	static AudioDriverTable table;
	return table;
}

void define_audio_driver_settings() {
	define_global_setting("audio/driver/enable_input", false, true, false, false, false);
	define_global_setting_with_info(PropertyInfo(Variant::INT, "audio/driver/mix_rate", PROPERTY_HINT_RANGE,
											"11025,192000,1,or_greater,suffix:Hz"),
			AudioDriverManager::DEFAULT_MIX_RATE, true, false, false, false);
	define_global_setting_with_info(PropertyInfo(Variant::INT, "audio/driver/mix_rate.web", PROPERTY_HINT_RANGE,
											"0,192000,1,or_greater,suffix:Hz"),
			0, true, false, false, false);
}

} // namespace

void AudioDriverManager::add_driver(AudioDriver *p_driver) {
	AudioDriverTable &table = audio_driver_table();
	int &driver_count = table.driver_count;
	FAIL_COND(driver_count >= MAX_DRIVERS);
	// The dummy moves up one entry so that it stays the last resort.
	table.drivers[driver_count - 1] = p_driver;
	table.drivers[driver_count] = &table.dummy;
	driver_count++;
}

void AudioDriverManager::initialize(int p_driver) {
	define_audio_driver_settings();

	AudioDriverTable &table = audio_driver_table();
	int failed_driver = -1;
	if (p_driver >= 0 && p_driver < table.driver_count) {
		if (table.drivers[p_driver]->init() == OK) {
			table.drivers[p_driver]->set_singleton();
			return;
		}
		failed_driver = p_driver;
	}

	for (int i = 0; i < table.driver_count; i++) {
		if (i == failed_driver) {
			continue;
		}
		if (table.drivers[i]->init() == OK) {
			table.drivers[i]->set_singleton();
			break;
		}
	}

	if (table.driver_count > 1 && std::strcmp(AudioDriver::get_singleton()->get_name(), "Dummy") == 0) {
		REPORT_WARNING("All audio drivers failed, falling back to the dummy driver.");
	}
}

int AudioDriverManager::get_driver_count() {
	return audio_driver_table().driver_count;
}

AudioDriver *AudioDriverManager::get_driver(int p_driver) {
	const int driver_count = audio_driver_table().driver_count;
	FAIL_INDEX_V(p_driver, driver_count, nullptr);
	return audio_driver_table().drivers[p_driver];
}
