#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Strips the packaged program as Debian's dh_strip does: besides the symbols, the compilers'
# .comment and .note sections, which the program never reads.
# Usage: packaging/strip.sh FILE... (CMAKE_STRIP of the package build)
exec strip --remove-section=.comment --remove-section=.note "$@"
