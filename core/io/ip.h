#pragma once

#include "core/io/ip_address.h"
#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/typed_array.h"

struct IPResolverPrivate;

// The engine-wide host resolver and list of local interfaces. Lookups run synchronously with a
// cache, or through a queue of 256 slots served by one worker thread, so that a game can start a
// lookup and poll it every frame. The lookup itself and the interface list come from the platform,
// which registers the factory behind `create`.
class IP : public Object {
	OVCLASS(IP, Object);

public:
	enum ResolverStatus {
		RESOLVER_STATUS_NONE,
		RESOLVER_STATUS_WAITING,
		RESOLVER_STATUS_DONE,
		RESOLVER_STATUS_ERROR,
	};

	enum Type {
		TYPE_NONE = 0,
		TYPE_IPV4 = 1,
		TYPE_IPV6 = 2,
		TYPE_ANY = 3,
	};

	enum {
		RESOLVER_MAX_QUERIES = 256,
		RESOLVER_INVALID_ID = -1,
	};

	typedef int ResolverID;

	// One local network interface.
	struct InterfaceInfo {
		String name;
		String name_friendly;
		String index; // The interface index as text.
		List<IPAddress> ip_addresses;
	};

private:
	IPResolverPrivate *resolver = nullptr;

	static void _thread_function(void *p_self);
	// Serves every waiting slot once.
	void _resolve_queues();
	static String _cache_key(const String &p_hostname, Type p_type);

	PackedStringArray _get_local_addresses() const;
	TypedArray<Dictionary> _get_local_interfaces() const;

protected:
	static inline IP *singleton = nullptr;
	// Set by the platform layer at start-up.
	static inline IP *(*_create)() = nullptr;

	static void _bind_methods();

public:
	// Appends the addresses found for the host; nothing when the lookup fails.
	virtual void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type = TYPE_ANY) const = 0;

	// Synchronous, through the cache: the first address, or the empty one.
	IPAddress resolve_hostname(const String &p_hostname, Type p_type = TYPE_ANY);
	// Synchronous, through the cache: every address as text.
	PackedStringArray resolve_hostname_addresses(const String &p_hostname, Type p_type = TYPE_ANY);
	// Queues a lookup; a cached host is done at once. RESOLVER_INVALID_ID when the queue is full.
	ResolverID resolve_hostname_queue_item(const String &p_hostname, Type p_type = TYPE_ANY);
	ResolverStatus get_resolve_item_status(ResolverID p_id) const;
	// The first valid address of a finished lookup.
	IPAddress get_resolve_item_address(ResolverID p_id) const;
	// Every valid address of a finished lookup, as text.
	Array get_resolve_item_addresses(ResolverID p_id) const;
	// Frees the slot; a lookup still running for it is dropped.
	void erase_resolve_item(ResolverID p_id);
	// One host's entries for every type, or the whole cache for the empty name.
	void clear_cache(const String &p_hostname = "");

	// Inserts the addresses of every local interface at the front of the list.
	virtual void get_local_addresses(List<IPAddress> *r_addresses) const;
	virtual void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const = 0;

	static IP *get_singleton() { return singleton; }
	// The platform's resolver, or null (with a report) without a factory or when one exists.
	static IP *create();

	IP();
	~IP() override;
};
