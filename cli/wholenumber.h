// SPDX-License-Identifier: GPL-3.0-or-later
// A count typed as a whole number of decimal digits, without a sign or an exponent.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The number of the digits, up to SIZE_MAX itself; empty for any other text.
std::optional<size_t> readWholeNumber(std::string_view text);
