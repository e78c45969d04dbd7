#pragma once

#include "core/debugger/engine_debugger.h"
#include "core/debugger/remote_debugger_peer.h"

// Stand-in for the remote debugger until its message routing, error stream and break loop exist: it
// holds the peer it was made with and drops every message, error and break.
class RemoteDebugger : public EngineDebugger {
	Ref<RemoteDebuggerPeer> peer;

public:
	explicit RemoteDebugger(const Ref<RemoteDebuggerPeer> &p_peer) :
			peer(p_peer) {}

	void send_message(const String &p_msg, const Array &p_data) override {
		(void)p_msg;
		(void)p_data;
	}
	void send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type) override {
		(void)p_func;
		(void)p_file;
		(void)p_line;
		(void)p_err;
		(void)p_descr;
		(void)p_editor_notify;
		(void)p_type;
	}
	void debug(bool p_can_continue, bool p_is_error_breakpoint) override {
		(void)p_can_continue;
		(void)p_is_error_breakpoint;
	}
};
