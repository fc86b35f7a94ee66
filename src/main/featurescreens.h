#pragma once

#include "homepage.h"

class AppContext;

// The screens the home screen opens, built on demand over one context. Shared
// by the application and the start-up benchmark, so both start the same way.
ScreenFactories featureScreens(AppContext& context);
