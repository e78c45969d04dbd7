#pragma once

// Registers the network classes (stream and packet peers, the resolver, sockets and servers) with
// the class database, in base-first order. Core registration calls it at start-up on the main thread.
void register_network_classes();
