#pragma once

#include <cstdint>

// Stand-in: the XR server's mode alone, which the command line sets before the server exists; the
// server itself comes with extended-reality support.
class XRServer {
public:
	enum XRMode {
		XRMODE_DEFAULT,
		XRMODE_OFF,
		XRMODE_ON,
	};

private:
	static inline XRMode xr_mode = XRMODE_DEFAULT;

public:
	static XRMode get_xr_mode() { return xr_mode; }
	static void set_xr_mode(XRMode p_mode) { xr_mode = p_mode; }
};
