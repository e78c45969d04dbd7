#include "core/string/node_path.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

#include <cstdint>

namespace {

template <auto F>
void bind_node_path(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_fixed_builtin_method<NodePath, F>(Variant::NODE_PATH, p_name, BuiltinMethodKind::CONST, p_defaults);
}

// The 32-bit hash widened without sign, so scripts never see a negative one. The path caches it on
// first use (atomically, as shared paths are read from several threads).
int64_t node_path_hash(const NodePath &p_path) {
	if (p_path.is_empty()) {
		return 0;
	}
	return int64_t(p_path.hash());
}

} // namespace

void register_builtin_methods_node_path() {
	bind_node_path<&NodePath::is_absolute>("is_absolute");
	bind_node_path<&NodePath::get_name_count>("get_name_count");
	bind_node_path<&NodePath::get_name>("get_name");
	bind_node_path<&NodePath::get_subname_count>("get_subname_count");
	bind_node_path<node_path_hash>("hash");
	bind_node_path<&NodePath::get_subname>("get_subname");
	bind_node_path<&NodePath::get_concatenated_names>("get_concatenated_names");
	bind_node_path<&NodePath::get_concatenated_subnames>("get_concatenated_subnames");
	bind_node_path<&NodePath::slice>("slice", defaults_int32(INT32_MAX));
	bind_node_path<&NodePath::get_as_property_path>("get_as_property_path");
	bind_node_path<&NodePath::is_empty>("is_empty");
}
