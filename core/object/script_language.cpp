#include "core/object/script_language.h"

void ScriptServer::thread_enter() {
}

void ScriptServer::thread_exit() {
}

Script::Script() {
	_define_ancestry(ANCESTRY_SCRIPT);
}
