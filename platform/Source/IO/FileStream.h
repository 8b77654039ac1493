#pragma once
// File streams live with the file layer; this name lets stream users include every stream from one folder.

#include "platform/Source/File/FileStream.h"
