// SPDX-License-Identifier: GPL-3.0-or-later
// ExponentialCache: exp(z t) of the terms of a bang's waveforms, each computed once per rate
// and instant.
#pragma once

#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

// exp(z t) with the real exponential and the sine and cosine of the turn z.imag() t; a
// sinusoid (Re z = 0) takes no real exponential.
std::complex<long double> exponential(std::complex<long double> z, long double t);

// The searches of one bang evaluate its waveforms, which share a few rates, at many of the
// same instants (the halvings of the bang, the ends and starts of the refinements): the cache
// gives the value exponential() gave the first time, bit for bit. Rates and instants are told
// apart by their bits, so 0 and -0 are different keys.
class ExponentialCache
{
public:
    std::complex<long double> at(std::complex<long double> rate, long double t);

private:
    // The bytes that hold a long double's value (the x87 format leaves six of its 16 unused).
    static constexpr size_t valueBytes
        = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    struct Bits
    {
        unsigned char bytes[valueBytes];
        bool operator==(const Bits &other) const;
    };
    static Bits bitsOf(long double x);
    static uint64_t hashOf(const Bits &t, uint32_t rate);

    struct Entry
    {
        Bits t;
        uint32_t rate = 0; // its place in m_rates, plus one; 0: a free slot
        std::complex<long double> value;
    };
    uint32_t rateIndex(std::complex<long double> rate);
    void grow();

    std::vector<Bits> m_rates; // real and imaginary parts, in turn
    std::vector<Entry> m_slots; // open addressing, a power of two of them
    size_t m_used = 0;
};
