#pragma once

// Registers the text server classes with the class database: TextServerManager (creatable), TextServer
// (abstract: scripts reach servers but never make a bare one), TextServerExtension and TextServerDummy
// (creatable), and publishes the Glyph and CaretInfo records to native extensions.
// Stand-in: the text share of the servers' registration, until that registration registers every
// server class in its order and publishes the manager as the "TextServerManager" singleton.
void register_text_types();
