// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON documents of every subcommand: the one number of their format, and how a document
// starts.
#pragma once

#include <nlohmann/json.hpp>

// Raised when a field of any document is renamed, moved or removed; a new field leaves it.
inline constexpr int jsonDocumentFormat = 2;

// A document with its first member, "format".
inline nlohmann::ordered_json jsonDocument()
{
    return nlohmann::ordered_json { { "format", jsonDocumentFormat } };
}
