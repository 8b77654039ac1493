#pragma once
// The renderer as the engine root and the project see it; the renderer's own interface.

#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
