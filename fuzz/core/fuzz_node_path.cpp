#include "core/os/atomic_flag.h"
#include "core/string/node_path.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstdlib>

// NodePath text as it arrives from scene files: any units, the separators '/' and ':' often. Parsing
// must never crash; a parsed path must print to text that parses back to an equal path with the same
// hash, and the derived paths (slices, simplified, relative and property paths) must obey the same
// rules without changing the path they came from.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// The units the bytes pick: mostly the characters that give paths their structure.
constexpr char32_t ALPHABET[] = { U'/', U':', U'.', U'a', U'b', U'/', U':', U'.', U'%', U' ', U'\u00E9', U'\U0001F600', 0 };
constexpr size_t ALPHABET_SIZE = sizeof(ALPHABET) / sizeof(ALPHABET[0]);

// Text and its round trip: a zero unit ends a name, so only text without one must survive printing.
void check_round_trip(const NodePath &p_path, bool p_has_zero_unit) {
	const String text(p_path);
	if (p_has_zero_unit) {
		return;
	}
	const NodePath reparsed(text);
	check(reparsed == p_path);
	check(reparsed.hash() == p_path.hash());
	check(String(reparsed) == text);
	check(reparsed.is_empty() == text.is_empty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Refused texts are reported; the reports are not what is tested here.
	StringName::setup();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 2 || p_size > 4096) {
		return 0;
	}
	// Two bytes of slice bounds, then the text.
	const int begin = int(int8_t(p_data[0])) % 8;
	const int end = int(int8_t(p_data[1])) % 8;
	String text;
	bool has_zero_unit = false;
	for (size_t i = 2; i < p_size; i++) {
		const char32_t unit = p_data[i] < 0x80 ? ALPHABET[p_data[i] % ALPHABET_SIZE] : char32_t(p_data[i]);
		has_zero_unit = has_zero_unit || unit == 0;
		text.append_utf32_raw(Span<char32_t>(&unit, 1));
	}

	const NodePath path(text);
	const String printed(path);
	const uint32_t hash = path.hash();
	if (path.is_empty()) {
		check(hash == 0 && printed.is_empty() && !path.is_absolute());
	}
	check_round_trip(path, has_zero_unit);

	if (path.get_total_name_count() > 0) {
		const NodePath flipped(path.get_names(), path.get_subnames(), !path.is_absolute());
		check(flipped.hash() == ~hash);
		check(!(flipped == path));
	}

	const NodePath sliced = path.slice(begin, end);
	check(sliced.get_total_name_count() <= path.get_total_name_count());
	check_round_trip(sliced, has_zero_unit);

	const NodePath simple = path.simplified();
	NodePath in_place = path;
	in_place.simplify();
	check(simple == in_place);
	check(simple.hash() == in_place.hash());
	check_round_trip(simple, has_zero_unit);

	NodePath with_period = path;
	with_period.prepend_period();
	check_round_trip(with_period, has_zero_unit);

	check_round_trip(path.get_as_property_path(), has_zero_unit);

	const NodePath root(String("/root/a/b"));
	if (path.is_absolute()) {
		const NodePath there = root.rel_path_to(path);
		check(!there.is_empty() && !there.is_absolute());
		const NodePath back = path.rel_path_to(root);
		check(!back.is_empty() && !back.is_absolute());
		check_round_trip(there, has_zero_unit);
	}

	// Nothing above changed the path or the copies that share its record.
	check(String(path) == printed);
	check(path.hash() == hash);
	return 0;
}
