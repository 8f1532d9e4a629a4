// SPDX-License-Identifier: GPL-3.0-or-later
// Failure reporting shared by the fuzz targets: a broken property aborts, which libFuzzer
// records as a crash together with the input that caused it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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

// The KEY=VALUE items of a text "KEY=VALUE,KEY=VALUE" (the values by their keys), read by the
// target itself: the oracle of a reader that takes such a text. Items without "=" are left out.
inline std::map<std::string, std::string> keyValueItems(std::string_view text)
{
    std::map<std::string, std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        if (const size_t equals = item.find('='); equals != std::string_view::npos)
            items.emplace(item.substr(0, equals), item.substr(equals + 1));
        start = comma + 1;
    }
    return items;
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
