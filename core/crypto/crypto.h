#pragma once

#include "core/io/resource.h"
#include "core/reporting/error_list.h"

class String;

// Stand-in: the certificate and key resources carry only what their resource loader calls until the
// crypto layer brings their contents, their script interface and the Mbed TLS implementation. An
// implementation installs its create functions; without one, `create` gives null.

// A key (private, or public only) for signing, verifying and encryption.
class CryptoKey : public Resource {
	OVCLASS(CryptoKey, Resource);

public:
	typedef CryptoKey *(*CreateFunc)();
	// Set by the crypto implementation at start-up.
	static CreateFunc _create;

	// A new key of the installed implementation, or null.
	static CryptoKey *create();
	// Reads a private key file, or a public key file when `p_public_only` is set; reports its own
	// failures. Key material is never written to reports.
	virtual Error load(const String &p_path, bool p_public_only = false) = 0;
	virtual bool is_public_only() const = 0;
};

// An X.509 certificate, or a chain of them.
class X509Certificate : public Resource {
	OVCLASS(X509Certificate, Resource);

public:
	typedef X509Certificate *(*CreateFunc)();
	// Set by the crypto implementation at start-up.
	static CreateFunc _create;

	// A new certificate of the installed implementation, or null.
	static X509Certificate *create();
	// Reads a certificate file; reports its own failures.
	virtual Error load(const String &p_path) = 0;
};
