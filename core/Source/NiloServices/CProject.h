#pragma once
// The project root object lives with the project nodes.
#include "core/Source/ProjectObjects/CProject.h"
