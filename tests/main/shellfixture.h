#pragma once

#include "support/tempstores.h"

// The context a screen of the shell is built with, over a temporary store
// folder.
using ShellFixture = ScreenContext;
