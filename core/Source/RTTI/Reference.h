#pragma once
// The reference types live with the other reflection templates; this path reaches them too.

#include "Include/RTTI/Reference.h"
