#include "recordingguard.h"
