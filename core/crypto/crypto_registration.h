#pragma once

// Registers the crypto classes with the class database: the back-end's abstract classes as
// custom-instance classes (made by name through their `create`, so null without a back-end), the
// hashing and AES contexts as ordinary classes and TLSOptions as abstract. Core registration calls
// it at start-up on the main thread, after the resource and network classes.
void register_crypto_classes();

// Makes the crypto resource loader and saver and adds the loader to the resource loader's registry
// (at the back). Core registration calls it at start-up; the unregister call at shut-down removes
// and releases them.
void register_crypto_resource_formats();
void unregister_crypto_resource_formats();
