#include "core/string/node_path.h"

#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/vector.h"

#include <atomic>

struct NodePath::Data {
	AtomicRefCount refcount;
	Vector<StringName> path;
	Vector<StringName> subpath;
	StringName concatenated_path; // The names joined with "/"; empty until computed.
	StringName concatenated_subpath; // The subnames joined with ":"; empty until computed.
	bool absolute = false;
	// Written on first use without a lock: the hash is stored before the flag that publishes it.
	std::atomic<bool> hash_cache_valid{ false };
	std::atomic<uint32_t> hash_cache{ 0 };
};

namespace {

String join_names(const Vector<StringName> &p_names, const char *p_separator) {
	String joined;
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (i > 0) {
			joined += p_separator;
		}
		joined += String(p_names[i]);
	}
	return joined;
}

// `p_index` clamped to [-p_count, p_count], negative values counted from the end.
int resolve_slice_bound(int p_index, int p_count) {
	if (p_index < -p_count) {
		p_index = -p_count;
	} else if (p_index > p_count) {
		p_index = p_count;
	}
	return p_index < 0 ? p_index + p_count : p_index;
}

} // namespace

void NodePath::_init(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute) {
	if (p_path.is_empty() && p_subpath.is_empty() && !p_absolute) {
		return;
	}
	data = memnew(Data);
	data->refcount.init();
	data->path = p_path;
	data->subpath = p_subpath;
	data->absolute = p_absolute;
}

void NodePath::_unref() {
	if (data != nullptr && data->refcount.unref()) {
		memdelete(data);
	}
	data = nullptr;
}

void NodePath::_make_unique() {
	if (data == nullptr || data->refcount.get() <= 1) {
		return;
	}
	Data *own = memnew(Data);
	own->refcount.init();
	own->path = data->path;
	own->subpath = data->subpath;
	own->concatenated_path = data->concatenated_path;
	own->concatenated_subpath = data->concatenated_subpath;
	own->absolute = data->absolute;
	// The flag first: a hash read before it could predate the value another thread is publishing.
	if (data->hash_cache_valid.load(std::memory_order_acquire)) {
		own->hash_cache.store(data->hash_cache.load(std::memory_order_relaxed), std::memory_order_relaxed);
		own->hash_cache_valid.store(true, std::memory_order_relaxed);
	}
	_unref();
	data = own;
}

void NodePath::_invalidate_names_cache() {
	data->concatenated_path = StringName();
	data->hash_cache_valid.store(false, std::memory_order_relaxed);
}

NodePath::NodePath(const String &p_path) {
	if (p_path.is_empty()) {
		return;
	}
	// A zero unit ends a name or subname like the end of the text does.
	const char32_t *text = p_path.get_data();
	const int64_t length = p_path.length();
	const bool absolute = text[0] == '/';

	Vector<StringName> subpath;
	int64_t node_part_end = length;
	const int64_t colon = p_path.find_character(':');
	if (colon != -1) {
		node_part_end = colon;
		int64_t from = colon + 1;
		for (int64_t i = from; i <= length; i++) {
			if (text[i] != ':' && text[i] != 0) {
				continue;
			}
			if (i == from) {
				if (text[i] == 0) {
					// A trailing ":" is allowed.
					continue;
				}
				FAIL_FUNC_MSG(vformat("Invalid NodePath '%s'.", p_path));
			}
			subpath.push_back(StringName(p_path.substr(from, i - from)));
			from = i + 1;
		}
	}

	const int64_t names_from = absolute ? 1 : 0;
	int64_t name_count = 0;
	bool after_slash = true;
	for (int64_t i = names_from; i < node_part_end; i++) {
		if (text[i] == '/') {
			after_slash = true;
		} else {
			if (after_slash) {
				name_count++;
			}
			after_slash = false;
		}
	}

	if (name_count == 0 && !absolute && subpath.is_empty()) {
		return;
	}

	data = memnew(Data);
	data->refcount.init();
	data->absolute = absolute;
	data->subpath = subpath;
	if (name_count == 0) {
		return;
	}
	data->path.resize(name_count);
	int64_t slice = 0;
	int64_t from = names_from;
	for (int64_t i = names_from; i <= node_part_end; i++) {
		if (i < node_part_end && text[i] != '/' && text[i] != 0) {
			continue;
		}
		if (i > from) {
			FAIL_INDEX(slice, data->path.size());
			data->path.write[slice++] = StringName(p_path.substr(from, i - from));
		}
		from = i + 1;
	}
}

NodePath::NodePath(const Vector<StringName> &p_path, bool p_absolute) {
	_init(p_path, Vector<StringName>(), p_absolute);
}

NodePath::NodePath(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute) {
	_init(p_path, p_subpath, p_absolute);
}

NodePath::NodePath(const NodePath &p_path) {
	if (p_path.data != nullptr && p_path.data->refcount.ref()) {
		data = p_path.data;
	}
}

NodePath &NodePath::operator=(const NodePath &p_path) {
	if (data == p_path.data) {
		return *this;
	}
	_unref();
	if (p_path.data != nullptr && p_path.data->refcount.ref()) {
		data = p_path.data;
	}
	return *this;
}

NodePath &NodePath::operator=(NodePath &&p_path) {
	if (this == &p_path) {
		return *this;
	}
	_unref();
	data = p_path.data;
	p_path.data = nullptr;
	return *this;
}

bool NodePath::is_absolute() const {
	return data != nullptr && data->absolute;
}

int NodePath::get_name_count() const {
	return data != nullptr ? int(data->path.size()) : 0;
}

int NodePath::get_subname_count() const {
	return data != nullptr ? int(data->subpath.size()) : 0;
}

StringName NodePath::get_name(int p_idx) const {
	FAIL_NULL_V(data, StringName());
	FAIL_INDEX_V(p_idx, data->path.size(), StringName());
	return data->path[p_idx];
}

StringName NodePath::get_subname(int p_idx) const {
	FAIL_NULL_V(data, StringName());
	FAIL_INDEX_V(p_idx, data->subpath.size(), StringName());
	return data->subpath[p_idx];
}

Vector<StringName> NodePath::get_names() const {
	return data != nullptr ? data->path : Vector<StringName>();
}

Vector<StringName> NodePath::get_subnames() const {
	return data != nullptr ? data->subpath : Vector<StringName>();
}

StringName NodePath::get_concatenated_names() const {
	FAIL_NULL_V(data, StringName());
	if (data->concatenated_path.is_empty()) {
		data->concatenated_path = StringName(join_names(data->path, "/"));
	}
	return data->concatenated_path;
}

StringName NodePath::get_concatenated_subnames() const {
	FAIL_NULL_V(data, StringName());
	if (data->concatenated_subpath.is_empty()) {
		data->concatenated_subpath = StringName(join_names(data->subpath, ":"));
	}
	return data->concatenated_subpath;
}

NodePath::operator String() const {
	if (data == nullptr) {
		return String();
	}
	String text;
	if (data->absolute) {
		text = "/";
	}
	text += String(get_concatenated_names());
	const StringName subnames = get_concatenated_subnames();
	if (!subnames.is_empty()) {
		text += ":";
		text += String(subnames);
	}
	return text;
}

uint32_t NodePath::hash() const {
	if (data == nullptr) {
		return 0;
	}
	if (data->hash_cache_valid.load(std::memory_order_acquire)) {
		return data->hash_cache.load(std::memory_order_relaxed);
	}
	// Joined here rather than through the cached names, whose cache is written without a lock: two
	// threads taking a shared path's first hash then only race to store the same value atomically.
	const uint64_t names_hash = join_names(data->path, "/").hash();
	const uint64_t subnames_hash = join_names(data->subpath, ":").hash();
	const uint32_t mixed = hash_one_uint64((names_hash << 32) | subnames_hash);
	const uint32_t hash = data->absolute ? mixed : ~mixed;
	data->hash_cache.store(hash, std::memory_order_relaxed);
	data->hash_cache_valid.store(true, std::memory_order_release);
	return hash;
}

bool NodePath::operator==(const NodePath &p_path) const {
	if (data == p_path.data) {
		return true;
	}
	if (data == nullptr || p_path.data == nullptr) {
		return false;
	}
	if (data->hash_cache_valid.load(std::memory_order_acquire) &&
			p_path.data->hash_cache_valid.load(std::memory_order_acquire) &&
			data->hash_cache.load(std::memory_order_relaxed) != p_path.data->hash_cache.load(std::memory_order_relaxed)) {
		return false;
	}
	if (data->absolute != p_path.data->absolute) {
		return false;
	}
	const int64_t name_count = data->path.size();
	const int64_t subname_count = data->subpath.size();
	if (name_count != p_path.data->path.size() || subname_count != p_path.data->subpath.size()) {
		return false;
	}
	for (int64_t i = 0; i < name_count; i++) {
		if (data->path[i] != p_path.data->path[i]) {
			return false;
		}
	}
	for (int64_t i = 0; i < subname_count; i++) {
		if (data->subpath[i] != p_path.data->subpath[i]) {
			return false;
		}
	}
	return true;
}

NodePath NodePath::slice(int p_begin, int p_end) const {
	const int total_count = get_total_name_count();
	const int name_count = get_name_count();
	const int begin = resolve_slice_bound(p_begin, total_count);
	const int end = resolve_slice_bound(p_end, total_count);
	const Vector<StringName> names = get_names().slice(begin, end);
	const int subnames_begin = begin > name_count ? begin - name_count : 0;
	const int subnames_end = end > name_count ? end - name_count : 0;
	const Vector<StringName> subnames = get_subnames().slice(subnames_begin, subnames_end);
	return NodePath(names, subnames, is_absolute() && begin == 0);
}

NodePath NodePath::get_as_property_path() const {
	if (data == nullptr || data->path.is_empty()) {
		return *this;
	}
	Vector<StringName> subnames;
	subnames.push_back(StringName(join_names(data->path, "/")));
	subnames.append_array(data->subpath);
	return NodePath(Vector<StringName>(), subnames, false);
}

NodePath NodePath::rel_path_to(const NodePath &p_np) const {
	FAIL_COND_V(!is_absolute(), NodePath());
	FAIL_COND_V(!p_np.is_absolute(), NodePath());

	const Vector<StringName> from_names = get_names();
	const Vector<StringName> to_names = p_np.get_names();
	int64_t common = 0;
	while (common < from_names.size() && common < to_names.size() && from_names[common] == to_names[common]) {
		common++;
	}

	Vector<StringName> names;
	const StringName parent("..");
	for (int64_t i = common; i < from_names.size(); i++) {
		names.push_back(parent);
	}
	for (int64_t i = common; i < to_names.size(); i++) {
		names.push_back(to_names[i]);
	}
	if (names.is_empty()) {
		names.push_back(StringName("."));
	}
	return NodePath(names, p_np.get_subnames(), false);
}

void NodePath::simplify() {
	if (data == nullptr) {
		return;
	}
	_make_unique();
	Vector<StringName> &names = data->path;
	for (int64_t i = 0; i < names.size(); i++) {
		if (names.size() == 1) {
			break;
		}
		if (names[i] == ".") {
			names.remove_at(i);
			i--;
		} else if (i > 0 && names[i] == ".." && names[i - 1] != "." && names[i - 1] != "..") {
			names.remove_at(i - 1);
			names.remove_at(i - 1);
			i -= 2;
			if (names.is_empty()) {
				names.push_back(StringName("."));
				break;
			}
		}
	}
	_invalidate_names_cache();
}

NodePath NodePath::simplified() const {
	NodePath path(get_names(), get_subnames(), is_absolute());
	path.simplify();
	return path;
}

void NodePath::prepend_period() {
	if (data == nullptr || data->path.is_empty() || data->path[0] == ".") {
		return;
	}
	_make_unique();
	data->path.insert(0, StringName("."));
	_invalidate_names_cache();
}
