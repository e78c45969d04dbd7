#pragma once

// How HashingContext::HashType travels through bound methods. Included by the files that bind
// methods taking a hash type.

#include "core/crypto/hashing_context.h"
#include "core/object/method_arg_type.h"

OV_BIND_ENUM(HashingContext::HashType)
