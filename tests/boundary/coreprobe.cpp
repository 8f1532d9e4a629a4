// A core source using the core: this must compile.
#include "designs.h"
#include "synthesis.h"
