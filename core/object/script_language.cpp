#include "core/object/script_language.h"

void ScriptServer::thread_enter() {
}

void ScriptServer::thread_exit() {
}
