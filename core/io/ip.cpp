#include "core/io/ip.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

#include "core/io/ip_address_method_arg.h"

#include <atomic>

OV_BIND_ENUM(IP::Type)
OV_BIND_ENUM(IP::ResolverStatus)

// One queue slot.
struct IPResolverQueueItem {
	IP::ResolverStatus status = IP::RESOLVER_STATUS_NONE;
	List<IPAddress> response;
	String hostname;
	IP::Type type = IP::TYPE_NONE;
};

struct IPResolverPrivate {
	IPResolverQueueItem queue[IP::RESOLVER_MAX_QUERIES];
	// Guards the queue and the cache; recursive, so that a queueing thread can resolve in place.
	mutable Mutex mutex;
	Semaphore sem;
	Thread thread;
	std::atomic<bool> thread_abort{ false };
	HashMap<String, List<IPAddress>> cache;
};

namespace {

#define IP_RESOLVER_ID_MSG(m_id)                                                                                  \
	vformat("Too many concurrent DNS resolver queries (%d, but should be %d at most). Try performing less network " \
			"requests at once.",                                                                                  \
			m_id, IP::RESOLVER_MAX_QUERIES)

} // namespace

String IP::_cache_key(const String &p_hostname, Type p_type) {
	return String::num_int64(p_type) + p_hostname;
}

IP *IP::create() {
	FAIL_COND_V_MSG(singleton, nullptr, "IP singleton already exists.");
	FAIL_NULL_V(_create, nullptr);
	return _create();
}

IP::IP() {
	singleton = this;
	resolver = memnew(IPResolverPrivate);
	resolver->thread.start(_thread_function, this);
}

IP::~IP() {
	resolver->thread_abort.store(true);
	resolver->sem.post();
	resolver->thread.wait_to_finish();
	memdelete(resolver);
	if (singleton == this) {
		singleton = nullptr;
	}
}

void IP::_thread_function(void *p_self) {
	IP *ip = static_cast<IP *>(p_self);
	while (!ip->resolver->thread_abort.load()) {
		ip->resolver->sem.wait();
		ip->_resolve_queues();
	}
}

void IP::_resolve_queues() {
	for (int i = 0; i < RESOLVER_MAX_QUERIES; i++) {
		String hostname;
		Type type = TYPE_NONE;
		{
			MutexGuard<Mutex> guard(resolver->mutex);
			if (resolver->queue[i].status != RESOLVER_STATUS_WAITING) {
				continue;
			}
			hostname = resolver->queue[i].hostname;
			type = resolver->queue[i].type;
		}
		List<IPAddress> response;
		_resolve_hostname(response, hostname, type);

		MutexGuard<Mutex> guard(resolver->mutex);
		IPResolverQueueItem &item = resolver->queue[i];
		// An erased slot, or one erased and queued again for another host meanwhile, drops the result.
		if (item.status != RESOLVER_STATUS_WAITING || item.hostname != hostname || item.type != type) {
			continue;
		}
		if (!response.is_empty()) {
			resolver->cache[_cache_key(hostname, type)] = response;
		}
		item.response = response;
		item.status = response.is_empty() ? RESOLVER_STATUS_ERROR : RESOLVER_STATUS_DONE;
	}
}

PackedStringArray IP::resolve_hostname_addresses(const String &p_hostname, Type p_type) {
	const String key = _cache_key(p_hostname, p_type);
	List<IPAddress> addresses;
	bool cached = false;
	{
		MutexGuard<Mutex> guard(resolver->mutex);
		const List<IPAddress> *entry = resolver->cache.getptr(key);
		if (entry != nullptr) {
			addresses = *entry;
			cached = true;
		}
	}
	if (!cached) {
		_resolve_hostname(addresses, p_hostname, p_type);
		if (!addresses.is_empty()) {
			MutexGuard<Mutex> guard(resolver->mutex);
			resolver->cache[key] = addresses;
		}
	}
	PackedStringArray texts;
	for (const List<IPAddress>::Element *e = addresses.front(); e != nullptr; e = e->next()) {
		texts.push_back(String(e->get()));
	}
	return texts;
}

IPAddress IP::resolve_hostname(const String &p_hostname, Type p_type) {
	const PackedStringArray addresses = resolve_hostname_addresses(p_hostname, p_type);
	return addresses.is_empty() ? IPAddress() : IPAddress(addresses[0]);
}

IP::ResolverID IP::resolve_hostname_queue_item(const String &p_hostname, Type p_type) {
	MutexGuard<Mutex> guard(resolver->mutex);
	ResolverID id = RESOLVER_INVALID_ID;
	for (int i = 0; i < RESOLVER_MAX_QUERIES; i++) {
		if (resolver->queue[i].status == RESOLVER_STATUS_NONE) {
			id = i;
			break;
		}
	}
	if (id == RESOLVER_INVALID_ID) {
		REPORT_WARNING("Out of resolver queries");
		return id;
	}
	IPResolverQueueItem &item = resolver->queue[id];
	item.hostname = p_hostname;
	item.type = p_type;
	const List<IPAddress> *cached = resolver->cache.getptr(_cache_key(p_hostname, p_type));
	if (cached != nullptr) {
		item.response = *cached;
		item.status = RESOLVER_STATUS_DONE;
		return id;
	}
	item.response.clear();
	item.status = RESOLVER_STATUS_WAITING;
	if (resolver->thread.is_started()) {
		resolver->sem.post();
	} else {
		_resolve_queues();
	}
	return id;
}

IP::ResolverStatus IP::get_resolve_item_status(ResolverID p_id) const {
	FAIL_INDEX_V_MSG(p_id, IP::RESOLVER_MAX_QUERIES, RESOLVER_STATUS_NONE, IP_RESOLVER_ID_MSG(p_id));
	MutexGuard<Mutex> guard(resolver->mutex);
	const ResolverStatus status = resolver->queue[p_id].status;
	if (status == RESOLVER_STATUS_NONE) {
		REPORT_ERROR("Condition status == IP::RESOLVER_STATUS_NONE");
		return RESOLVER_STATUS_NONE;
	}
	return status;
}

IPAddress IP::get_resolve_item_address(ResolverID p_id) const {
	FAIL_INDEX_V_MSG(p_id, IP::RESOLVER_MAX_QUERIES, IPAddress(), IP_RESOLVER_ID_MSG(p_id));
	MutexGuard<Mutex> guard(resolver->mutex);
	const IPResolverQueueItem &item = resolver->queue[p_id];
	if (item.status != RESOLVER_STATUS_DONE) {
		REPORT_ERROR(vformat("Resolve of '%s' didn't complete yet.", item.hostname));
		return IPAddress();
	}
	for (const List<IPAddress>::Element *e = item.response.front(); e != nullptr; e = e->next()) {
		if (e->get().is_valid()) {
			return e->get();
		}
	}
	return IPAddress();
}

Array IP::get_resolve_item_addresses(ResolverID p_id) const {
	FAIL_INDEX_V_MSG(p_id, IP::RESOLVER_MAX_QUERIES, Array(), IP_RESOLVER_ID_MSG(p_id));
	MutexGuard<Mutex> guard(resolver->mutex);
	const IPResolverQueueItem &item = resolver->queue[p_id];
	if (item.status != RESOLVER_STATUS_DONE) {
		REPORT_ERROR(vformat("Resolve of '%s' didn't complete yet.", item.hostname));
		return Array();
	}
	Array result;
	for (const List<IPAddress>::Element *e = item.response.front(); e != nullptr; e = e->next()) {
		if (e->get().is_valid()) {
			result.push_back(String(e->get()));
		}
	}
	return result;
}

void IP::erase_resolve_item(ResolverID p_id) {
	FAIL_INDEX_MSG(p_id, IP::RESOLVER_MAX_QUERIES, IP_RESOLVER_ID_MSG(p_id));
	MutexGuard<Mutex> guard(resolver->mutex);
	resolver->queue[p_id].status = RESOLVER_STATUS_NONE;
}

void IP::clear_cache(const String &p_hostname) {
	MutexGuard<Mutex> guard(resolver->mutex);
	if (p_hostname.is_empty()) {
		resolver->cache.clear();
		return;
	}
	for (Type type : { TYPE_NONE, TYPE_IPV4, TYPE_IPV6, TYPE_ANY }) {
		resolver->cache.erase(_cache_key(p_hostname, type));
	}
}

void IP::get_local_addresses(List<IPAddress> *r_addresses) const {
	HashMap<String, InterfaceInfo> interfaces;
	get_local_interfaces(&interfaces);
	for (const KeyValue<String, InterfaceInfo> &entry : interfaces) {
		for (const List<IPAddress>::Element *e = entry.value.ip_addresses.front(); e != nullptr; e = e->next()) {
			r_addresses->push_front(e->get());
		}
	}
}

PackedStringArray IP::_get_local_addresses() const {
	List<IPAddress> addresses;
	get_local_addresses(&addresses);
	PackedStringArray texts;
	for (const List<IPAddress>::Element *e = addresses.front(); e != nullptr; e = e->next()) {
		texts.push_back(String(e->get()));
	}
	return texts;
}

TypedArray<Dictionary> IP::_get_local_interfaces() const {
	HashMap<String, InterfaceInfo> interfaces;
	get_local_interfaces(&interfaces);
	TypedArray<Dictionary> result;
	for (const KeyValue<String, InterfaceInfo> &entry : interfaces) {
		Dictionary record;
		record["name"] = entry.value.name;
		record["friendly"] = entry.value.name_friendly;
		record["index"] = entry.value.index;
		Array addresses;
		for (const List<IPAddress>::Element *e = entry.value.ip_addresses.front(); e != nullptr; e = e->next()) {
			addresses.push_front(String(e->get()));
		}
		record["addresses"] = addresses;
		result.push_front(record);
	}
	return result;
}

void IP::_bind_methods() {
	ClassDB::bind_method("resolve_hostname", &IP::resolve_hostname, IP::TYPE_ANY);
	ClassDB::bind_method("resolve_hostname_addresses", &IP::resolve_hostname_addresses, IP::TYPE_ANY);
	ClassDB::bind_method("resolve_hostname_queue_item", &IP::resolve_hostname_queue_item, IP::TYPE_ANY);
	ClassDB::bind_method("get_resolve_item_status", &IP::get_resolve_item_status);
	ClassDB::bind_method("get_resolve_item_address", &IP::get_resolve_item_address);
	ClassDB::bind_method("get_resolve_item_addresses", &IP::get_resolve_item_addresses);
	ClassDB::bind_method("erase_resolve_item", &IP::erase_resolve_item);
	ClassDB::bind_method("get_local_addresses", &IP::_get_local_addresses);
	ClassDB::bind_method("get_local_interfaces", &IP::_get_local_interfaces);
	ClassDB::bind_method("clear_cache", &IP::clear_cache, String());

	const StringName name = get_class_static();
	const struct {
		const char *enum_name;
		const char *name;
		int64_t value;
	} constants[] = {
		{ "ResolverStatus", "RESOLVER_STATUS_NONE", RESOLVER_STATUS_NONE },
		{ "ResolverStatus", "RESOLVER_STATUS_WAITING", RESOLVER_STATUS_WAITING },
		{ "ResolverStatus", "RESOLVER_STATUS_DONE", RESOLVER_STATUS_DONE },
		{ "ResolverStatus", "RESOLVER_STATUS_ERROR", RESOLVER_STATUS_ERROR },
		{ "", "RESOLVER_MAX_QUERIES", RESOLVER_MAX_QUERIES },
		{ "", "RESOLVER_INVALID_ID", RESOLVER_INVALID_ID },
		{ "Type", "TYPE_NONE", TYPE_NONE },
		{ "Type", "TYPE_IPV4", TYPE_IPV4 },
		{ "Type", "TYPE_IPV6", TYPE_IPV6 },
		{ "Type", "TYPE_ANY", TYPE_ANY },
	};
	for (const auto &constant : constants) {
		ClassDB::bind_integer_constant(name, constant.enum_name, constant.name, constant.value);
	}
}
