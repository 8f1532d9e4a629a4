// A core source reaching for a window: this must not compile.
#include "mainwindow.h"
