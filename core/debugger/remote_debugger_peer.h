#pragma once

#include "core/object/ref_counted.h"

// Stand-in for the remote debugger's transport until the socket peer and its framing exist: only the
// class, so that peer factories can be registered by scheme, and the "tcp://" factory, which makes no
// peer yet.
class RemoteDebuggerPeer : public RefCounted {
	OVCLASS(RemoteDebuggerPeer, RefCounted);
};

// Stand-in: the TCP peer's factory answers with no peer until the socket peer exists.
class RemoteDebuggerPeerTCP {
public:
	static Ref<RemoteDebuggerPeer> create(const String &p_uri) {
		(void)p_uri;
		return Ref<RemoteDebuggerPeer>();
	}
};
