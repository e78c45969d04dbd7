#include "core/crypto/crypto.h"

CryptoKey::CreateFunc CryptoKey::_create = nullptr;
X509Certificate::CreateFunc X509Certificate::_create = nullptr;

CryptoKey *CryptoKey::create() {
	return _create != nullptr ? _create() : nullptr;
}

X509Certificate *X509Certificate::create() {
	return _create != nullptr ? _create() : nullptr;
}
