#include "servers/text/text_server_manager.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"

TextServerManager::TextServerManager() {
	singleton = this;
}

TextServerManager::~TextServerManager() {
	primary_interface.unref();
	while (interfaces.size() > 0) {
		interfaces.remove_at(0);
	}
	singleton = nullptr;
}

void TextServerManager::_bind_methods() {
	ClassDB::bind_method("add_interface", &TextServerManager::add_interface);
	ClassDB::bind_method("get_interface_count", &TextServerManager::get_interface_count);
	ClassDB::bind_method("remove_interface", &TextServerManager::remove_interface);
	ClassDB::bind_method("get_interface", &TextServerManager::get_interface);
	ClassDB::bind_method("get_interfaces", &TextServerManager::get_interfaces);
	ClassDB::bind_method("find_interface", &TextServerManager::find_interface);
	ClassDB::bind_method("set_primary_interface", &TextServerManager::set_primary_interface);
	ClassDB::bind_method("get_primary_interface", &TextServerManager::get_primary_interface);

	const StringName name = get_class_static();
	ClassDB::add_signal(name, MethodInfo("interface_added", PropertyInfo(Variant::STRING_NAME, "interface_name")));
	ClassDB::add_signal(name, MethodInfo("interface_removed", PropertyInfo(Variant::STRING_NAME, "interface_name")));
}

void TextServerManager::add_interface(const Ref<TextServer> &p_interface) {
	FAIL_COND(p_interface.is_null());
	for (int64_t i = 0; i < interfaces.size(); i++) {
		if (interfaces[i] == p_interface) {
			REPORT_ERROR("TextServer: Interface was already added.");
			return;
		}
	}
	interfaces.push_back(p_interface);
	print_verbose_text("TextServer: Added interface \"" + p_interface->get_name() + "\"");
	emit_signal("interface_added", p_interface->get_name());
}

int64_t TextServerManager::get_interface_count() const {
	return interfaces.size();
}

void TextServerManager::remove_interface(const Ref<TextServer> &p_interface) {
	FAIL_COND(p_interface.is_null());
	FAIL_COND_MSG(p_interface == primary_interface, "TextServer: Can't remove primary interface.");
	int64_t idx = -1;
	for (int64_t i = 0; i < interfaces.size(); i++) {
		if (interfaces[i] == p_interface) {
			idx = i;
			break;
		}
	}
	FAIL_COND_MSG(idx == -1, "Interface not found.");
	print_verbose_text("TextServer: Removed interface \"" + p_interface->get_name() + "\"");
	emit_signal("interface_removed", p_interface->get_name());
	interfaces.remove_at(idx);
}

Ref<TextServer> TextServerManager::get_interface(int64_t p_index) const {
	FAIL_INDEX_V(p_index, interfaces.size(), Ref<TextServer>());
	return interfaces[p_index];
}

TypedArray<Dictionary> TextServerManager::get_interfaces() const {
	TypedArray<Dictionary> listed;
	for (int64_t i = 0; i < interfaces.size(); i++) {
		Dictionary entry;
		entry["id"] = i;
		entry["name"] = interfaces[i]->get_name();
		listed.push_back(entry);
	}
	return listed;
}

Ref<TextServer> TextServerManager::find_interface(const String &p_name) const {
	int64_t idx = -1;
	for (int64_t i = 0; i < interfaces.size(); i++) {
		if (interfaces[i]->get_name() == p_name) {
			idx = i;
			break;
		}
	}
	FAIL_COND_V_MSG(idx == -1, nullptr, "Interface not found.");
	return interfaces[idx];
}

void TextServerManager::set_primary_interface(const Ref<TextServer> &p_primary_interface) {
	if (p_primary_interface.is_null()) {
		print_verbose_text("TextServer: Clearing primary interface");
		primary_interface.unref();
		return;
	}
	if (primary_interface != p_primary_interface) {
		primary_interface = p_primary_interface;
	}
	print_verbose_text("TextServer: Primary interface set to: \"" + primary_interface->get_name() + "\".");
	if (OS::get_singleton() != nullptr && OS::get_singleton()->get_main_loop() != nullptr) {
		OS::get_singleton()->get_main_loop()->notification(MainLoop::NOTIFICATION_TEXT_SERVER_CHANGED);
	}
}
