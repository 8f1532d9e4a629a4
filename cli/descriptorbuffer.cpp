// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptorbuffer.h"

#include <cerrno>
#include <unistd.h>

// Collects output in a 64 KiB array and hands it to a file descriptor once the array is full, on
// sync and at destruction. Everything leaves through writeOut, which stops for good at the first
// error kept in m_error. drain empties the array even then, so later output is dropped.
DescriptorBuffer::DescriptorBuffer(int fd)
    : m_fd(fd)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

DescriptorBuffer::~DescriptorBuffer()
{
    drain();
}

bool DescriptorBuffer::writeOut(const char *data, size_t size)
{
    while (size > 0 && m_error == 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno; counting it as EIO keeps the loop from
            // spinning.
            m_error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        size -= size_t(n);
    }
    return m_error == 0;
}

bool DescriptorBuffer::drain()
{
    const bool written = writeOut(pbase(), size_t(pptr() - pbase()));
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize DescriptorBuffer::xsputn(const char *data, std::streamsize size)
{
    if (size <= epptr() - pptr()) {
        traits_type::copy(pptr(), data, size_t(size));
        pbump(int(size));
        return size;
    }
    // Buffered bytes go out first, to keep the order.
    if (!drain() || !writeOut(data, size_t(size)))
        return 0;
    return size;
}

int DescriptorBuffer::sync()
{
    return drain() ? 0 : -1;
}
