#include "core/io/net_socket.h"

#include "core/reporting/error_macros.h"

Ref<NetSocket> NetSocket::create() {
	if (_create != nullptr) {
		return Ref<NetSocket>(_create());
	}
	REPORT_ERROR("Unable to create network socket, platform not supported");
	return Ref<NetSocket>();
}
