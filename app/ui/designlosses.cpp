// SPDX-License-Identifier: GPL-3.0-or-later
#include "designlosses.h"

#include "lossoptions.h"

#include <string_view>
#include <utility>

namespace {

// Holds the loss texts in one normal form and turns them into checked numbers on demand. setTexts
// trims each text before comparing and storing, so inputs and the listeners of changed() see no
// blank-only text; lossFieldMessage rewords the faults for the dialogs.
std::optional<std::string> trimmed(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    const size_t first = text->find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    // For "  0.5 " the first character kept is at 2 and the last at 4, so 3 characters are copied.
    return text->substr(first, text->find_last_not_of(" \t") - first + 1);
}

} // namespace

void DesignLosses::setTexts(const LossTexts &texts)
{
    LossTexts taken;
    for (size_t coil = 0; coil < largestCoilCount; ++coil) {
        taken.R[coil] = trimmed(texts.R[coil]);
        taken.Q[coil] = trimmed(texts.Q[coil]);
    }
    taken.rload = trimmed(texts.rload);
    taken.streamer = trimmed(texts.streamer);
    // Equal texts end here, so a listener that writes back what it was given starts no endless
    // round of signals.
    if (taken == m_texts)
        return;
    m_texts = taken;
    emit changed();
}

LossInputs DesignLosses::inputs() const
{
    // The designs of the main window have two coils, L1 and L2.
    return fourthOrderLossInputs(readLossTexts(m_texts, 2));
}

std::string lossFieldMessage(const std::string &message)
{
    const std::pair<const char *, const char *> names[] = { { "--R1", "R1" },
                                                            { "--Q1", "Q1" },
                                                            { "--R2", "R2" },
                                                            { "--Q2", "Q2" },
                                                            { "--rload", "Load" },
                                                            { "--streamer", "Streamers" },
                                                            { "--target", "Target share" } };
    for (const auto &[option, field] : names) {
        // The character after the option must be ':' or ' ', so "--Q1 "x"" becomes "Q1 "x"" while
        // "--Q12" stays as it is.
        const std::string_view named(option);
        if (message.compare(0, named.size(), named) == 0 && message.size() > named.size()
            && (message[named.size()] == ':' || message[named.size()] == ' '))
            return field + message.substr(named.size());
    }
    return message;
}
