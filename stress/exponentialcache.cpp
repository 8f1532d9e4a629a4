// SPDX-License-Identifier: GPL-3.0-or-later
#include "exponentialcache.h"

#include <cmath>
#include <cstring>

// Evaluates complex exponentials and remembers them in a hash table keyed by rate and instant. A
// lookup first turns the rate into a small index, then hashes that index with the bytes of the
// instant and probes neighbouring slots until it meets the key or a free slot, which it fills.
// Entries are never removed, so a probe may stop at the first free slot.
std::complex<long double> exponential(std::complex<long double> z, long double t)
{
    const long double turn = z.imag() * t;
    const long double size = z.real() == 0 ? 1 : std::exp(z.real() * t);
    return { size * std::cos(turn), size * std::sin(turn) };
}

bool ExponentialCache::Bits::operator==(const Bits &other) const
{
    return std::memcmp(bytes, other.bytes, valueBytes) == 0;
}

ExponentialCache::Bits ExponentialCache::bitsOf(long double x)
{
    Bits bits;
    std::memcpy(bits.bytes, &x, valueBytes);
    return bits;
}

uint64_t ExponentialCache::hashOf(const Bits &t, uint32_t rate)
{
    uint64_t h = rate;
    for (const unsigned char byte : t.bytes)
        h = (h ^ byte) * 0x100000001b3u; // FNV-1a
    return h;
}

// A linear search, suited to few distinct rates. Indices start at 1 because 0 marks a free slot,
// and they stay valid since rates are only appended.
uint32_t ExponentialCache::rateIndex(std::complex<long double> rate)
{
    const Bits real = bitsOf(rate.real()), imag = bitsOf(rate.imag());
    for (size_t i = 0; i < m_rates.size(); i += 2) {
        if (m_rates[i] == real && m_rates[i + 1] == imag)
            return uint32_t(i / 2 + 1);
    }
    m_rates.push_back(real);
    m_rates.push_back(imag);
    return uint32_t(m_rates.size() / 2);
}

void ExponentialCache::grow()
{
    std::vector<Entry> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : 2 * old.size(), Entry {});
    // The slot count is a power of two, so masking equals taking the remainder. A new size changes
    // the mask, hence each entry is placed afresh.
    const size_t mask = m_slots.size() - 1;
    for (const Entry &entry : old) {
        if (entry.rate == 0)
            continue;
        size_t slot = hashOf(entry.t, entry.rate) & mask;
        while (m_slots[slot].rate != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }
}

std::complex<long double> ExponentialCache::at(std::complex<long double> rate, long double t)
{
    // Keeps the table at most half full, so the probe below always finds a free slot: 1024 slots
    // take 512 entries, and the next call doubles them. Growing must come before the mask is
    // taken.
    if (2 * (m_used + 1) > m_slots.size())
        grow();
    const uint32_t index = rateIndex(rate);
    const Bits bits = bitsOf(t);
    const size_t mask = m_slots.size() - 1;
    size_t slot = hashOf(bits, index) & mask;
    while (m_slots[slot].rate != 0) {
        if (m_slots[slot].rate == index && m_slots[slot].t == bits)
            return m_slots[slot].value;
        slot = (slot + 1) & mask;
    }
    m_slots[slot] = { bits, index, exponential(rate, t) };
    ++m_used;
    return m_slots[slot].value;
}
