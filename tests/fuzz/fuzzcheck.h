// SPDX-License-Identifier: GPL-3.0-or-later
// Failure reporting shared by the fuzz targets: a broken property aborts, which libFuzzer
// records as a crash together with the input that caused it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

[[noreturn]] inline void fuzzFailure(const char *what, std::string_view detail = {})
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(std::min<size_t>(detail.size(), 400)),
                     detail.data());
    std::abort();
}

inline void fuzzCheck(bool holds, const char *what, std::string_view detail = {})
{
    if (!holds)
        fuzzFailure(what, detail);
}

// For one text in 64 (picked by a hash, so a text always takes the same path), a long form
// of at least 256 KiB: one of its characters repeated in place (a long run of blanks, digits
// or hexadecimal digits) or the whole text repeated. The conversions must stay linear in the
// length, so the long form costs a few milliseconds; the per-input timeout of the runs
// catches a scan that is quadratic (seconds at this length). Sampling keeps the runs fast.
inline std::optional<std::string> longText(std::string_view text)
{
    const size_t hash = std::hash<std::string_view> {}(text);
    if (text.empty() || hash % 64 != 0)
        return std::nullopt;
    constexpr size_t length = 256 * 1024;
    const size_t position = hash / 64 % (text.size() + 1);
    if (position < text.size()) {
        std::string pumped(text.substr(0, position));
        pumped.append(length, text[position]);
        pumped.append(text.substr(position + 1));
        return pumped;
    }
    std::string repeated(text);
    while (repeated.size() < length)
        repeated.append(repeated); // doubling: a few steps even for a one-character text
    return repeated;
}
