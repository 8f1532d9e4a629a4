// SPDX-License-Identifier: GPL-3.0-or-later
// The core keeps the inputs and log lines as Latin-1 bytes, one byte per character as the
// window shows them; these cross between those bytes and the window's texts.
#pragma once

#include <QString>

#include <string>
#include <string_view>

inline std::string latin1(const QString &text)
{
    return text.toLatin1().toStdString();
}

inline QString fromLatin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The micro sign as a Latin-1 byte, in the window's texts (" µs").
inline const std::string microSign = "\xb5";
