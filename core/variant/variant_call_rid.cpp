#include "core/templates/rid.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

// The id travels bit for bit: one with the top bit set reads as a negative int.
int64_t rid_get_id(const RID &p_rid) {
	return int64_t(p_rid.get_id());
}

} // namespace

void register_builtin_methods_rid() {
	register_fixed_builtin_method<RID, &RID::is_valid>(Variant::RID, "is_valid", BuiltinMethodKind::CONST);
	register_fixed_builtin_method<RID, rid_get_id>(Variant::RID, "get_id", BuiltinMethodKind::CONST);
}
