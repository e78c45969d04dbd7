#pragma once

// Registers the stream and packet peer classes with the class database, in base-first order. Core
// registration calls it at start-up on the main thread.
void register_network_peer_classes();
