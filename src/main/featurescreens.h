#pragma once

#include "homepage.h"

class AutostartEntry;
struct AppContext;

// The screens the home screen opens, built on demand over one context; the
// "Open at login" switch on App Information appears when an autostart entry is
// given. Shared by the application and the start-up benchmark, so both start
// the same way.
ScreenFactory featureScreens(AppContext& context, AutostartEntry* autostart = nullptr);
