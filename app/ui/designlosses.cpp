// SPDX-License-Identifier: GPL-3.0-or-later
#include "designlosses.h"

#include "lossoptions.h"

#include <string_view>
#include <utility>

namespace {

std::optional<std::string> trimmed(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    const size_t first = text->find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    return text->substr(first, text->find_last_not_of(" \t") - first + 1);
}

} // namespace

void DesignLosses::setTexts(const LossTexts &texts)
{
    LossTexts taken;
    for (auto member : { &LossTexts::R1, &LossTexts::Q1, &LossTexts::R2, &LossTexts::Q2,
                         &LossTexts::rload, &LossTexts::streamer })
        taken.*member = trimmed(texts.*member);
    if (taken == m_texts)
        return;
    m_texts = taken;
    emit changed();
}

LossInputs DesignLosses::inputs() const
{
    LossOptions options;
    options.R1 = m_texts.R1;
    options.Q1 = m_texts.Q1;
    options.R2 = m_texts.R2;
    options.Q2 = m_texts.Q2;
    options.rload = m_texts.rload;
    options.streamer = m_texts.streamer;
    return options.inputs();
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
        const std::string_view named(option);
        if (message.compare(0, named.size(), named) == 0 && message.size() > named.size()
            && (message[named.size()] == ':' || message[named.size()] == ' '))
            return field + message.substr(named.size());
    }
    return message;
}
