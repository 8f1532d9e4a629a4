// SPDX-License-Identifier: GPL-3.0-or-later
// The threads on which Qt's raster engine fills large areas, started once with the windows.
#pragma once

// Qt's raster paint engine fills a large area on the threads of the global thread pool, which
// starts them on demand and ends them when idle. A thread needs file descriptors for its event
// loop, so a paint with every descriptor in use (after a design run whose value file was
// refused with "Too many open files", say) would end the program in GLib. This starts the
// pool's threads (at most four) while the windows open and keeps them for the whole run, so
// that no paint and no design run starts a thread.
void startPaintThreads();
