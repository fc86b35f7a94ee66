#include "recordingbanner.h"
